#!/usr/bin/env python3
"""The web page in a real browser: headless Chromium, driven through chromedriver's WebDriver
HTTP interface, loads the page from a local server of the test's own, types the keys of the
reviewed screens and compares the page's cells, text and colour, with them; the keys of the
browser's keyboard that a terminal sends as sequences, and the line's editing keys; the cursor;
and the end of a run shown on the page. Prints the time from navigation to the first screen of
each load and how long a key takes to reach the page's cells.

Usage: browser_test.py PAGE_FOLDER REVIEWED_FOLDER [--chromium PATH] [--chromedriver PATH]
"""

import argparse
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

ROWS, COLUMNS = 25, 80
TIMEOUT = 20.0  # seconds to wait for a screen before the test fails

# The WebDriver names of the keys the test presses.
ENTER = "\ue007"
CONTROL = "\ue009"
ARROW_UP = "\ue013"
F1 = "\ue031"
ESCAPE = "\ue00c"
BACKSPACE = "\ue003"

# The colour letters of the reviewed screens, by the page's cell classes.
COLOUR_LETTERS = {"f7": "w", "f7 blink": "W", "f2": "g", "f6": "b", "f5": "m"}


def load_reviewed(folder, name):
    """A reviewed screen: its keys (Enter as CR), 25 rows of text, 25 rows of colour letters."""
    with open(os.path.join(folder, name + ".screen"), encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    keys_line = next(line for line in lines if line.startswith("keys: "))
    keys = keys_line[len("keys: "):].replace("\\r", "\r")
    framed = [line[1:-1] for line in lines if line.startswith("|") and line.endswith("|")]
    if len(framed) != 2 * ROWS:
        raise ValueError(f"{name}.screen: {len(framed)} framed rows, not {2 * ROWS}")
    return keys, framed[:ROWS], framed[ROWS:]


class WebDriver:
    """The few WebDriver commands the test needs, over HTTP."""

    def __init__(self, chromedriver, chromium):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        self.base = f"http://127.0.0.1:{port}"
        self.process = subprocess.Popen([chromedriver, f"--port={port}"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.profile = tempfile.mkdtemp(prefix="noctilumen-chromium-")
        self.wait_until(self.ready, "chromedriver to start")
        arguments = ["--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage",
                     f"--user-data-dir={self.profile}"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        capabilities = {"capabilities": {"alwaysMatch": {
            "goog:chromeOptions": {"binary": chromium, "args": arguments}}}}
        self.session = self.call("POST", "/session", capabilities)["sessionId"]

    def ready(self):
        try:
            return self.call("GET", "/status")["ready"]
        except OSError:
            return False

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"{method} {path}: {error.read().decode()}") from None

    def command(self, method, path, body=None):
        return self.call(method, f"/session/{self.session}{path}", body)

    def script(self, source):
        return self.command("POST", "/execute/sync", {"script": source, "args": []})

    def navigate(self, url):
        self.command("POST", "/url", {"url": url})

    def press(self, *keys):
        """Each item: a character or key typed alone, or a tuple of keys held together."""
        actions = []
        for key in keys:
            chord = key if isinstance(key, tuple) else (key,)
            actions += [{"type": "keyDown", "value": k} for k in chord]
            actions += [{"type": "keyUp", "value": k} for k in reversed(chord)]
        self.command("POST", "/actions",
                     {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def type_text(self, text):
        self.press(*[ENTER if c == "\r" else c for c in text])

    @staticmethod
    def wait_until(condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                raise TimeoutError(f"waited {TIMEOUT} s for {what}")
            time.sleep(0.02)

    def quit(self):
        try:
            self.command("DELETE", "")
        finally:
            self.process.terminate()
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)


# The page's cells: each row's text, and each cell's classes (its colour, blinking, the cursor),
# read from the page, whose rows hold a span for each run of cells in one style.
READ_CELLS = """
const rows = [...document.getElementById('screen').children];
return rows.map(row => ({text: row.textContent,
                         classes: [...row.children].flatMap(run =>
                             [...run.textContent].map(() => run.className))}));
"""


class PageTest:
    def __init__(self, driver, url, reviewed):
        self.driver, self.url, self.reviewed = driver, url, reviewed
        self.failures = 0
        self.first_screen_times = []
        self.key_latencies = []

    def cells(self):
        return self.driver.script(READ_CELLS)

    def differences(self, text, colours):
        shown = self.cells()
        found = []
        for row in range(ROWS):
            line, classes = shown[row]["text"], shown[row]["classes"]
            if len(line) != COLUMNS:
                found.append(f"row {row + 1}: {len(line)} cells")
                continue
            for column in range(COLUMNS):
                want, got = text[row][column], line[column]
                if want == " " and got in " \u00a0":
                    continue  # blanks are compared as blanks only
                style = classes[column].replace(" cursor", "")
                letter = COLOUR_LETTERS.get(style, "?" + style)
                if got != want or letter != colours[row][column]:
                    found.append(f"row {row + 1}, column {column + 1}: {got!r} {letter}, "
                                 f"not {want!r} {colours[row][column]}")
        return found

    def wait_for_reviewed(self, name):
        _, text, colours = load_reviewed(self.reviewed, name)
        try:
            self.driver.wait_until(lambda: not self.differences(text, colours), name)
        except TimeoutError:
            self.fail(f"{name}: the page differs from the reviewed screen:\n  " +
                      "\n  ".join(self.differences(text, colours)[:20]))
            return False
        print(f"ok: {name}")
        return True

    def wait_for_text(self, row, column, words, what):
        def shown():
            return self.cells()[row - 1]["text"][column - 1:column - 1 + len(words)] == words
        try:
            self.driver.wait_until(shown, what)
        except TimeoutError:
            self.fail(f"{what}: row {row} reads {self.cells()[row - 1]['text']!r}")
            return False
        return True

    def wait_for_words(self, words, what):
        try:
            self.driver.wait_until(lambda: any(words in row["text"] for row in self.cells()), what)
        except TimeoutError:
            self.fail(f"{what}: {words!r} is not on the page's screen")
            return False
        return True

    def check_cursor(self, row, column, what):
        found = [(r + 1, c + 1) for r, shown in enumerate(self.cells())
                 for c, classes in enumerate(shown["classes"]) if "cursor" in classes.split()]
        if found != [(row, column)]:
            self.fail(f"{what}: the cursor is at {found}, not {[(row, column)]}")
        else:
            print(f"ok: {what}")

    def wait_for_end(self, status, what):
        def ended():
            return self.driver.script("return document.body.dataset.exitStatus || null")
        try:
            self.driver.wait_until(ended, what)
        except TimeoutError:
            self.fail(f"{what}: the page shows no end of the run")
            return
        if ended() != str(status):
            self.fail(f"{what}: exit status {ended()}, not {status}")
            return
        words = self.driver.script("return document.getElementById('end').textContent")
        print(f"ok: {what} (exit status {status}: {words!r})")

    def fail(self, message):
        self.failures += 1
        print(f"FAILED: {message}")

    def start(self):
        """Loads the page and waits for the title screen; notes the first screen's time."""
        self.driver.navigate(self.url)
        if not self.wait_for_text(4, 30, "Noctilumen ON DISPLAY", "the title screen"):
            return False
        milliseconds = self.driver.script(
            "return performance.getEntriesByName('noctilumen-first-screen')[0].startTime")
        self.first_screen_times.append(milliseconds)
        return True

    def type_timed(self, text):
        """Types `text` a key at a time, each once the one before has changed the screen, and
        notes how long after its keydown event the page's cells changed."""
        self.driver.script("""
window.keyLatencies = [];
let pressed = null;
document.addEventListener('keydown', () => { pressed = performance.now(); }, true);
new MutationObserver(() => {
  if (pressed !== null) window.keyLatencies.push(performance.now() - pressed);
  pressed = null;
}).observe(document.getElementById('screen'),
           {subtree: true, childList: true, characterData: true, attributes: true});""")
        for count, key in enumerate(text, start=1):
            self.driver.type_text(key)
            self.driver.wait_until(
                lambda: self.driver.script("return window.keyLatencies.length") >= count,
                f"key {count} of {text!r} to change the screen")
        self.key_latencies += self.driver.script("return window.keyLatencies")

    def measure_uncached(self, loads):
        """Loads the page `loads` times with the browser's cache off: every file fetched again."""
        self.driver.command("POST", "/goog/cdp/execute",
                            {"cmd": "Network.setCacheDisabled", "params": {"cacheDisabled": True}})
        for _ in range(loads):
            self.start()
        self.driver.command("POST", "/goog/cdp/execute",
                            {"cmd": "Network.setCacheDisabled", "params": {"cacheDisabled": False}})
        return self.first_screen_times[-loads:]

    def run(self):
        # The title and the introduction pass; the first view; a search for Sirius.
        if self.start():
            keys, _, _ = load_reviewed(self.reviewed, "common_search")
            self.driver.type_text("x")
            self.wait_for_words("This program permits you to view the stars", "the introduction")
            self.driver.type_text("y")
            if self.wait_for_reviewed("first_view"):
                self.type_timed(keys[2:])
                self.wait_for_reviewed("common_search")
        # Names, then a turn that takes them away; then Quit.
        if self.start():
            keys, _, _ = load_reviewed(self.reviewed, "common_names")
            self.driver.type_text(keys)
            if self.wait_for_reviewed("common_names"):
                later, _, _ = load_reviewed(self.reviewed, "left_after_names")
                self.driver.type_text(later[len(keys):])
                if self.wait_for_reviewed("left_after_names"):
                    self.driver.type_text("z14\r")
                    if self.wait_for_text(18, 1, "Program finished.", "the end step"):
                        self.wait_for_end(0, "Quit")
        # Keys a terminal sends as sequences are one key each: an arrow passes the title, F1
        # the introduction. Escape erases the line typed so far, Backspace a character. Then
        # Ctrl+C at the search's question breaks the run.
        if self.start():
            self.driver.press(ARROW_UP)
            self.wait_for_words("This program permits", "the introduction after an arrow")
            self.driver.press(F1)
            if self.wait_for_reviewed("first_view"):
                self.driver.type_text("z1\r")
                if self.wait_for_text(23, 1, "Enter the name of a Star?", "the search's question"):
                    self.check_cursor(23, 27, "the cursor after the question and its blank")
                self.driver.type_text("vega")
                self.driver.press(ESCAPE)
                self.driver.type_text("sirx")
                self.driver.press(BACKSPACE)
                self.driver.type_text("ius\r")
                if self.wait_for_reviewed("common_search"):
                    self.driver.type_text("z1\r")
                    self.wait_for_text(23, 1, "Enter the name of a Star?", "the next question")
                    self.driver.press((CONTROL, "c"))
                    if self.wait_for_text(23, 1, "*Break*", "the break"):
                        self.wait_for_end(130, "Ctrl+C")
        self.measure_uncached(5)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("reviewed")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--chromedriver", default=shutil.which("chromedriver") or "chromedriver")
    options = parser.parse_args()
    server = serve(options.page)
    driver = WebDriver(options.chromedriver, options.chromium)
    try:
        test = PageTest(driver, f"http://127.0.0.1:{server.server_address[1]}/index.html",
                        options.reviewed)
        test.run()
    finally:
        driver.quit()
        server.shutdown()
    def listed(times):
        return ", ".join(f"{t:.1f}" for t in times) + " ms"
    print(f"first screen after navigation: {listed(test.first_screen_times[:1])} for the first "
          f"load in a fresh browser, {listed(test.first_screen_times[1:-5])} from the cache, "
          f"{listed(test.first_screen_times[-5:])} uncached")
    if test.key_latencies:
        latencies = sorted(test.key_latencies)
        print(f"a key to the screen: {latencies[0]:.1f} to {latencies[-1]:.1f} ms, median "
              f"{latencies[len(latencies) // 2]:.1f} ms, over {len(latencies)} keys")
    if test.failures:
        print(f"{test.failures} failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
