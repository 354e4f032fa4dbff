// The page's side of the program: the screen it presents drawn as 25 rows of 80 text cells,
// the browser's keys sent to it as a terminal's bytes, and the end of its run. It defines the
// module object the compiled program (noctilumen.js) calls, and loads the program.
//
// What the page holds for its tests and for assistive technology:
// - #screen: the 25 rows, each a child element holding spans of one style, a span's class
//   "f<colour 0-15>", then " blink", then " cursor"; the colours are CSS colours on the spans,
//   as screen.css gives them (brown and magenta a little lighter than the PC's).
//   Focusable; it (or #keyboard-input) takes keys only while focused. Escape then Tab (or
//   Shift+Tab) moves the focus out; Tab alone and Shift+Tab (ESC [ Z) are the program's keys.
// - #keyboard-input: the hidden textarea a tap on the screen focuses, for a soft keyboard; text
//   inserted or pasted into it is sent as keys.
// - #keys: buttons with data-key Enter, Backspace, Escape, Ctrl+C, ArrowUp/Down/Left/Right.
// - #announce: the polite live region, the screen's rows as text once the program waits.
// - #end (role=status): the end of the run or what failed; #restart: a new run, once ended;
//   body's data-exit-status: the run's exit status once it has ended.
// - window.noctilumen: { waiting: whether the program waits for a key with none held,
//   screens: how many screens have been painted, held: characters held for the program }.
// - Module's showScreen, beep, showEnd, takeBytes (size -> { bytes, wholeEnd }), bytesArrived,
//   turnDue and giveTurn: what the compiled program calls (web/web_face.cpp).
"use strict";

