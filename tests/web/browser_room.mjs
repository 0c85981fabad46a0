// Callers in real browser tabs: headless Chromium, driven through the
// DevTools protocol, opens the page parlour-web serves, gives a name and
// chats in the room. Each tab's terminal buffer is read, not its pixels.
//
// node browser_room.mjs START-COMMAND...   (the command prints "Listening on http://HOST:PORT/")
// Environment: CHROMIUM (the browser), PICTURE (a PNG of two tabs side by side, optional).
import { spawn, execFileSync } from "node:child_process";
import { test, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import { createRequire } from "node:module";

const here = path.dirname(new URL(import.meta.url).pathname);

const command = process.argv.slice(2);
if (command.length === 0) throw new Error("usage: node browser_room.mjs START-COMMAND...");

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error("no Chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM");
}

async function waitFor(what, check, ms = 60000) {
  const until = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The server, started as the README says, and its address from what it prints.
const server = spawn(command[0], command.slice(1), { stdio: ["ignore", "pipe", "inherit"], detached: true });
let serverOutput = "";
server.stdout.on("data", (d) => { serverOutput += d; process.stderr.write(d); });
let serverEnded = null;
server.once("exit", (code) => { serverEnded = code; });
const address = await waitFor("the server's address", () => {
  if (serverEnded !== null) throw new Error(`the start command ended with exit code ${serverEnded}`);
  const m = serverOutput.match(/Listening on (http:\/\/[^/\s]+\/)/);
  return m && m[1];
}, 600000);

// The browser's driver is among the page's packages, which the start
// command installs; so it is loaded once the server is up.
const puppeteer = createRequire(path.join(here, "../../frontend/web/package.json"))("puppeteer-core");
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "parlour-chromium-"));
const args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true });

after(async () => {
  await browser.close().catch(() => {});
  try { process.kill(-server.pid, "SIGTERM"); } catch { /* gone */ }
  await new Promise((r) => { server.once("exit", r); setTimeout(r, 15000); });
  fs.rmSync(profile, { recursive: true, force: true });
});

async function openTab(name) {
  const page = await browser.newPage();
  await page.setViewport({ width: 850, height: 550 });
  await page.goto(address);
  await page.type("#name", name);
  await page.click("button[type=submit]");
  return page;
}

function screenText(page) {
  return page.evaluate(() => {
    const t = window.parlourTerminal;
    if (!t) return "";
    const b = t.buffer.active;
    const rows = [];
    for (let i = 0; i < t.rows; ++i) rows.push(b.getLine(b.viewportY + i)?.translateToString(true) ?? "");
    return rows.join("\n");
  });
}

function showsText(page, text) {
  return async () => (await screenText(page)).includes(text);
}

// A wait on one tab's screen that shows the screen when it fails.
async function waitForScreen(page, what, check, ms = 60000) {
  try {
    return await waitFor(what, check, ms);
  } catch (e) {
    e.message += "; the screen:\n" + (await screenText(page));
    throw e;
  }
}

// The title page waits for Enter; the room is drawn after it.
async function enterRoom(page, name) {
  await waitFor(`${name}'s title page`, async () => (await screenText(page)).trim().length > 0);
  await waitFor(`${name}'s room`, async () => {
    const screen = await screenText(page);
    if (screen.includes("/X to leave the chatroom")) return true;
    await page.keyboard.press("Enter");
    await new Promise((r) => setTimeout(r, 700));
    return false;
  }, 90000);
}

test("two tabs chat in the room, one leaves, a fifth caller is told the room is full", async () => {
  const ann = await openTab("Ann");
  await enterRoom(ann, "Ann");
  const bob = await openTab("Bob");
  await enterRoom(bob, "Bob");
  await waitForScreen(ann, "Bob's name on Ann's screen", showsText(ann, "[BOB on node 2]"));

  await ann.bringToFront();
  await ann.keyboard.type("hello from ann");
  await waitForScreen(bob, "Ann's typing on Bob's screen", showsText(bob, "hello from ann"));
  await bob.bringToFront();
  await bob.keyboard.type("hi ann, bob here");
  await waitForScreen(bob, "Bob's own typing", showsText(bob, "hi ann, bob here"));
  await waitForScreen(ann, "Bob's typing on Ann's screen", showsText(ann, "hi ann, bob here"));

  // The frame is drawn with the box characters of the door's art.
  if (!process.env.SKIP_FRAME) assert.match(await screenText(ann), /[\u2500-\u257f]/);

  if (process.env.PICTURE) {
    const a = await ann.screenshot({ encoding: "base64" });
    const b = await bob.screenshot({ encoding: "base64" });
    const both = await browser.newPage();
    await both.setViewport({ width: 1730, height: 570 });
    await both.setContent(`<body style="margin:0;background:#222;display:flex;gap:20px;padding:10px">
      <img src="data:image/png;base64,${a}"><img src="data:image/png;base64,${b}"></body>`);
    await both.screenshot({ path: process.env.PICTURE });
    await both.close();
  }

  const carl = await openTab("Carl");
  await enterRoom(carl, "Carl");
  const dora = await openTab("Dora");
  await enterRoom(dora, "Dora");
  const fifth = await openTab("Fifth");
  await waitFor("the room-full page", async () => {
    const text = await screenText(fifth);
    if (/full/i.test(text)) return true;
    await fifth.keyboard.press("Enter").catch(() => {});
    await new Promise((r) => setTimeout(r, 700));
    return false;
  }, 90000);
  await fifth.close();
  await dora.close();
  await carl.close();

  // Closing a tab hangs up: the door ends, and the others see that person leave.
  await bob.close();
  await waitFor("Bob's door to end", () => /node 2: the door ended with exit code 0/.test(serverOutput));
  await waitForScreen(ann, "Bob gone from Ann's screen", async () => !(await screenText(ann)).includes("[BOB on node"));
});
