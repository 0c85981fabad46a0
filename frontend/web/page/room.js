// The page's side of a call: the caller's name, then a terminal of 80 x 25
// connected to the door through the server's WebSocket. The door sends
// UTF-8; keys go as the terminal makes them (Enter CR, Backspace DEL, the
// arrows as ANSI sequences).
(function () {
  "use strict";

  // The sixteen PC text colours, in the terminal's ANSI order.
  const theme = {
    background: "#000000", foreground: "#aaaaaa", cursor: "#aaaaaa",
    black: "#000000", red: "#aa0000", green: "#00aa00", yellow: "#aa5500",
    blue: "#0000aa", magenta: "#aa00aa", cyan: "#00aaaa", white: "#aaaaaa",
    brightBlack: "#555555", brightRed: "#ff5555", brightGreen: "#55ff55", brightYellow: "#ffff55",
    brightBlue: "#5555ff", brightMagenta: "#ff55ff", brightCyan: "#55ffff", brightWhite: "#ffffff",
  };

  const form = document.getElementById("logon");
  const status = document.getElementById("status");
  const screen = document.getElementById("terminal");

  form.addEventListener("submit", function (event) {
    event.preventDefault();
    const name = document.getElementById("name").value;
    form.hidden = true;
    screen.hidden = false;

    const term = new Terminal({
      cols: 80, rows: 25, theme: theme, convertEol: false, scrollback: 0,
      fontFamily: '"DejaVu Sans Mono", "Noto Mono", monospace', fontSize: 16,
      customGlyphs: true, allowProposedApi: false,
    });
    term.open(screen);
    term.focus();
    window.parlourTerminal = term;

    const socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/room",
                                 "parlour");
    socket.binaryType = "arraybuffer";
    const encoder = new TextEncoder();
    socket.addEventListener("open", function () { socket.send(name); });
    socket.addEventListener("message", function (event) {
      term.write(new Uint8Array(event.data));
    });
    socket.addEventListener("close", function () {
      status.textContent = "The connection has ended.";
      window.parlourClosed = true;
    });
    term.onData(function (keys) {
      if (socket.readyState === WebSocket.OPEN) socket.send(encoder.encode(keys));
    });
  });
})();
