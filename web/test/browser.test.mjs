// The web page in a real browser, Chromium or Firefox ESR: loaded from a server of the test's
// own under a strict Content-Security-Policy, driven with the browser's own key, touch and
// clipboard events, its screen compared as rendered. Prints the time from navigation to the
// first screen and how long a key takes to reach the screen.
//
// Usage: node browser.test.mjs --browser chromium|firefox --page FOLDER --reviewed FOLDER
//          --native PROGRAM [--executable PATH]
// Without the browser or this folder's node_modules it exits 77 (skipped) with a warning
// naming what is missing, or 1 where CI is set: there a suite left out must not pass.
import { after, before, describe } from "node:test";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { BROWSERS, launch, missingFor } from "./lib/browsers.mjs";
import { serve } from "./lib/server.mjs";
import { Session } from "./lib/session.mjs";
import { accessSuite } from "./suites/access.mjs";
import { keyboardSuite } from "./suites/keyboard.mjs";
import { layoutSuite } from "./suites/layout.mjs";
import { pasteSuite } from "./suites/paste.mjs";
import { screensSuite } from "./suites/screens.mjs";

const { values: options } = parseArgs({
  options: { browser: { type: "string" }, page: { type: "string" }, reviewed: { type: "string" },
             native: { type: "string" }, executable: { type: "string" } },
});
if (!(options.browser in BROWSERS) || !options.page || !options.reviewed || !options.native) {
  console.error("usage: browser.test.mjs --browser chromium|firefox --page FOLDER " +
                "--reviewed FOLDER --native PROGRAM [--executable PATH]");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const executable = options.executable ?? BROWSERS[options.browser].executable;
const missing = missingFor(options.browser, executable, here);
if (missing) {
  if (process.env.CI) {
    console.error(`FAILED: the ${options.browser} tests cannot run without ${missing}`);
    process.exit(1);
  }
  console.warn(`SKIPPED: the ${options.browser} tests, for want of ${missing}`);
  process.exit(77);
}

const context = { browserName: options.browser, executable, reviewed: options.reviewed,
                  native: options.native };
describe(`the web page in ${options.browser}`, () => {
  before(async () => {
    context.server = await serve(options.page);
    context.browser = await launch(options.browser, executable);
    context.session = await Session.open(context.browser, context.server.url, options.browser);
  });
  after(async () => {
    report(context.session);
    await context.browser?.close();
    context.server?.close();
  });
  screensSuite(context);
  keyboardSuite(context);
  pasteSuite(context);
  layoutSuite(context);
  accessSuite(context);
});

function report(session) {
  if (!session) return;
  const listed = (times) => times.map((t) => t.toFixed(1)).join(", ");
  const times = session.firstScreenTimes;
  console.log(`# ${options.browser}: first screen after navigation ${listed(times.slice(0, 1))} ms ` +
              `for the first load, then ${listed(times.slice(1))} ms`);
  const latencies = [...session.keyLatencies].sort((a, b) => a - b);
  if (latencies.length) {
    console.log(`# ${options.browser}: a key to the screen ${latencies[0].toFixed(1)} to ` +
                `${latencies.at(-1).toFixed(1)} ms, median ` +
                `${latencies[latencies.length >> 1].toFixed(1)} ms, over ${latencies.length} keys`);
  }
}
