// The two browsers the page is tested in, as Debian installs them, each driven by
// puppeteer-core: Chromium over the DevTools protocol, Firefox ESR over WebDriver BiDi.
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const BROWSERS = {
  chromium: { executable: "/usr/bin/chromium", package: "chromium" },
  firefox: { executable: "/usr/bin/firefox-esr", package: "firefox-esr" },
};

// What keeps this browser's tests from running here, or null: the browser, or the test's
// own Node.js packages (installed by `npm ci` in web/test).
export function missingFor(name, executable, here) {
  try {
    accessSync(executable, constants.X_OK);
  } catch {
    return `${executable} (Debian's ${BROWSERS[name].package} package)`;
  }
  try {
    accessSync(join(here, "node_modules", "puppeteer-core", "package.json"));
    accessSync(join(here, "node_modules", "axe-core", "axe.min.js"));
  } catch {
    return `${join(here, "node_modules")} with puppeteer-core and axe-core (run npm ci in ${here})`;
  }
  return null;
}

// A fresh browser with a profile of its own, removed when it closes. `options.reducedMotion`
// starts Firefox preferring reduced motion (its BiDi session cannot emulate media features).
export async function launch(name, executable, options = {}) {
  const { default: puppeteer } = await import("puppeteer-core");
  const profile = mkdtempSync(join(tmpdir(), `noctilumen-${name}-`));
  const common = { executablePath: executable, headless: true, userDataDir: profile,
                   protocolTimeout: 120000 };
  const browser = name === "chromium"
    ? await puppeteer.launch({
        ...common,
        args: ["--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--disable-dev-shm-usage", "--disable-gpu",
               // Chromium refuses to run as root with its sandbox.
               ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
      })
    : await puppeteer.launch({
        ...common, browser: "firefox", protocol: "webDriverBiDi",
        extraPrefsFirefox: options.reducedMotion ? { "ui.prefersReducedMotion": 1 } : {},
      });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
