// The page's start-up and frame times in headless Chromium (SwiftShader):
//   node page.bench.js URL
// Start-up: navigation to the first frame drawn, CPU throttled 4x, network 9 Mbps / 60 ms,
// fresh cache each run (median of 3). Frame: the intervals between animation frames during
// 10 s of autoplay at 390x844, DPR 3 (median and 95th percentile).
"use strict";
const { chromium } = require("../../tests/web/node_modules/playwright-core");
const fs = require("fs");
const os = require("os");
const path = require("path");

const base = process.argv[2];
const flags = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--enable-unsafe-swiftshader"];

async function withPage(body) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "scooptoss-bench-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args: flags,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    return await body(page, await context.newCDPSession(page));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

async function startup() {
  return withPage(async (page, cdp) => {
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8,
    });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(base);
    await page.waitForFunction(() => window.scooptoss && window.scooptoss.firstFrameMs, null,
      { timeout: 120000 });
    return page.evaluate(() => window.scooptoss.firstFrameMs);
  });
}

async function frames() {
  return withPage(async (page) => {
    await page.goto(base + "?autoplay=1");
    await page.waitForFunction(() => window.scooptoss && window.scooptoss.firstFrameMs, null,
      { timeout: 60000 });
    await page.waitForTimeout(3000); // the run under way
    return page.evaluate(() => new Promise((done) => {
      const times = [];
      let last = null;
      const end = performance.now() + 10000;
      function tick(now) {
        if (last !== null) times.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick); else done(times);
      }
      requestAnimationFrame(tick);
    }));
  });
}

(async () => {
  const starts = [];
  for (let i = 0; i < 3; i++) starts.push(await startup());
  console.log(`start-up to first frame (4x CPU, 9 Mbps / 60 ms): median ${median(starts).toFixed(0)} ms ` +
              `(runs ${starts.map((s) => s.toFixed(0)).join(", ")})`);
  const intervals = await frames();
  console.log(`page frame time during autoplay (SwiftShader, 780x1688): median ` +
              `${median(intervals).toFixed(1)} ms, p95 ${quantile(intervals, 0.95).toFixed(1)} ms ` +
              `over ${intervals.length} frames`);
})().catch((e) => { console.error(e); process.exit(1); });
