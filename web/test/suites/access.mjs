// Assistive technology and preferences: axe-core finds no violation on any kind of screen; the
// live region reads each screen once the program waits, without the frames' line-drawing
// characters, which are hidden from assistive technology; the end is a status message; no
// animation runs under prefers-reduced-motion and blinking is by opacity; the cursor stays
// visible under forced colours; text colours reach 7:1 under prefers-contrast: more.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { launch } from "../lib/browsers.mjs";
import { channelsOf, contrast } from "../lib/palette.mjs";
import { loadReviewed } from "../lib/screens.mjs";
import { Session } from "../lib/session.mjs";

const BOX_DRAWING = /[\u2500-\u257f]/;
let axeSource = null;  // read once it is needed: node_modules may be missing (see browser.test.mjs)

// The violations axe-core finds on the page as it stands: its source evaluated in the page
// (the page's policy allows no script of the test's own).
async function axeViolations(session) {
  axeSource ??= readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  await session.page.evaluate(axeSource);
  const violations = await session.page.evaluate(async () =>
      (await window.axe.run(document, { resultTypes: ["violations"] })).violations
          .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
  return violations;
}

// Rows as the live region should read them: without line-drawing characters, each trimmed
// and its runs of blanks as one, blank rows left out.
const readable = (rows) => rows.map((r) => r.replace(/[\u2500-\u257f]/g, " ").replace(/[\s\u00a0]+/g, " ").trim())
    .filter((r) => r);

async function waitForAnnouncement(session, rows, what) {
  const want = readable(rows);
  let heard = "";
  try {
    await session.until(async () => {
      heard = await session.page.evaluate(() => document.getElementById("announce")?.textContent ?? null);
      return heard !== null && JSON.stringify(readable(heard.replace(/^Beep\. /, "").split("\n"))) ===
             JSON.stringify(want);
    }, what);
  } catch {
    assert.deepEqual(heard === null ? null : readable(heard.split("\n")), want, `${what}: the live region`);
  }
  assert.ok(!BOX_DRAWING.test(heard), `${what}: the live region reads line-drawing characters`);
}

// Animations running on the page, and what each animates.
const runningAnimations = (session) => session.page.evaluate(() => document.getAnimations()
    .filter((a) => a.playState === "running")
    .map((a) => Object.keys(a.effect.getKeyframes()[0] ?? {})
        .filter((k) => !["offset", "easing", "composite", "computedOffset"].includes(k)).join(" ")));

export function accessSuite(context) {
  const reviewed = (name) => loadReviewed(context.reviewed, name);

  describe("assistive technology and preferences", () => {
    it("has no axe-core violation on the title, the introduction, a view, the menu, a question, a search and the end", async () => {
      const { session } = context;
      const found = [];
      const check = async (what) => {
        for (const v of await axeViolations(session)) found.push(`${what}: ${v}`);
      };
      await session.start();
      await session.waitForText(25, 1, "Press any key to continue", "the title's prompt");
      await check("the title");
      await session.type("x");
      await session.waitForWords("This program permits you", "the introduction");
      await check("the introduction");
      await session.type("y");
      await session.waitForScreen(reviewed("first_view"));
      await check("the first view");
      await session.type("z");
      await session.waitForText(19, 1, "Enter a number between 1 and 14.?", "the menu");
      await check("the menu");
      await session.type("1\r");
      await session.waitForText(23, 1, "Enter the name of a Star?", "the search's question");
      await check("a question");
      await session.type("sirius\r");
      await session.waitForScreen(reviewed("common_search"));
      await check("a search");
      await session.type("z14\r");
      await session.waitForEnd("Quit");
      await check("the end");
      assert.deepEqual(found, []);
    });

    it("reads each screen in the live region once the program waits, the frames hidden", async () => {
      const { session } = context;
      await session.start();
      assert.equal(await session.page.evaluate(() => document.getElementById("announce")?.getAttribute("aria-live")),
                   "polite", "no polite live region #announce");
      await waitForAnnouncement(session, await session.rows(), "the title");
      await session.type("xy");
      await waitForAnnouncement(session, reviewed("first_view").text, "the first view");
      await session.type("z1\rsirius\r");
      await waitForAnnouncement(session, reviewed("common_search").text, "a search");
      // What assistive technology is given of the screen: none of its line-drawing characters.
      await session.start();
      const exposed = await session.page.evaluate(() => {
        const found = [];
        const walker = document.createTreeWalker(document.getElementById("screen"), NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
          if (/[\u2500-\u257f]/.test(n.data) && !n.parentElement.closest("[aria-hidden=true]")) {
            found.push(n.data.trim().slice(0, 20));
          }
        }
        return found;
      });
      assert.deepEqual(exposed, [], "line-drawing characters not hidden from assistive technology");
      if (context.browserName === "chromium") {
        const tree = JSON.stringify(await session.page.accessibility.snapshot({ interestingOnly: false }));
        assert.ok(!BOX_DRAWING.test(tree), "Chromium's accessibility tree holds line-drawing characters");
      }
    });

    it("has the end as a status message there from the start", async () => {
      const { session } = context;
      await session.start();
      const before = await session.page.evaluate(() => {
        const end = document.getElementById("end");
        return { role: end.getAttribute("role"), shown: !end.hidden && !end.closest("[hidden],[aria-hidden=true]") &&
                 getComputedStyle(end).display !== "none" };
      });
      assert.deepEqual(before, { role: "status", shown: true },
                       "a status hidden until the end is not announced by screen readers");
      await session.type("xyz14\r");
      await session.waitForEnd("Quit");
      assert.match(await session.page.$eval("#end", (e) => e.textContent), /ended.*0/);
    });

    it("blinks by opacity, and runs no animation when reduced motion is preferred", async (t) => {
      const { session } = context;
      await session.start();
      await session.type("xy");
      await session.waitForScreen(reviewed("first_view"));
      const blinking = await runningAnimations(session);
      assert.ok(blinking.length > 0, "nothing blinks on the first view");
      assert.deepEqual(blinking.filter((a) => a !== "opacity" && !a.includes("box")), [],
                       "animations of more than opacity (a cursor's aside)");
      let preferring = session;
      let reduced = null;
      if (context.browserName === "chromium") {
        await session.emulateMedia([{ name: "prefers-reduced-motion", value: "reduce" }]);
      } else {
        // Firefox's BiDi session emulates no media feature: a browser of its own that prefers it.
        reduced = await launch(context.browserName, context.executable, { reducedMotion: true });
        preferring = await Session.open(reduced, context.server.url, context.browserName);
      }
      try {
        await preferring.start();
        assert.equal(await preferring.page.evaluate(() => matchMedia("(prefers-reduced-motion: reduce)").matches),
                     true, "the browser does not prefer reduced motion");
        await preferring.type("xy");
        await preferring.waitForScreen({ ...reviewed("first_view"),
          colours: reviewed("first_view").colours.map((r) => r.replaceAll("W", "w")) });
        assert.deepEqual(await runningAnimations(preferring), [], "animations under reduced motion");
      } finally {
        if (reduced) await reduced.close();
        else await session.emulateMedia([]);
      }
      t.diagnostic("the blinking cells read as steady white under reduced motion");
    });

    it("keeps the cursor visible under forced colours", async (t) => {
      if (context.browserName !== "chromium") {
        t.skip("Firefox's BiDi session cannot emulate forced colours");
        return;
      }
      const { session } = context;
      await session.emulateMedia([{ name: "forced-colors", value: "active" }]);
      try {
        await session.start();
        await session.type("xyz1\r");
        await session.waitForText(23, 1, "Enter the name of a Star?", "the search's question");
        const looks = await session.page.evaluate(() => {
          const look = (e) => ["outlineStyle", "textDecorationLine", "backgroundColor", "borderBottomStyle",
                               "boxShadow", "color"].map((p) => `${p} ${getComputedStyle(e)[p]}`).join("; ") +
              ["::before", "::after"].map((p) => getComputedStyle(e, p).content).join(" ");
          const cursor = document.querySelector("#screen .cursor");
          const plain = [...document.querySelectorAll("#screen span")].find((s) => !s.classList.contains("cursor"));
          return cursor && { cursor: look(cursor), plain: look(plain) };
        });
        assert.ok(looks, "no cursor");
        assert.equal(await session.page.evaluate(() => matchMedia("(forced-colors: active)").matches), true);
        assert.notEqual(looks.cursor, looks.plain, "under forced colours the cursor looks like any cell");
      } finally {
        await session.emulateMedia([]);
      }
    });

    it("draws the program's text colours at 4.5:1 on black, and at 7:1 when more contrast is preferred", async (t) => {
      const { session } = context;
      // The menu's colours and the introduction's: white, green, brown and magenta in the title.
      const colours = async () => session.page.evaluate(() => {
        const background = getComputedStyle(document.getElementById("screen")).backgroundColor;
        const seen = {};
        for (const span of document.querySelectorAll("#screen span")) {
          if (span.textContent.trim()) seen[span.className.split(" ")[0]] = getComputedStyle(span).color;
        }
        return { background, seen };
      });
      const low = async (least) => {
        const found = [];
        for (const screen of ["xyz", "x"]) {
          await session.start();
          await session.type(screen);
          await session.waitForWords(screen === "x" ? "All other stars." : "Quit.", "the screen");
          const { background, seen } = await colours();
          for (const [name, colour] of Object.entries(seen)) {
            const ratio = contrast(channelsOf(colour), channelsOf(background));
            if (ratio < least) found.push(`${name} ${colour} on ${background}: ${ratio.toFixed(2)}:1`);
          }
        }
        return found;
      };
      assert.deepEqual(await low(4.5), [], "text colours below 4.5:1");
      if (context.browserName !== "chromium") {
        t.skip("Firefox's BiDi session cannot emulate prefers-contrast (checked at 4.5:1 only)");
        return;
      }
      await session.emulateMedia([{ name: "prefers-contrast", value: "more" }]);
      try {
        assert.deepEqual(await low(7), [], "text colours below 7:1 when more contrast is preferred");
      } finally {
        await session.emulateMedia([]);
      }
    });
  });
}
