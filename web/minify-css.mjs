// Writes a style sheet without its comments and with its blanks collapsed, as the page is served:
// node minify-css.mjs IN OUT. The sheet holds no string with a comment's marks in it.
import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
const css = readFileSync(input, "utf8")
  .replace(/\/\*[\s\S]*?\*\//g, "")
  .replace(/\s+/g, " ")
  .trim();
writeFileSync(output, css + "\n");
