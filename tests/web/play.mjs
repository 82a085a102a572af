// The browser test (scripts/web --test): board 01 played by touch in headless Chromium held
// as a phone, its progress kept over a reload, nothing on the console at error level.
//
//   node tests/web/play.mjs --url URL --chromium PATH --windlass PATH --shots DIR
//
// The touches are the board's stored solution as `windlass mouse-path` gives it for a window
// the size of the page: the simulator plays it on a view of that size and maps every pointer
// event back to window pixels, which here are the page's CSS pixels. Each event goes in at
// the game frame it had in the simulator (never two in one frame), so a slow software GPU
// changes the pace, not the path.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { PHONE, frames, launchPhone, parseArgs, waitForFrame } from "./browser.mjs";

const args = parseArgs(process.argv.slice(2));
for (const k of ["url", "chromium", "windlass", "shots"])
  if (!args[k]) throw new Error(`play.mjs: --${k} is missing`);
fs.mkdirSync(args.shots, { recursive: true });

const failures = [];
let passed = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ` (${detail})` : ""}`);
  if (ok) ++passed;
  else failures.push(what);
}

// Board 01's solution as window events: "kind frame x y" lines.
const { width, height } = PHONE.viewport;
const pathText = execFileSync(args.windlass, ["mouse-path", "--level", "1", "--window", `${width}x${height}`], {
  encoding: "utf8",
});
const events = pathText
  .split("\n")
  .filter((l) => l.trim() && !l.startsWith("#"))
  .map((l) => {
    const [kind, frame, x, y] = l.trim().split(/\s+/);
    return { kind, frame: Number(frame), x: Number(x), y: Number(y) };
  });
check(events.length > 2 && events[0].kind === "down" && events.at(-1).kind === "up",
  "windlass mouse-path gave board 01's touches", `${events.length} events`);

const { context, close } = await launchPhone(args.chromium, { acceptDownloads: true });
const page = context.pages()[0] ?? (await context.newPage());
const consoleLines = [];
const errors = [];
page.on("console", (m) => {
  consoleLines.push(`[${m.type()}] ${m.text()}`);
  if (m.type() === "error") errors.push(m.text());
});
page.on("pageerror", (e) => {
  consoleLines.push(`[pageerror] ${e}`);
  errors.push(String(e));
});
// The page's vibration calls, kept for the test (headless Chromium has no motor), and every
// touch that reached the page with its default (scrolling, zooming, mouse clicks) left on.
await page.addInitScript(() => {
  window.testVibrations = [];
  navigator.vibrate = (pattern) => {
    window.testVibrations.push(pattern);
    return true;
  };
  // A player who turned the sound on in an earlier visit (once: not again at the reload).
  if (!sessionStorage.getItem("testSeeded")) {
    localStorage.setItem("windlass/prefs/SoundEnable", "i:1");
    sessionStorage.setItem("testSeeded", "1");
  }
  // What the page sends to its speakers: every node connected to an audio context's output
  // is heard by an analyser too, whose loudest sample is kept.
  window.testAudio = { peak: 0, loudBlocks: 0 };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      const block = new Float32Array(analyser.fftSize);
      setInterval(() => {
        analyser.getFloatTimeDomainData(block);
        let peak = 0;
        for (const v of block) peak = Math.max(peak, Math.abs(v));
        window.testAudio.peak = Math.max(window.testAudio.peak, peak);
        if (peak > 0.2) ++window.testAudio.loudBlocks;
      }, 10);
    }
    return connect.call(this, target, ...rest);
  };
  window.testTouches = { seen: 0, leftToBrowser: 0 };
  for (const type of ["touchstart", "touchmove", "touchend"])
    window.addEventListener(type, (e) => {
      ++window.testTouches.seen;
      if (!e.defaultPrevented) ++window.testTouches.leftToBrowser;
    });
});
const cdp = await context.newCDPSession(page);
const shot = (name) => page.screenshot({ path: path.join(args.shots, name) });
const stored = (key) => page.evaluate((k) => localStorage.getItem(`windlass/prefs/${k}`), key);

async function touch(kind, x, y) {
  const type = { down: "touchStart", move: "touchMove", up: "touchEnd" }[kind];
  const touchPoints = kind === "up" ? [] : [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
}

try {
  await page.goto(`${args.url}?debug`, { waitUntil: "load" });
  await waitForFrame(page, 1, 90000);
  const firstFrameMs = await page.evaluate(() => window.windlass.firstFrameMs);
  console.log(`time from navigation to the first drawn frame: ${firstFrameMs.toFixed(0)} ms (aim: under 1500 ms)`);
  await shot("00-start.png");
  check((await stored("LevelNum")) === "i:1", "a fresh browser starts at level 1", await stored("LevelNum"));

  // What a phone needs to keep the game on its home screen.
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const img = new Image();
      img.src = new URL(icon.src, document.baseURI).href;
      await img.decode().catch(() => {});
      icons.push(`${icon.sizes}=${img.naturalWidth}x${img.naturalHeight}`);
    }
    return { display: m.display, orientation: m.orientation, start: m.start_url, icons };
  });
  check(manifest.display === "fullscreen" && manifest.orientation === "portrait" &&
      manifest.start === "windlass.html" && manifest.icons.length >= 2 &&
      manifest.icons.every((i) => i.split("=")[0] === i.split("=")[1]),
    "the manifest starts the page full screen in portrait, with icons of their stated sizes",
    JSON.stringify(manifest));

  // The simulator plays on the board as framed above the banner, which comes a second after
  // start: wait for it here too (however many frames a slow machine took to get there), then
  // let the board settle as the simulator does.
  await page.waitForFunction(() => (window.windlass?.bannerPixels ?? 0) > 0, null, { timeout: 60000 });
  await waitForFrame(page, (await frames(page)) + 30);
  // Browsers let a page make sound only after a touch: with the sound on, no audio yet.
  check(!(await page.evaluate(() => window.Module?.SDL2?.audioContext)),
    "no audio is opened before the first touch");
  const base = await frames(page);
  const firstUp = events.findIndex((e) => e.kind === "up");
  let last = base - 1;
  for (let i = 0; i < events.length; ++i) {
    const e = events[i];
    const due = Math.max(base + e.frame, last + 1);
    await waitForFrame(page, due);
    await touch(e.kind, e.x, e.y);
    last = Math.max(due, await frames(page));
    if (i === Math.floor(firstUp / 2)) {
      await shot("01-drag.png");
      last = await frames(page); // the game went on while the picture was taken
    }
  }

  const audio = await page.evaluate(() => window.Module?.SDL2?.audioContext?.state);
  check(audio === "running", "the first touch started the page's audio", audio);
  const touches = await page.evaluate(() => ({
    ...window.testTouches,
    scrollY: window.scrollY,
    scale: window.visualViewport.scale,
    // A long press's menu, as the browser would raise it on the canvas.
    menu: document.getElementById("canvas").dispatchEvent(
      new MouseEvent("contextmenu", { bubbles: true, cancelable: true })),
  }));
  check(touches.seen > 0 && touches.leftToBrowser === 0 && touches.scrollY === 0 &&
      touches.scale === 1 && touches.menu === false,
    "the page neither scrolled, zoomed nor opened a menu for the touches", JSON.stringify(touches));

  await page.waitForFunction(() => localStorage.getItem("windlass/prefs/LevelNum") === "i:2", null, {
    timeout: 30000,
  }).catch(() => {});
  check((await stored("LevelNum")) === "i:2", "board 01 won by touch: the stored level became 2",
    await stored("LevelNum"));
  await waitForFrame(page, (await frames(page)) + 40);
  await shot("02-won.png");
  // The pluck, the rope home and the win chime all peak well above 0.2; the music under them
  // stays near 0.1.
  const heard = await page.evaluate(() => window.testAudio);
  check(heard.peak > 0.2 && heard.peak <= 1 && heard.loudBlocks > 0,
    "the play was heard through the page's audio, never above full scale", JSON.stringify(heard));

  const vibrations = await page.evaluate(() => window.testVibrations);
  check(vibrations.some((p) => JSON.stringify(p) === "[0,15,30]"),
    "the win's light pulse reached the page's vibration API", JSON.stringify(vibrations));

  // The debug link hands over the analytics events kept in the page's storage.
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#events")]);
  const kept = fs.readFileSync(await download.path(), "utf8").trim().split("\n").map((l) => JSON.parse(l));
  check(kept.some((e) => e.kind === "progression" && e.status === "Complete"),
    "the analytics download holds the level's completion", `${kept.length} events`);

  await page.reload({ waitUntil: "load" });
  await waitForFrame(page, 40, 90000);
  check((await stored("LevelNum")) === "i:2", "after a reload level 2 is still stored", await stored("LevelNum"));
  const shown = await page.evaluate(() => window.windlass.levelShown);
  check(shown === "LEVEL 2", "after a reload the HUD shows level 2", shown);
  await shot("03-reloaded.png");
} catch (e) {
  check(false, "the test ran to its end", String(e?.stack ?? e));
  await shot("99-failed.png").catch(() => {});
} finally {
  fs.writeFileSync(path.join(args.shots, "console.log"), consoleLines.join("\n") + "\n");
  await close();
}

check(errors.length === 0, "no error on the page's console", errors.slice(0, 5).join(" | "));
console.log(`pictures and console in ${args.shots}`);
console.log(`browser: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
