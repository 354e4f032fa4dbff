// Lighthouse's scores of the web page, as a phone and as a desktop see it, in Debian's
// Chromium: the page's folder served by the tests' own server, each form factor scored in a
// fresh browser. Prints the four categories' scores and what kept any below 100.
//
// Usage (after npm ci in this folder): node score.mjs PAGE_FOLDER [--chromium PATH]
//   [--runs N]: the median of N runs of each, 1 by default.
import { launch } from "chrome-launcher";
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";
import { parseArgs } from "node:util";
import { serve } from "../lib/server.mjs";

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: { chromium: { type: "string", default: "/usr/bin/chromium" },
             runs: { type: "string", default: "1" } },
});
if (positionals.length !== 1) {
  console.error("usage: node score.mjs PAGE_FOLDER [--chromium PATH] [--runs N]");
  process.exit(2);
}
const CATEGORIES = ["performance", "accessibility", "best-practices", "seo"];

async function score(url, config) {
  const chrome = await launch({
    chromePath: options.chromium,
    chromeFlags: ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-dev-shm-usage",
                  ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error",
                                           onlyCategories: CATEGORIES }, config);
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

// The audits in a category that did not score in full, with what they measured.
function shortfalls(lhr, category) {
  return lhr.categories[category].auditRefs
      .map((ref) => lhr.audits[ref.id])
      .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== "informative" &&
                     a.scoreDisplayMode !== "manual")
      .map((a) => `${a.id} ${a.score}${a.displayValue ? ` (${a.displayValue})` : ""}`);
}

const server = await serve(positionals[0]);
let low = false;
try {
  for (const [formFactor, config] of [["mobile", undefined], ["desktop", desktopConfig]]) {
    const runs = [];
    for (let i = 0; i < Number(options.runs); ++i) runs.push(await score(server.url, config));
    runs.sort((a, b) => a.categories.performance.score - b.categories.performance.score);
    const lhr = runs[runs.length >> 1];
    const scores = CATEGORIES.map((c) => `${c} ${Math.round(lhr.categories[c].score * 100)}`);
    console.log(`${formFactor} (Lighthouse ${lhr.lighthouseVersion}, ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)}): ${scores.join(", ")}`);
    for (const metric of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                          "cumulative-layout-shift", "speed-index"]) {
      console.log(`  ${metric}: ${lhr.audits[metric].displayValue}`);
    }
    for (const c of CATEGORIES) {
      for (const s of shortfalls(lhr, c)) console.log(`  ${c} short: ${s}`);
      if (lhr.categories[c].score < (c === "performance" ? 0.95 : 1)) low = true;
    }
  }
} finally {
  server.close();
}
process.exit(low ? 1 : 0);
