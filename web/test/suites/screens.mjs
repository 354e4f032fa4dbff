// The reviewed screens as the page renders them, text and computed colour; the title and the
// introduction; keys a terminal sends as sequences; the line's editing keys; the cursor; and
// the end of a run.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { introductionScreen, loadReviewed, titleScreen } from "../lib/screens.mjs";

export function screensSuite(context) {
  const reviewed = (name) => loadReviewed(context.reviewed, name);

  describe("the reviewed screens", () => {
    it("shows the title and the introduction in their colours, then the first view", async () => {
      const { session } = context;
      await session.start();
      await session.waitForScreen(titleScreen());
      await session.type("x");
      await session.waitForScreen(introductionScreen());
      await session.type("y");
      await session.waitForScreen(reviewed("first_view"));
    });

    it("shows a search and the names typed in one go, then quits", async () => {
      const { session } = context;
      await session.start();
      const search = reviewed("common_search");
      await session.typeTimed(search.keys);
      await session.waitForScreen(search);
      await session.start();
      const names = reviewed("common_names");
      await session.type(names.keys);
      await session.waitForScreen(names);
      const after = reviewed("left_after_names");
      await session.type(after.keys.slice(names.keys.length));
      await session.waitForScreen(after);
      await session.type("z14\r");
      await session.waitForText(18, 1, "Program finished.", "the end step");
      assert.equal(await session.waitForEnd("Quit"), "0");
    });

    for (const name of ["menu_wrong_entries", "scientific_search", "constellation_search", "clockwise"]) {
      it(`shows ${name}`, async () => {
        const { session } = context;
        const screen = reviewed(name);
        await session.start();
        await session.type(screen.keys);
        await session.waitForScreen(screen);
      });
    }
  });

  describe("keys", () => {
    // An arrow passes the title and F1 the introduction: each one key, not three bytes of keys.
    // Escape erases the line typed so far, Backspace a character; Ctrl+C at a question ends
    // the run with status 130.
    it("takes sequences and editing keys as a terminal's, and Ctrl+C at a question", async () => {
      const { session } = context;
      await session.start();
      await session.press("ArrowUp");
      await session.waitForScreen(introductionScreen());
      await session.press("F1");
      await session.waitForScreen(reviewed("first_view"));
      await session.type("z1\r");
      await session.waitForText(23, 1, "Enter the name of a Star?", "the search's question");
      assert.deepEqual(await session.cursorCells(), [[23, 27]], "the cursor after the question");
      await session.type("vega");
      await session.press("Escape");
      await session.type("sirx");
      await session.press("Backspace");
      await session.type("ius\r");
      await session.waitForScreen(reviewed("common_search"));
      await session.type("z1\r");
      await session.waitForText(23, 1, "Enter the name of a Star?", "the next question");
      await session.press("Control", "c");
      await session.waitForText(23, 1, "*Break*", "the break");
      assert.equal(await session.waitForEnd("Ctrl+C"), "130");
      const end = await session.page.$eval("#end", (e) => e.textContent);
      assert.match(end, /130/, "the end message gives the status");
    });

    it("draws the cursor visibly where it stands", async () => {
      const { session } = context;
      await session.start();
      await session.type("xyz1\r");
      await session.waitForText(23, 1, "Enter the name of a Star?", "the search's question");
      const marks = await session.page.evaluate(() => {
        const cursor = document.querySelector("#screen .cursor");
        const plain = [...document.querySelectorAll("#screen span")].find((s) => !s.classList.contains("cursor"));
        const look = (e) => ["boxShadow", "outlineStyle", "textDecorationLine", "backgroundColor",
                             "borderBottomStyle"].map((p) => getComputedStyle(e)[p]).join(" ") +
                            ["::before", "::after"].map((p) => getComputedStyle(e, p).content).join(" ");
        return cursor ? { cursor: look(cursor), plain: look(plain) } : null;
      });
      assert.ok(marks, "no cursor on the screen");
      assert.notEqual(marks.cursor, marks.plain, "the cursor's cell looks like any other");
    });
  });
}
