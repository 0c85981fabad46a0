// What parlour-web refuses, seen from a WebSocket client of its own: a page
// of another origin, a message larger than the bound, a tab that never
// gives a name, and a tab that stops reading while its door keeps talking.
//
// node web_safety.mjs PARLOUR-WEB [OPTIONS...]  (run with --name-timeout 3 --stall-timeout 3)
import { spawn } from "node:child_process";
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const source = path.resolve(here, "../..");
const [program, ...options] = process.argv.slice(2);

// A door directory of the test's own, with a chat directory of its own.
const doorDir = fs.mkdtempSync(path.join(os.tmpdir(), "parlour-web-door-"));
const chatDir = fs.mkdtempSync("/dev/shm/parlour-web-chat-");
fs.cpSync(path.join(source, "sample"), doorDir, { recursive: true });
const control = path.join(doorDir, "PARLOUR.CTL");
fs.writeFileSync(control, fs.readFileSync(control, "latin1").replace(/^EXTRA .*$/m, `EXTRA ${chatDir}/`), "latin1");

let server;
let output = "";
let port = 0;

async function waitFor(what, check, ms = 60000) {
  const until = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

before(async () => {
  server = spawn(program, [...options, "-d", doorDir], { stdio: ["ignore", "pipe", "inherit"] });
  server.stdout.on("data", (d) => { output += d; process.stderr.write(d); });
  let ended = null;
  server.once("exit", (code) => { ended = code; });
  port = Number(await waitFor("the server's address", () => {
    if (ended !== null) throw new Error(`the server ended with exit code ${ended} before it listened`);
    return output.match(/Listening on http:\/\/[^:]+:(\d+)\//)?.[1];
  }));
});

after(async () => {
  server.kill("SIGTERM");
  await new Promise((r) => { server.once("exit", r); setTimeout(r, 15000); });
  fs.rmSync(doorDir, { recursive: true, force: true });
  fs.rmSync(chatDir, { recursive: true, force: true });
});

// A WebSocket client as small as the tests need: the opening handshake,
// masked frames out, and the frames that come back, unparsed.
function connect(origin) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1");
    const key = crypto.randomBytes(16).toString("base64");
    let head = Buffer.alloc(0);
    const client = { socket, received: Buffer.alloc(0), closed: false, status: 0 };
    socket.on("close", () => { client.closed = true; });
    socket.on("error", () => {});
    socket.on("connect", () => {
      socket.write(`GET /room HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
        `Sec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: parlour\r\n` +
        (origin ? `Origin: ${origin}\r\n` : "") + "\r\n");
    });
    const onData = (data) => {
      head = Buffer.concat([head, data]);
      const end = head.indexOf("\r\n\r\n");
      if (end < 0) return;
      socket.off("data", onData);
      client.status = Number(head.toString("latin1").split(" ")[1]);
      client.received = head.subarray(end + 4);
      client.text = "";
      const parse = () => {
        // Whole frames only: what the server sent, and a pong for each ping,
        // as a browser answers them.
        for (;;) {
          const b = client.received;
          if (b.length < 2) return;
          let length = b[1] & 127;
          let at = 2;
          if (length === 126) { if (b.length < 4) return; length = b.readUInt16BE(2); at = 4; }
          else if (length === 127) { if (b.length < 10) return; length = Number(b.readBigUInt64BE(2)); at = 10; }
          if (b.length < at + length) return;
          const opcode = b[0] & 15;
          const payload = b.subarray(at, at + length);
          if (opcode === 0x9) socket.write(frame(payload, 0xA));
          else if (opcode <= 2) client.text += payload.toString("latin1");
          client.received = b.subarray(at + length);
        }
      };
      socket.on("data", (more) => { client.received = Buffer.concat([client.received, more]); parse(); });
      parse();
      resolve(client);
    };
    socket.on("data", onData);
    socket.on("close", () => resolve(client));
    setTimeout(() => reject(new Error("no handshake answer")), 30000);
  });
}

function frame(payload, opcode = 0x2) {
  const mask = crypto.randomBytes(4);
  const length = payload.length;
  const header = length < 126 ? Buffer.from([0x80 | opcode, 0x80 | length])
    : length < 65536 ? Buffer.from([0x80 | opcode, 0x80 | 126, length >> 8, length & 255])
    : Buffer.concat([Buffer.from([0x80 | opcode, 0x80 | 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(length)); return b; })()]);
  const body = Buffer.from(payload);
  for (let i = 0; i < body.length; ++i) body[i] ^= mask[i % 4];
  return Buffer.concat([header, mask, body]);
}

function rssKb(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, "latin1");
  return Number(status.match(/VmRSS:\s+(\d+)/)[1]);
}

const ownOrigin = () => `http://127.0.0.1:${port}`;

test("only the page's own origin may open the room", async () => {
  for (const origin of ["http://evil.example", `http://127.0.0.1:${port + 1}`, `https://127.0.0.1:${port}`, null]) {
    const client = await connect(origin);
    assert.notEqual(client.status, 101, `origin ${origin} was let in`);
    client.socket.destroy();
  }
  const own = await connect(ownOrigin());
  assert.equal(own.status, 101);
  own.socket.destroy();
  const local = await connect(`http://localhost:${port}`);
  assert.equal(local.status, 101);
  local.socket.destroy();
});

test("a message larger than the bound closes the connection and starts no door", async () => {
  const before = output;
  const client = await connect(ownOrigin());
  assert.equal(client.status, 101);
  client.socket.write(frame(Buffer.alloc(64 * 1024, 0x41)));
  await waitFor("the connection to close", () => client.closed, 30000);
  assert.doesNotMatch(output.slice(before.length), /a caller in a browser/);
});

test("a tab that never gives a name is closed after the name timeout", async () => {
  const client = await connect(ownOrigin());
  assert.equal(client.status, 101);
  await waitFor("the connection to close", () => client.closed, 60000);
});

test("a tab that stops reading is hung up and the server's memory stays bounded", async () => {
  const client = await connect(ownOrigin());
  assert.equal(client.status, 101);
  client.socket.write(frame(Buffer.from("Stalled")));
  await waitFor("the door to start", () => /node \d+: a caller in a browser, Stalled/.test(output));
  // Enter on the title page until the room is drawn.
  await waitFor("the room", async () => {
    if (client.text.includes("/X to leave the chatroom")) return true;
    client.socket.write(frame(Buffer.from("\r")));
    await new Promise((r) => setTimeout(r, 500));
    return false;
  });
  client.socket.pause();
  const start = rssKb(server.pid);
  // Typing the door echoes, while nobody reads what it draws: the server
  // holds back a bounded part and then nothing more.
  for (let i = 0; i < 200 && !client.closed; ++i) {
    client.socket.write(frame(Buffer.from("all work and no play ".repeat(40))));
    await new Promise((r) => setTimeout(r, 10));
  }
  await waitFor("the stalled tab to be hung up", () => /node \d+: the (tab has gone|browser takes nothing)/.test(output), 120000);
  await waitFor("its door to end", () => /the door ended with exit code 0/.test(output), 60000);
  const grown = rssKb(server.pid) - start;
  console.log(`the server grew by ${grown} kB while the tab read nothing`);
  // A sanitizer build keeps freed memory in quarantine for a while: its
  // resident size says little about what the server holds.
  const boundKb = process.env.ASAN_OPTIONS ? 64 * 1024 : 8 * 1024;
  assert.ok(grown < boundKb, `the server grew by ${grown} kB`);
  client.socket.destroy();
});
