// The keyboard belongs to the user: the focus leaves the screen by the page's documented way,
// the browser's own keys stay the browser's, Ctrl+C with a selection copies rather than ends
// the run, and a copy gives the rows without their trailing blanks. Ctrl with @ [ \ ] ^ _
// sends its control byte, Tab is the program's key and Shift+Tab never types a Tab.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { introductionScreen, loadReviewed, titleScreen } from "../lib/screens.mjs";

const QUESTION = "Enter the name of a Star? ";

// Loads the page, goes to the search's question and types `keys` there (a chord as an array).
async function atQuestion(session, keys) {
  await session.start();
  await session.type("xyz1\r");
  await session.waitForText(23, 1, QUESTION.trimEnd(), "the search's question");
  for (const key of keys) {
    if (Array.isArray(key)) await session.press(...key);
    else await session.type(key);
  }
}

// The question's row reads `answer` after it, and nothing more; the cursor follows it.
async function questionRowReads(session, answer, what) {
  await session.waitForText(23, 1, QUESTION + answer, what);
  const rest = (await session.rows())[22].slice(QUESTION.length + [...answer].length);
  assert.equal(rest.trim(), "", `${what}: more after the answer: ${JSON.stringify(rest)}`);
  assert.deepEqual(await session.cursorCells(), [[23, QUESTION.length + [...answer].length + 1]],
                   `${what}: the cursor`);
}

const focusedId = (session) => session.page.evaluate(() => document.activeElement?.id ?? "");

export function keyboardSuite(context) {
  describe("the keyboard", () => {
    it("moves the focus out with Escape then Tab, and back in with Shift+Tab", async () => {
      const { session } = context;
      await session.start();
      assert.equal(await focusedId(session), "screen");
      await session.press("Tab");
      assert.equal(await focusedId(session), "screen", "Tab alone left the screen");
      await session.press("Escape");
      await session.press("Tab");
      const outside = await session.page.evaluate(() => {
        const e = document.activeElement;
        return e && e !== document.body && !e.closest("#screen") && e.id !== "keyboard-input"
            ? e.outerHTML.slice(0, 80) : null;
      });
      assert.ok(outside, `Escape, Tab: the focus is still on ${await focusedId(session)}`);
      await session.press("Shift", "Tab");
      assert.equal(await focusedId(session), "screen", "Shift+Tab from the next element");
      await session.press("Escape");
      await session.press("Shift", "Tab");
      const before = await session.page.evaluate(() => {
        const e = document.activeElement;
        return e === document.getElementById("screen") ? null : (e?.tagName ?? "none");
      });
      assert.ok(before, "Escape, Shift+Tab left the focus on the screen");
    });

    it("leaves the browser's own keys to the browser, before and after the end", async () => {
      const { session } = context;
      // F6 last: Firefox takes the focus to its toolbar, as it should.
      const keys = [["F5"], ["Control", "r"], ["Control", "l"], ["Alt", "d"], ["F11"], ["F12"],
                    ["Control", "t"], ["Control", "Tab"], ["Alt", "ArrowLeft"], ["F6"]];
      await session.start();
      await session.page.evaluate(() => { window.notReloaded = true; });
      for (const chord of keys) await session.press(...chord);
      assert.equal(await session.page.evaluate(() => window.notReloaded), true, "the page reloaded");
      // Any key the program took would have passed the title screen: one more passes only it.
      await session.page.bringToFront();
      await session.page.focus("#screen");
      await session.type("x");
      await session.waitForScreen(introductionScreen());
      assert.deepEqual((await session.noted()).prevented, ["x"],
                       "keys whose default the page prevented");
      // Once the run has ended no key is the program's.
      await session.type("yz14\r");
      await session.waitForEnd("Quit");
      const before = (await session.noted()).prevented.length;
      for (const chord of [...keys, ["a"], ["Enter"], ["Tab"], ["Control", "c"], ["ArrowUp"]]) {
        await session.press(...chord);
      }
      assert.deepEqual((await session.noted()).prevented.slice(before), [], "keys taken after the end");
      assert.equal(await session.page.$eval("#restart", (b) => !b.hidden && b.offsetParent !== null),
                   true, "no button to start again");
      await session.page.click("#restart");
      await session.waitForScreen(titleScreen());
      assert.equal(await session.exitStatus(), null, "the new run shows the old one's end");
    });

    it("copies a selection as rows without trailing blanks, and Ctrl+C then is no key", async () => {
      const { session } = context;
      const firstView = loadReviewed(context.reviewed, "first_view");
      await session.start();
      await session.type("xy");
      await session.waitForScreen(firstView);
      const copied = await session.page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById("screen"));
        const selection = document.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        document.execCommand("copy");
        const set = window.noctilumenTest.copied.filter((c) => c.type === "text/plain");
        return set.length ? set.at(-1).data : selection.toString();
      });
      const lines = copied.replace(/\r\n/g, "\n").split("\n");
      const padded = lines.filter((l) => /[ \u00a0]$/.test(l));
      assert.deepEqual(padded, [], "copied rows that end in blanks");
      const want = firstView.text.map((r) => r.trimEnd());
      while (want.at(-1) === "") want.pop();
      while (lines.at(-1) === "") lines.pop();
      assert.deepEqual(lines, want, "the copied rows");
      // A selection on the screen at a question: Ctrl+C (and Ctrl+Shift+C) copy it.
      await session.type("z1\r");
      await session.waitForText(23, 1, QUESTION.trimEnd(), "the search's question");
      await session.page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById("screen").children[22]);
        document.getSelection().removeAllRanges();
        document.getSelection().addRange(range);
      });
      const prevented = (await session.noted()).prevented.length;
      await session.press("Control", "c");
      await session.press("Control", "Shift", "C");
      await session.type("vega");
      await questionRowReads(session, "vega", "after Ctrl+C with a selection");
      assert.equal(await session.exitStatus(), null, "Ctrl+C with a selection ended the run");
      assert.ok(!(await session.noted()).prevented.slice(prevented).includes("Ctrl+c"),
                "the browser's copy of Ctrl+C was prevented");
    });

    // The control glyphs of code page 437: 28 is a right angle, 29 a left-right arrow, 30 and
    // 31 triangles up and down. NUL is the PC's Ctrl+2, an extended key: it types nothing at a
    // question, but passes "Press any key to continue" as any key does.
    it("sends Ctrl with @ [ \\ ] ^ _ as the control bytes", async () => {
      const { session } = context;
      await session.start();
      await session.press("Control", "Shift", "@");
      await session.waitForWords("This program permits you", "Ctrl+@ at the title");
      await atQuestion(session, ["a", ["Control", "Shift", "@"], ["Control", "\\"],
                                 ["Control", "]"], ["Control", "Shift", "^"],
                                 ["Control", "Shift", "_"]]);
      await questionRowReads(session, "a\u221f\u2194\u25b2\u25bc", "Ctrl+@ \\ ] ^ _");
      await session.press("Control", "[");  // Escape: the line erased
      await session.type("b");
      await questionRowReads(session, "b", "Ctrl+[ erasing the line");
    });

    it("takes Tab as the program's key and Shift+Tab as the back-tab, which types nothing", async () => {
      const { session } = context;
      await atQuestion(session, ["ab", ["Tab"], "c", ["Shift", "Tab"], "d"]);
      await questionRowReads(session, "ab\u25cbcd", "Tab and Shift+Tab at a question");
      assert.equal(await focusedId(session), "screen");
    });
  });
}
