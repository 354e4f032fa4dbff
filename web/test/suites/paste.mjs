// Pastes: a megabyte of keys ends on the screen the native program shows for the same keys,
// with the page answering all along (no long task over 200 ms); CR LF is one Enter.
import { describe, it, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { loadReviewed } from "../lib/screens.mjs";

const LONGEST_TASK = 200;  // milliseconds

// About a megabyte of keys from the title on: in each round a long line of digits that the
// menu refuses (with Backspaces and an arrow's sequence in it), then a turn right and a turn
// up; at the end the common names of the view the turns have reached.
function megabyteOfKeys() {
  const line = "0".repeat(200) + "12\x7f\x7f\x1b[A" + "5".repeat(40);
  const round = `z${line}\r9\r2.5\rz10\r1\r`;
  let keys = "xy";
  while (keys.length + round.length + 4 <= 1_000_000) keys += round;
  return `${keys}z4\r`;
}

// The native program's last screen for these keys, its rows without trailing blanks. Its
// status is 1: the keys run out before the run ends.
function nativeScreen(program, keys) {
  const folder = mkdtempSync(join(tmpdir(), "noctilumen-paste-"));
  try {
    writeFileSync(join(folder, "keys"), keys, "latin1");
    const run = spawnSync(program, ["--keys", join(folder, "keys")], { encoding: "utf8" });
    if (run.status !== 1) throw new Error(`${program} --keys: status ${run.status} ${run.stderr}`);
    return run.stdout.split("\n").slice(0, 25).map((r) => r.trimEnd());
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Watches the page's main thread from now on: the long tasks Chromium reports, and the
// longest gap between two animation frames and between two turns of a zero timer.
function watchMainThread() {
  const watch = { longTasks: [], frameGap: 0, timerGap: 0, running: true };
  window.noctilumenWatch = watch;
  if (PerformanceObserver.supportedEntryTypes.includes("longtask")) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) watch.longTasks.push(entry.duration);
    }).observe({ type: "longtask" });
  }
  let lastFrame = performance.now();
  const frame = (now) => {
    watch.frameGap = Math.max(watch.frameGap, now - lastFrame);
    lastFrame = now;
    if (watch.running) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  let lastTimer = performance.now();
  const timer = () => {
    const now = performance.now();
    watch.timerGap = Math.max(watch.timerGap, now - lastTimer);
    lastTimer = now;
    if (watch.running) setTimeout(timer, 0);
  };
  setTimeout(timer, 0);
}

export function pasteSuite(context) {
  describe("pastes", () => {
    let keys, expected;
    before(() => {
      keys = megabyteOfKeys();
      expected = nativeScreen(context.native, keys);
    });

    it("ends a megabyte's paste on the native program's screen, the page answering", async () => {
      const { session } = context;
      await session.start();
      await session.page.evaluate(watchMainThread);
      const started = Date.now();
      await session.paste(keys);
      await session.until(async () => !(await session.rows())[3].includes("ON DISPLAY"),
                          "the paste to pass the title screen");
      let shown = [];
      try {
        await session.until(async () => {
          shown = (await session.rows()).map((r) => r.trimEnd());
          return shown.every((r, i) => r === expected[i]) &&
                 (await session.hooks())?.waiting !== false;
        }, "the paste's last screen", 120000);
      } catch {
        assert.deepEqual(shown, expected, "the screen after the paste");
      }
      const seconds = (Date.now() - started) / 1000;
      const watch = await session.page.evaluate(() => {
        window.noctilumenWatch.running = false;
        return window.noctilumenWatch;
      });
      console.log(`# ${context.browserName}: a paste of ${keys.length} bytes took ${seconds} s; ` +
                  `longest frame gap ${watch.frameGap.toFixed(0)} ms, timer gap ` +
                  `${watch.timerGap.toFixed(0)} ms, long tasks: ${watch.longTasks.length ? watch.longTasks.map(Math.round).join(", ") + " ms" : "none"}`);
      const longest = Math.max(0, ...watch.longTasks);
      assert.ok(longest < LONGEST_TASK, `a long task of ${longest} ms`);
      assert.ok(watch.frameGap < LONGEST_TASK, `${watch.frameGap} ms between two frames`);
      assert.ok(watch.timerGap < LONGEST_TASK, `${watch.timerGap} ms between two timer turns`);
    });

    it("takes a pasted CR LF, or LF, as one Enter", async () => {
      const { session } = context;
      await session.start();
      await session.paste("xyz1\nsirius\r\n");
      await session.waitForScreen(loadReviewed(context.reviewed, "common_search"));
      // A second Enter would have passed this screen's "Press any key to continue".
      await session.type("z");
      await session.waitForWords("The following actions are available:", "the menu");
      await session.type("5");
      await session.waitForText(19, 1, "Enter a number between 1 and 14.? 5", "the menu's answer");
    });
  });
}
