// One browser tab on the page: loading it, reading its screen as rendered (each cell's
// character, computed colour and whether it blinks), waiting for screens and typing keys.
import { setTimeout as delay } from "node:timers/promises";
import { differences } from "./screens.mjs";
import { letterOf } from "./palette.mjs";

export const TIMEOUT = 20000;  // milliseconds to wait for a screen before a check fails

// Before the page's own scripts: every keydown whose default the page prevents, and every
// text the page puts on a clipboard, noted where the test can read them.
function notePageCalls() {
  const noted = { prevented: [], copied: [] };
  Object.defineProperty(window, "noctilumenTest", { value: noted });
  const preventDefault = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () {
    if (this.type === "keydown") {
      noted.prevented.push((this.ctrlKey ? "Ctrl+" : "") + (this.altKey ? "Alt+" : "") +
                           (this.shiftKey ? "Shift+" : "") + this.key);
    }
    return preventDefault.call(this);
  };
  const setData = DataTransfer.prototype.setData;
  DataTransfer.prototype.setData = function (type, data) {
    if (window.event?.type === "copy") noted.copied.push({ type, data });
    return setData.call(this, type, data);
  };
}

// The screen's rows as cells. A blinking cell is one whose element runs an animation of its
// opacity, colour or visibility; its colour is read at the animation's start, when it shows.
function readCells() {
  const blinks = (a) => a.playState === "running" && a.effect.getKeyframes()
      .some((k) => "opacity" in k || "color" in k || "visibility" in k);
  const colourOf = (element, animations) => {
    const paused = animations.filter((a) => a.effect.getKeyframes().some((k) => "color" in k));
    const times = paused.map((a) => a.currentTime);
    paused.forEach((a) => { a.pause(); a.currentTime = 0; });
    const colour = getComputedStyle(element).color;
    paused.forEach((a, i) => { a.currentTime = times[i]; a.play(); });
    return colour;
  };
  return [...document.getElementById("screen").children].map((row) => {
    const cells = [];
    const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      const animations = element.getAnimations().filter(blinks);
      const cursor = element.classList.contains("cursor");
      const color = colourOf(element, animations);
      for (const char of node.data) {
        cells.push({ char, color, blinking: animations.length > 0 && !cursor, cursor });
      }
    }
    return cells;
  });
}

export class Session {
  constructor(page, url, browserName) {
    this.page = page;
    this.url = url;
    this.browserName = browserName;
    this.firstScreenTimes = [];
    this.keyLatencies = [];
  }

