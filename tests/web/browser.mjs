// Headless Chromium (the machine's own, never a download) dressed as a phone, driven by
// playwright-core: what the browser test and the browser benchmark share.
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

// scripts/web installs playwright-core under build-web/node and says where.
const modules = process.env.WINDLASS_NODE_MODULES;
if (!modules) throw new Error("WINDLASS_NODE_MODULES is not set: run this through scripts/web");
const { chromium } = createRequire(path.join(modules, "noop.js"))("playwright-core");

// A phone held upright: Chrome on Android, three device pixels to a CSS pixel, touch only.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/156.0.0.0 Mobile Safari/537.36",
};

// --name value pairs.
export function parseArgs(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    out[argv[i].slice(2)] = argv[i + 1];
  }
  return out;
}

// A fresh profile each run; WebGL 2 through SwiftShader, as a machine without a GPU has it.
// The background-networking switches keep Chromium from calling out of a closed network.
export async function launchPhone(executablePath, contextOptions = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "windlass-chromium-"));
  const root = process.getuid?.() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    chromiumSandbox: !root, // Chromium will not start as root with its sandbox
    args: [
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
      "--disable-quic",
    ],
    ...PHONE,
    ...contextOptions,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Resolves once the game has begun frame `n` (window.windlass.frames, set after each frame).
export function waitForFrame(page, n, timeout = 60000) {
  return page.waitForFunction((k) => (window.windlass?.frames ?? 0) >= k, n, {
    timeout,
    polling: "raf",
  });
}

export const frames = (page) => page.evaluate(() => window.windlass?.frames ?? 0);
