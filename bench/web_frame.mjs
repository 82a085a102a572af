// The browser benchmark (scripts/web --bench): the busiest board with every rope moving on
// a phone's 1080 x 2340 canvas in headless Chromium (WebGL 2 on SwiftShader), timed inside
// the game as `windlass shot --timing --move-ropes` times the desktop: update plus drawing,
// the GPU finished.
//
//   node bench/web_frame.mjs --url URL --chromium PATH [--level 50]
import { launchPhone, parseArgs } from "../tests/web/browser.mjs";

const args = parseArgs(process.argv.slice(2));
const level = Number(args.level ?? 50);
// 360 x 780 CSS pixels at three device pixels each.
const { context, close } = await launchPhone(args.chromium, { viewport: { width: 360, height: 780 } });
const page = context.pages()[0] ?? (await context.newPage());
const errors = [];
page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
page.on("pageerror", (e) => errors.push(String(e)));
let status = 0;
try {
  await page.goto(`${args.url}?bench=${level}`, { waitUntil: "load" });
  await page.waitForFunction(() => window.windlass?.bench, null, { timeout: 600000, polling: 500 });
  const b = await page.evaluate(() => window.windlass.bench);
  const canvas = await page.evaluate(() => [window.innerWidth * devicePixelRatio, window.innerHeight * devicePixelRatio]);
  console.log(
    `browser, board ${level}, canvas ${canvas[0]}x${canvas[1]} (view ${b.width}x${b.height}), ` +
      `${b.frames} frames: median frame ${b.medianMs.toFixed(2)} ms (update ${b.medianUpdateMs.toFixed(2)} ms, ` +
      `draw ${b.medianDrawMs.toFixed(2)} ms), mean ${b.meanMs.toFixed(2)} ms; ` +
      `frames began every ${b.medianIntervalMs.toFixed(2)} ms (median); budget at 60 fps 16.67 ms`,
  );
} catch (e) {
  console.error(`web_frame: ${e}`);
  status = 1;
} finally {
  await close();
}
if (errors.length) {
  console.error(`web_frame: errors on the console: ${errors.slice(0, 3).join(" | ")}`);
  status = 1;
}
process.exit(status);