  static async open(browser, url, browserName) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(notePageCalls);
    return new Session(page, url, browserName);
  }

  // Loads the page, waits for the title screen and gives the screen the focus (a phone's
  // user taps it instead).
  async start({ focus = true } = {}) {
    await this.page.goto(this.url);
    await this.waitForText(4, 30, "Noctilumen ON DISPLAY", "the title screen");
    const time = await this.page.evaluate(
        () => performance.getEntriesByName("noctilumen-first-screen")[0]?.startTime);
    if (time !== undefined) this.firstScreenTimes.push(time);
    if (focus) await this.page.focus("#screen");
  }

  cells() {
    return this.page.evaluate(readCells);
  }

  async rows() {
    return (await this.cells()).map((row) => row.map((c) => c.char).join(""));
  }

  // Waits until `condition` (an async function) gives a true value; throws `what` otherwise.
  // A page that is loading again (after a start again) cannot answer: it is asked again.
  async until(condition, what, timeout = TIMEOUT) {
    const deadline = Date.now() + timeout;
    let failure = null;
    for (;;) {
      try {
        const value = await condition();
        if (value) return value;
        failure = null;
      } catch (error) {
        failure = error;
      }
      if (Date.now() > deadline) {
        throw new Error(`waited ${timeout / 1000} s for ${what}${failure ? `: ${failure.message}` : ""}`);
      }
      await delay(25);
    }
  }

  // Waits for the expected screen, text and colour; throws with the cells that differ.
  async waitForScreen(expected, timeout = TIMEOUT) {
    let found = [];
    try {
      await this.until(async () => {
        found = differences(expected, await this.cells(), letterOf);
        return found.length === 0;
      }, expected.name, timeout);
    } catch (error) {
      if (found.length === 0) throw error;
      throw new Error(`${expected.name}: the page differs from it:\n  ${found.slice(0, 20).join("\n  ")}`);
    }
  }

  async waitForText(row, column, words, what) {
    let rows = [];
    try {
      await this.until(async () => {
        rows = await this.rows();
        return rows[row - 1]?.slice(column - 1, column - 1 + words.length) === words;
      }, what);
    } catch {
      throw new Error(`${what}: row ${row} reads ${JSON.stringify(rows[row - 1])}`);
    }
  }

  async waitForWords(words, what) {
    try {
      await this.until(async () => (await this.rows()).some((r) => r.includes(words)), what);
    } catch {
      throw new Error(`${what}: ${JSON.stringify(words)} is not on the screen`);
    }
  }

  // Types characters as keys, Enter for "\r".
  async type(text) {
    for (const c of text) {
      if (c === "\r") await this.page.keyboard.press("Enter");
      else await this.page.keyboard.type(c);
    }
  }

  // Types `text` a key at a time, each once the one before has changed the screen, and notes
  // how long after its keydown event the screen's cells changed.
  async typeTimed(text) {
    await this.page.evaluate(() => {
      window.keyLatencies = [];
      let pressed = null;
      document.addEventListener("keydown", () => { pressed = performance.now(); }, true);
      new MutationObserver(() => {
        if (pressed !== null) window.keyLatencies.push(performance.now() - pressed);
        pressed = null;
      }).observe(document.getElementById("screen"),
                 { subtree: true, childList: true, characterData: true, attributes: true });
    });
    for (let count = 1; count <= text.length; ++count) {
      await this.type(text[count - 1]);
      await this.until(() => this.page.evaluate((n) => window.keyLatencies.length >= n, count),
                       `key ${count} of ${JSON.stringify(text)} to change the screen`);
    }
    this.keyLatencies.push(...await this.page.evaluate(() => window.keyLatencies));
  }

  // Presses a chord, such as ["Control", "c"], or a key alone.
  async press(...chord) {
    for (const key of chord) await this.page.keyboard.down(key);
    for (const key of [...chord].reverse()) await this.page.keyboard.up(key);
  }

  // Pastes text as a user does: the text put on the clipboard, then Ctrl+V, which the browser
  // turns into a paste event (Chromium's DevTools protocol needs the editing command named).
  async paste(text) {
    const written = await this.page.evaluate(async (text) => {
      try {
        await navigator.clipboard.writeText(text);
        return null;
      } catch (error) {
        return error.message;
      }
    }, text);
    if (written !== null) throw new Error(`the clipboard could not be written: ${written}`);
    await this.page.keyboard.down("Control");
    await this.page.keyboard.press("v", this.browserName === "chromium" ? { commands: ["paste"] } : {});
    await this.page.keyboard.up("Control");
  }

  async cursorCells() {
    return (await this.cells()).flatMap((row, r) =>
        row.flatMap((cell, c) => (cell.cursor ? [[r + 1, c + 1]] : [])));
  }

  exitStatus() {
    return this.page.evaluate(() => document.body.dataset.exitStatus ?? null);
  }

  async waitForEnd(what) {
    return this.until(() => this.exitStatus(), `${what}: the end of the run`);
  }

  noted() {
    return this.page.evaluate(() => window.noctilumenTest);
  }

  // The page's own testing hooks, where it has them (see the comment atop screen.js).
  hooks() {
    return this.page.evaluate(() => (window.noctilumen ? { ...window.noctilumen } : null));
  }

  // Chromium only: media features as the DevTools protocol emulates them, such as
  // forced-colors, which puppeteer's own emulation does not list; none to end it.
  async emulateMedia(features) {
    this.cdp ??= await this.page.createCDPSession();
    await this.cdp.send("Emulation.setEmulatedMedia", { features });
  }

  has(selector) {
    return this.page.evaluate((s) => document.querySelector(s) !== null, selector);
  }

  close() {
    return this.page.close();
  }
}