var Module = (function () {
  const kRows = 25;
  const kColumns = 80;
  const screen = document.getElementById("screen");
  const input = document.getElementById("keyboard-input");
  const end = document.getElementById("end");
  const restart = document.getElementById("restart");
  const announce = document.getElementById("announce");
  const state = { waiting: false, screens: 0, held: 0 };
  window.noctilumen = state;

  // The program's code is fetched and compiled while the rest of the page loads. A page opened
  // from a file reads it as browsers allow there, if they do.
  const haveWebAssembly = typeof WebAssembly === "object";
  const compiling = !haveWebAssembly ? null
      : location.protocol === "file:" ? readFromFile() : compileProgram();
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
  // each run of cells in one style (colour, blinking, the cursor). The page's HTML holds them
  // as the program's blank screen, blanks in white, so that only the rows it writes are made
  // again and the screen has its size before the program starts.
  const kBlankCell = 7 << 24 | 0x20;
  const kCursorStyle = 1 << 8;
  const rows = [...screen.children];
  for (const row of rows) {
    row.setAttribute("aria-hidden", "true");  // the live region below reads the screen
    row.appendChild(runOf(" ".repeat(kColumns), 7));
  }
  const shown = new Uint32Array(kRows * kColumns).fill(kBlankCell);
  let shownCursor = -1;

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
    if (state.screens++ === 0) performance.mark("noctilumen-first-screen");
    announceDue = true;
  }

  // The live region reads the screen once the program waits: its rows as text, without the
  // frames' line-drawing characters and without blank rows.
  let announceDue = false;
  let beepDue = false;
  function announceScreen() {
    if (!announceDue && !beepDue) return;
    const text = rows.map((row) => row.textContent.replace(/[\u2500-\u257f]/g, " ").trim())
        .filter((line) => line).join("\n");
    announce.textContent = (beepDue ? "Beep. " : "") + text;
    announceDue = beepDue = false;
  }

  // A visual bell: the frame lights up for a moment; it is announced with the next screen.
  function beep() {
    screen.classList.add("bell");
    setTimeout(() => screen.classList.remove("bell"), 150);
    beepDue = true;
  }

  let ended = false;
  function showEnd(status, lastWords) {
    state.waiting = false;
    ended = true;
    announceScreen();
    end.textContent = "The program has ended" + (lastWords ? " (" + lastWords + ")" : "") +
        ", exit status " + status + ".";
    document.body.dataset.exitStatus = String(status);
    restart.hidden = false;
  }
  restart.addEventListener("click", () => location.reload());

  // What is held for the program, oldest first: each key, and each paste or text from an input
  // method, as the text it came as, taken by the program as its queue of keys has room. So a
  // paste waits here, not in the program, and is encoded a little at a time as it is taken.
  const held = [];
  let heldOffset = 0;
  let wake = null;
  function hold(text, lineBreaks) {
    if (ended || text.length === 0) return;
    held.push({ text, lineBreaks });
    state.held += text.length;
    if (wake) {
      wake();
      wake = null;
    }
  }
  const send = (keys) => hold(keys, false);
  // Typed text: its line breaks, CR LF among them, are Enter as a terminal sends it.
  const sendText = (text) => hold(text, true);
  function bytesArrived() {
    if (held.length) return Promise.resolve();
    state.waiting = true;
    announceScreen();
    return new Promise((resolve) => {
      wake = () => {
        state.waiting = false;
        turnStart = performance.now();  // the page has had its turn while the program waited
        resolve();
      };
    });
  }
  // The bytes of the oldest piece's next part, at most `size` of them (a UTF-16 unit is at most
  // 3 bytes of UTF-8, and a pair of them 4), and whether they end the piece.
  function takeBytes(size) {
    if (!held.length) return { bytes: new Uint8Array(0), wholeEnd: false };
    const { text, lineBreaks } = held[0];
    // A CR LF cut in two by the parts is still one Enter: its LF was taken with the CR.
    if (lineBreaks && text[heldOffset] === "\n" && text[heldOffset - 1] === "\r") {
      ++heldOffset;
      --state.held;
    }
    let stop = Math.min(text.length, heldOffset + Math.floor(size / 3));
    if (stop < text.length && /[\ud800-\udbff]/.test(text[stop - 1])) --stop;
    let part = text.slice(heldOffset, stop);
    if (lineBreaks) part = part.replace(/\r\n?|\n/g, "\r");
    state.held -= stop - heldOffset;
    heldOffset = stop;
    const wholeEnd = heldOffset === text.length;
    if (wholeEnd) {
      held.shift();
      heldOffset = 0;
    }
    return { bytes: encoder.encode(part), wholeEnd };
  }

  // A long run of keys (a paste) lets the page have a turn at least this often, so that it
  // answers and paints; a message port answers sooner than a timer.
  const kTurnMilliseconds = 30;
  let turnStart = performance.now();
  const channel = new MessageChannel();
  let turnTaken = null;
  channel.port1.onmessage = () => turnTaken();
  function turnDue() {
    return performance.now() - turnStart > kTurnMilliseconds;
  }
  function giveTurn() {
    return new Promise((resolve) => {
      turnTaken = () => {
        turnStart = performance.now();
        resolve();
      };
      channel.port2.postMessage(0);
    });
  }

  // The keys as xterm sends them: cursor keys and F1 to F4 as CSI or SS3 and a letter, the
  // others as CSI, a number and "~", with a modifier parameter (1 + Shift 1 + Alt 2 + Ctrl 4).
  const CSI = "\x1b[";
  const letterKeys = { ArrowUp: "A", ArrowDown: "B", ArrowRight: "C", ArrowLeft: "D",
                       Home: "H", End: "F", F1: "P", F2: "Q", F3: "R", F4: "S" };
  const numberKeys = { Insert: 2, Delete: 3, PageUp: 5, PageDown: 6, F7: 18, F8: 19, F9: 20,
                       F10: 21 };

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

  // The browser's own keys, never the program's: reload, the address bar, the browser's
  // toolbar, new and closed tabs and windows, moving between tabs, back and forward, full
  // screen and the developer tools; and Ctrl+V, the browser's paste, which arrives below.
  function browsersKey(event) {
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    if (/^F(5|6|11|12)$/.test(key)) return true;
    if (event.ctrlKey && !event.altKey) {
      if (["Tab", "PageUp", "PageDown", "F4"].includes(key)) return true;
      if ("rltnwqv".includes(key) && key.length === 1) return true;
      if (event.shiftKey && (key === "i" || key === "j")) return true;
    }
    return event.altKey && !event.ctrlKey &&
        (["d", "ArrowLeft", "ArrowRight", "Home"].includes(key));
  }

  // Text selected on the page: Ctrl+C and Ctrl+Shift+C copy it rather than being keys.
  function copyKey(event) {
    return event.ctrlKey && !event.altKey && event.key.toLowerCase() === "c" &&
        !document.getSelection().isCollapsed;
  }

  // Escape then Tab (or Shift+Tab) lets the browser move the focus out of the screen.
  let lastKey = "";
  function leavingKey(event) {
    return event.key === "Tab" && lastKey === "Escape" && !event.ctrlKey && !event.altKey;
  }

  const encoder = new TextEncoder();
  function onKeyDown(event) {
    if (ended || event.metaKey || event.isComposing || browsersKey(event)) return;
    if (copyKey(event)) {
      if (event.shiftKey) {
        event.preventDefault();
        document.execCommand("copy");
      }
      return;
    }
    if (leavingKey(event)) {
      lastKey = "";
      if (document.activeElement === input) screen.focus();
      return;
    }
    const sequence = sequenceOf(event);
    if (sequence === null) return;
    lastKey = event.key;
    event.preventDefault();
    send(sequence);
  }
  function onPaste(event) {
    event.preventDefault();
    sendText(event.clipboardData.getData("text/plain"));
  }

  // A copy from the screen: its rows, each without the blanks that pad it to 80 cells.
  document.addEventListener("copy", (event) => {
    const selection = document.getSelection();
    if (selection.rangeCount === 0 || !selection.getRangeAt(0).intersectsNode(screen)) return;
    const range = selection.getRangeAt(0);
    const lines = rows.filter((row) => range.intersectsNode(row)).map((row) => {
      const part = document.createRange();
      part.selectNodeContents(row);
      if (row.contains(range.startContainer)) part.setStart(range.startContainer, range.startOffset);
      if (row.contains(range.endContainer)) part.setEnd(range.endContainer, range.endOffset);
      return part.toString().trimEnd();
    });
    event.clipboardData.setData("text/plain", lines.join("\n"));
    event.preventDefault();
  });

  // Text from a soft keyboard, an input method or a paste arrives in the hidden input: each
  // piece sent as typed keys once it is complete, a line break as Enter, and the input emptied.
  function onInput(event) {
    if (event.isComposing) return;
    if (event.inputType === "deleteContentBackward") send("\x7f");
    sendText(input.value);
    input.value = "";
  }

  // Firefox hands a paste into the focused screen to the body, so it is taken from the document
  // while the screen has the focus (the hidden input takes its own, as typed text).
  document.addEventListener("paste", (event) => {
    if (document.activeElement === screen) onPaste(event);
  });
  for (const target of [screen, input]) {
    target.addEventListener("keydown", onKeyDown);
    target.addEventListener("focus", () => screen.classList.add("focused"));
    target.addEventListener("blur", () => screen.classList.remove("focused"));
  }
  input.addEventListener("input", onInput);
  input.addEventListener("compositionend", onInput);
  // A tap brings up the soft keyboard, once the mouse events that follow a touch have focused
  // the screen; a click with the mouse leaves a selection alone.
  let pointerType = "mouse";
  screen.addEventListener("pointerdown", (event) => { pointerType = event.pointerType; });
  screen.addEventListener("click", () => {
    if (pointerType !== "mouse") input.focus({ preventScroll: true });
  });

  // The keys a phone's keyboard lacks, as the keyboard would send them; the focus stays where
  // the soft keyboard is.
  const buttonKeys = { Enter: "\r", Backspace: "\x7f", Escape: "\x1b", "Ctrl+C": "\x03",
                       ArrowUp: CSI + "A", ArrowDown: CSI + "B", ArrowRight: CSI + "C",
                       ArrowLeft: CSI + "D" };
  for (const button of document.querySelectorAll("#keys button")) {
    button.addEventListener("pointerdown", (event) => event.preventDefault());
    button.addEventListener("click", () => {
      send(buttonKeys[button.dataset.key]);
    });
  }

  // The program could not be loaded, or failed after it started: said on the page, where the
  // end would stand.
  function onAbort(what) {
    const started = state.screens > 0;
    if (started && !ended) {
      showFailure("The program failed while it ran (" + what + ").");
    } else if (!started) {
      showFailure("The program could not be started (" + what + ")" +
                  (location.protocol === "file:" ? ": this browser may not let a page opened " +
                   "from a file read the files beside it; serve the folder with a web server " +
                   "instead." : "."));
    }
  }
  function showFailure(message, again = true) {
    ended = true;
    state.waiting = false;
    end.textContent = message;
    restart.hidden = !again;
  }

  // The keys go to the screen from the start, unless the reader has put the focus elsewhere.
  if (document.activeElement === document.body) screen.focus({ preventScroll: true });
  if (haveWebAssembly) {
    const program = document.createElement("script");
    program.src = "noctilumen.js";
    program.onerror = () => onAbort("noctilumen.js not loaded");
    document.body.appendChild(program);
  } else {
    showFailure("This browser cannot run the program: it has no WebAssembly, or it is turned " +
                "off. Any recent browser runs it.", false);
  }

  return { showScreen, beep, showEnd, bytesArrived, takeBytes, turnDue, giveTurn, onAbort,
           instantiateWasm };
})();
