// Phones and any window: on a phone's viewport with touch a tap on the screen brings up the
// soft keyboard (the hidden input has the focus), text it inserts arrives as keys and the
// page's buttons send the keys a phone lacks; from 320 to 3840 pixels wide the screen is
// seen whole, still 80 by 25, and the page does not scroll sideways.
import { describe, it, after } from "node:test";
import assert from "node:assert/strict";
import { COLUMNS, ROWS, introductionScreen, loadReviewed, titleScreen } from "../lib/screens.mjs";
import { Session } from "../lib/session.mjs";

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The screen's place in the window and whether each row stands on one line within it.
function screenLayout() {
  const screen = document.getElementById("screen");
  const box = screen.getBoundingClientRect();
  const rows = [...screen.children].map((row) => {
    const r = row.getBoundingClientRect();
    const runs = [...row.children].map((s) => s.getBoundingClientRect());
    return { top: r.top, height: r.height, right: Math.max(r.right, ...runs.map((s) => s.right)),
             lines: new Set(runs.map((s) => Math.round(s.top))).size };
  });
  return { left: box.left, right: box.right, width: box.width, height: box.height, rows,
           windowWidth: innerWidth, windowHeight: innerHeight,
           scrollWidth: document.documentElement.scrollWidth };
}

function checkLayout(layout, what) {
  assert.ok(layout.scrollWidth <= layout.windowWidth,
            `${what}: the page is ${layout.scrollWidth} px wide in a ${layout.windowWidth} px window`);
  assert.ok(layout.left >= 0 && layout.right <= layout.windowWidth + 0.5,
            `${what}: the screen stands from ${layout.left} to ${layout.right} px`);
  assert.equal(layout.rows.length, ROWS);
  const height = layout.rows[0].height;
  layout.rows.forEach((row, i) => {
    assert.equal(row.lines, 1, `${what}: row ${i + 1} is wrapped`);
    assert.ok(Math.abs(row.height - height) < 0.5, `${what}: row ${i + 1} is ${row.height} px high`);
    assert.ok(row.right <= layout.right + 0.5, `${what}: row ${i + 1} runs out of the screen`);
  });
  // Scaled to the window: the page's margins and a font rounded to whole pixels for crisp
  // glyphs (5 px at 320 px rather than 5.6) leave some room, a fixed size most of it.
  const fills = Math.max(layout.width / layout.windowWidth, layout.height / layout.windowHeight);
  assert.ok(fills > 0.7, `${what}: the screen fills only ${(100 * fills).toFixed(0)}% of the window`);
}

export function layoutSuite(context) {
  describe("phones and window sizes", () => {
    let phone;
    after(() => phone?.close());

    it("brings up the soft keyboard with a tap on a phone's screen", async (t) => {
      phone = await Session.open(context.browser, context.server.url, context.browserName);
      await phone.page.setViewport(PHONE);
      await phone.start({ focus: false });
      if (!(await phone.has("#keyboard-input"))) {
        t.skip("the page has no #keyboard-input yet");
        return;
      }
      checkLayout(await phone.page.evaluate(screenLayout), "390 px with touch");
      await phone.page.tap("#screen");
      assert.equal(await phone.page.evaluate(() => document.activeElement?.id), "keyboard-input",
                   "a tap on the screen left the focus elsewhere");
    });

    it("takes a soft keyboard's inserted text and the page's keys on a phone", async (t) => {
      if (!phone || !(await phone.has("#keyboard-input")) || !(await phone.has("#keys"))) {
        t.skip("the page has no #keyboard-input or #keys yet");
        return;
      }
      await phone.start({ focus: false });
      await phone.page.focus("#keyboard-input");  // as a tap does (checked above)
      const button = (key) => phone.page.tap(`#keys button[data-key="${key}"]`);
      const insert = async (text) => {
        for (const c of text) await phone.page.keyboard.sendCharacter(c);
      };
      await insert("x");
      await phone.waitForScreen(introductionScreen());
      await button("ArrowDown");
      await phone.waitForScreen(loadReviewed(context.reviewed, "first_view"));
      await insert("z1");
      await button("Enter");
      await phone.waitForText(23, 1, "Enter the name of a Star?", "the search's question");
      await insert("vega");
      await button("Escape");
      await insert("sirx");
      await button("Backspace");
      await insert("ius");
      await button("Enter");
      await phone.waitForScreen(loadReviewed(context.reviewed, "common_search"));
      await button("ArrowUp");
      await phone.waitForWords("The following actions are available:", "the menu");
      await insert("1");
      await button("Enter");
      await phone.waitForText(23, 1, "Enter the name of a Star?", "the next question");
      assert.equal(await phone.page.evaluate(() => document.activeElement?.id), "keyboard-input",
                   "the page's keys took the focus from the soft keyboard");
      await button("Ctrl+C");
      assert.equal(await phone.waitForEnd("Ctrl+C"), "130");
    });

    it("gives an input method's composition to the program once it is committed", async (t) => {
      if (context.browserName !== "chromium") {
        t.skip("only Chromium's DevTools protocol composes text (Input.imeSetComposition)");
        return;
      }
      if (!phone || !(await phone.has("#keyboard-input"))) {
        t.skip("the page has no #keyboard-input yet");
        return;
      }
      await phone.start({ focus: false });
      await phone.page.focus("#keyboard-input");
      const cdp = await phone.page.createCDPSession();
      await cdp.send("Input.imeSetComposition", { text: "x", selectionStart: 1, selectionEnd: 1 });
      await cdp.send("Input.imeSetComposition", { text: "xy", selectionStart: 2, selectionEnd: 2 });
      assert.ok((await phone.rows())[3].includes("Noctilumen ON DISPLAY"),
                "a key went to the program before the composition ended");
      await cdp.send("Input.insertText", { text: "xy" });
      await phone.waitForScreen(loadReviewed(context.reviewed, "first_view"));
      await cdp.detach();
    });

    for (const [width, height] of [[320, 640], [3840, 2160]]) {
      it(`shows the whole screen, 80 by 25, in a window ${width} px wide`, async () => {
        const { session } = context;
        await session.page.setViewport({ width, height });
        try {
          await session.start();
          await session.waitForScreen(titleScreen());
          const layout = await session.page.evaluate(screenLayout);
          const cells = await session.cells();
          assert.ok(cells.every((row) => row.length === COLUMNS));
          checkLayout(layout, `${width} px`);
        } finally {
          await session.page.setViewport({ width: 800, height: 600 });
        }
      });
    }
  });
}
