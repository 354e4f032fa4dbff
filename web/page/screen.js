// The page's side of the program: the screen it presents drawn as 25 rows of 80 text cells,
// the browser's keys sent to it as a terminal's bytes, and the end of its run. It defines the
// module object the compiled program (noctilumen.js) calls.
"use strict";

var Module = (function () {
  const kRows = 25;
  const kColumns = 80;
  const screen = document.getElementById("screen");
  const end = document.getElementById("end");

  // The program's code is fetched and compiled while the rest of the page loads. A page opened
  // from a file reads it as browsers allow there, if they do.
  const compiling = location.protocol === "file:" ? readFromFile() : compileProgram();
  function compileProgram() {
    const response = fetch("noctilumen.wasm", { credentials: "same-origin" });
    // A server that does not send the WebAssembly type defeats compiling as it arrives.
    return WebAssembly.compileStreaming(response).catch(() =>
        response.then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  }
  function readFromFile() {
    return new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open("GET", "noctilumen.wasm");
      request.responseType = "arraybuffer";
      request.onload = () => request.response ? resolve(request.response)
                                               : reject(new Error("noctilumen.wasm not read"));
      request.onerror = () => reject(new Error("noctilumen.wasm not read"));
      request.send();
    }).then((bytes) => WebAssembly.compile(bytes));
  }
  function instantiateWasm(imports, receive) {
    compiling.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module)))
        .catch((error) => onAbort(String(error.message || error)));
    return {};
  }

  // The screen in rows of their own, so that the text reads row by row; in each row a span for
  // each run of cells in one style (colour, blinking, the cursor). They start as the program's
  // blank screen, blanks in white, so that only the rows it writes are made again.
  const kBlankCell = 7 << 24 | 0x20;
  const kCursorStyle = 1 << 8;
  const rows = [];
  for (let row = 0; row < kRows; ++row) {
    const line = document.createElement("div");
    line.appendChild(runOf(" ".repeat(kColumns), 7));
    screen.appendChild(line);
    rows.push(line);
  }
  const shown = new Uint32Array(kRows * kColumns).fill(kBlankCell);
  let shownCursor = -1;
  let firstScreen = true;

  function runOf(text, style) {
    const run = document.createElement("span");
    run.className = "f" + (style & 15) + (style & 16 ? " blink" : "") +
        (style & kCursorStyle ? " cursor" : "");
    run.textContent = text;
    return run;
  }

  function drawRow(row, values, cursor) {
    const runs = [];
    let text = "";
    let style = -1;
    for (let i = row * kColumns; i < (row + 1) * kColumns; ++i) {
      const cellStyle = (values[i] >>> 24) | (i === cursor ? kCursorStyle : 0);
      if (cellStyle !== style && text) runs.push(runOf(text, style));
      if (cellStyle !== style) text = "";
      style = cellStyle;
      text += String.fromCodePoint(values[i] & 0xffffff);
    }
    runs.push(runOf(text, style));
    rows[row].replaceChildren(...runs);
  }

  // Each value is a glyph's code point with the PC colour (0 to 31, 16 and more blinking) in
  // the top byte; only the rows that changed, or that the cursor leaves or enters, are redrawn.
  function showScreen(values, cursorRow, cursorColumn, cursorShown) {
    const cursor = cursorShown ? (cursorRow - 1) * kColumns + cursorColumn - 1 : -1;
    for (let row = 0; row < kRows; ++row) {
      const start = row * kColumns;
      let changed = cursor !== shownCursor &&
          [cursor, shownCursor].some((i) => i >= start && i < start + kColumns);
      for (let i = start; i < start + kColumns && !changed; ++i) changed = values[i] !== shown[i];
      if (changed) drawRow(row, values, cursor);
    }
    shown.set(values);
    shownCursor = cursor;
    if (firstScreen) {
      firstScreen = false;
      performance.mark("noctilumen-first-screen");
    }
  }

  // A visual bell: the frame lights up for a moment.
  function beep() {
    screen.classList.add("bell");
    setTimeout(() => screen.classList.remove("bell"), 150);
  }

  let ended = false;
  function showEnd(status, lastWords) {
    ended = true;
    end.textContent = "The program has ended" + (lastWords ? " (" + lastWords + ")" : "") +
        ", exit status " + status + ". Reload the page to start again.";
    end.hidden = false;
    document.body.dataset.exitStatus = String(status);
  }

  // The keys waiting for the program: arrays of bytes, each one or more whole keys.
  const waiting = [];
  let wake = null;
  function send(bytes) {
    if (ended || bytes.length === 0) return;
    waiting.push(bytes);
    if (wake) {
      wake();
      wake = null;
    }
  }
  function bytesArrived() {
    return waiting.length ? Promise.resolve() : new Promise((resolve) => { wake = resolve; });
  }
  function takeBytes(size) {
    const taken = [];
    while (waiting.length && taken.length + waiting[0].length <= size) {
      taken.push(...waiting.shift());
    }
    if (taken.length === 0 && waiting.length) {
      // A paste larger than the program's buffer: its first part now, the rest next time.
      taken.push(...waiting[0].splice(0, size));
    }
    return Uint8Array.from(taken);
  }

  // The keys as xterm sends them: cursor keys and F1 to F4 as CSI or SS3 and a letter, the
  // others as CSI, a number and "~", with a modifier parameter (1 + Shift 1 + Alt 2 + Ctrl 4).
  const CSI = "\x1b[";
  const letterKeys = { ArrowUp: "A", ArrowDown: "B", ArrowRight: "C", ArrowLeft: "D",
                       Home: "H", End: "F", F1: "P", F2: "Q", F3: "R", F4: "S" };
  const numberKeys = { Insert: 2, Delete: 3, PageUp: 5, PageDown: 6, F5: 15, F6: 17, F7: 18,
                       F8: 19, F9: 20, F10: 21, F11: 23, F12: 24 };

  function modifierOf(event) {
    return 1 + (event.shiftKey ? 1 : 0) + (event.altKey ? 2 : 0) + (event.ctrlKey ? 4 : 0);
  }

  // Ctrl with a letter or one of @[\]^_ is that character's control code, as on a terminal.
  function controlCode(key) {
    const code = key.toUpperCase().codePointAt(0);
    return code >= 0x40 && code <= 0x5f ? String.fromCharCode(code - 0x40) : null;
  }

  function sequenceOf(event) {
    const key = event.key;
    const modifier = modifierOf(event);
    const alt = event.altKey ? "\x1b" : "";
    if (key in letterKeys) {
      if (modifier > 1) return CSI + "1;" + modifier + letterKeys[key];
      return (/^F[1-4]$/.test(key) ? "\x1bO" : CSI) + letterKeys[key];
    }
    if (key in numberKeys) return CSI + numberKeys[key] + (modifier > 1 ? ";" + modifier : "") + "~";
    switch (key) {
      case "Enter": return alt + "\r";
      case "Backspace": return alt + "\x7f";
      case "Escape": return alt + "\x1b";
      case "Tab": return event.shiftKey ? CSI + "Z" : alt + "\t";
    }
    if ([...key].length !== 1) return null;  // Shift, Control, dead keys and the like
    if (event.ctrlKey && event.altKey) return key;  // AltGr typing a character
    if (event.ctrlKey) {
      const code = key === " " ? "\0" : controlCode(key);
      return code === null ? null : alt + code;
    }
    return alt + key;
  }

  const encoder = new TextEncoder();
  document.addEventListener("keydown", (event) => {
    if (event.metaKey || event.isComposing) return;
    // Ctrl+V stays the browser's paste, which arrives below.
    if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === "v") return;
    const sequence = sequenceOf(event);
    if (sequence === null) return;
    event.preventDefault();
    send(Array.from(encoder.encode(sequence)));
  });
  document.addEventListener("paste", (event) => {
    const text = event.clipboardData.getData("text/plain").replace(/\r\n?|\n/g, "\r");
    event.preventDefault();
    send(Array.from(encoder.encode(text)));
  });

  // The program could not be loaded or failed: said on the page, where the end would stand.
  function onAbort(what) {
    ended = true;
    end.textContent = "The program could not run (" + what + ")" +
        (location.protocol === "file:" ? ": this browser may not let a page opened from a file " +
         "read the files beside it; serve the folder with a web server instead." : ".");
    end.hidden = false;
  }

  return { showScreen, beep, showEnd, bytesArrived, takeBytes, onAbort, instantiateWasm };
})();
