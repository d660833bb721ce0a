// The page's start-up and frame times in headless Chromium (SwiftShader):
//   node page.bench.js URL [URL_BEFORE]
// Start-up: navigation to the first frame drawn, CPU throttled 4x, network 9 Mbps / 60 ms,
// fresh cache each run (median of STARTS, default 5), with the longest main-thread task on the
// way and when each start-up step was done. Frame: the intervals between animation frames
// during 10 s of autoplay at 390x844, DPR 3 (median and 95th percentile). With a second page
// (the build before), the two take turns in each measure.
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

async function startup(base) {
  return withPage(async (page, cdp) => {
    await page.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const t of list.getEntries()) window.longTasks.push([t.startTime, t.duration]);
      }).observe({ type: "longtask", buffered: true });
    });
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8,
    });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(base);
    await page.waitForFunction(() => window.scooptoss && window.scooptoss.firstFrameMs, null,
      { timeout: 120000 });
    await page.waitForTimeout(200); // the observer hears of the last task
    // The tasks begun before the first frame was drawn, that one's own included; and when
    // each start-up step of the page was done.
    return page.evaluate(() => [window.scooptoss.firstFrameMs, Math.max(0, ...window.longTasks
      .filter(([start]) => start <= window.scooptoss.firstFrameMs).map(([, length]) => length)),
    Object.fromEntries(performance.getEntriesByType("mark").filter((m) => /^scooptoss /.test(m.name))
      .map((m) => [m.name.slice(10), m.startTime]))]);
  });
}

async function frames(base) {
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
  const pages = [["this build", base]];
  if (process.argv[3]) pages.push(["the build before", process.argv[3]]);
  const starts = pages.map(() => []);
  const turns = Number(process.env.STARTS) || 5;
  for (let i = 0; i < turns; i++)
    for (let p = 0; p < pages.length; p++) starts[p].push(await startup(pages[p][1]));
  pages.forEach(([name], p) => {
    const first = starts[p].map((s) => s[0]), longest = starts[p].map((s) => s[1]);
    console.log(`${name}: start-up to first frame (4x CPU, 9 Mbps / 60 ms): median ` +
                `${median(first).toFixed(0)} ms (runs ${first.map((s) => s.toFixed(0)).join(", ")}); ` +
                `longest task before it: median ${median(longest).toFixed(0)} ms ` +
                `(runs ${longest.map((s) => s.toFixed(0)).join(", ")})`);
    const steps = Object.keys(starts[p][0][2]);
    console.log(`${name}: start-up steps done at (medians, ms): ` + steps.map((step) =>
      `${step} ${median(starts[p].map((s) => s[2][step] ?? NaN)).toFixed(0)}`).join(", "));
  });
  for (const [name, url] of pages) {
    const intervals = await frames(url);
    console.log(`${name}: page frame time during autoplay (SwiftShader, 780x1688): median ` +
                `${median(intervals).toFixed(1)} ms, p95 ${quantile(intervals, 0.95).toFixed(1)} ms ` +
                `over ${intervals.length} frames`);
  }
})().catch((e) => { console.error(e); process.exit(1); });
