// The page as a phone meets it, in Debian's Chromium driven by playwright-core:
//   node page.test.js URL
// Prints one line per check; exits 1 when any fails.
"use strict";
const { chromium } = require("playwright-core");
const fs = require("fs");
const os = require("os");
const path = require("path");

const base = process.argv[2];
const flags = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
const State = { Ready: 0, Playing: 1, Throw: 2, Throwing: 3, Finish: 4, Completed: 5 };
let failures = 0;

function check(ok, what, detail) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${ok || detail === undefined ? "" : ": " + detail}`);
  if (!ok) failures++;
  return ok;
}

async function phone(viewport, scale, extraFlags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "scooptoss-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true, args: flags.concat(extraFlags), viewport, deviceScaleFactor: scale,
    isMobile: true, hasTouch: true,
  });
  // Count vibrations: the page's own call goes through.
  await context.addInitScript(() => {
    window.vibrations = [];
    if (navigator.vibrate) {
      const original = navigator.vibrate.bind(navigator);
      navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return original(pattern); };
    }
  });
  const page = context.pages()[0] || await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  const close = async () => { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); };
  return { context, page, cdp, close };
}

const { spawn, spawnSync } = require("child_process");

// The page's recording replayed natively, headless, from an empty store: it must end where the
// page stood when the recording was taken.
function replaysNatively(name, recording) {
  const native = process.env.SCOOPTOSS_NATIVE;
  if (!native) {
    console.log(`skip ${name}: the page's recording replays natively (no native build given)`);
    return;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "scooptoss-replay-"));
  try {
    fs.writeFileSync(path.join(dir, "input.txt"), recording.script);
    const run = spawnSync(native, ["--headless", "--log", "--replay", path.join(dir, "input.txt"),
      "--prefs", path.join(dir, "store.db")], { encoding: "utf8", timeout: 300000 });
    const end = /run: (\d+) frames, state (\d+), level (\d+), money (\d+)/.exec(run.stderr || "");
    const s = recording.status;
    check(run.status === 0 && end && +end[2] === s.state && +end[3] === s.level && +end[4] === s.money,
      `${name}: the page's recording replays natively to the same end`,
      `${end ? end[0] : (run.stderr || "").slice(-300)} against ${JSON.stringify(s)}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function started(page, query = "", at = base) {
  await page.goto(at + query);
  await page.waitForFunction(() => window.scooptoss && window.scooptoss.firstFrameMs, null,
    { timeout: 60000 });
}

const status = (page) => page.evaluate(() => window.scooptoss.status());

async function until(page, test, what, seconds = 90) {
  const end = Date.now() + seconds * 1000;
  let s;
  while (Date.now() < end) {
    s = await status(page);
    if (s && test(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(s)}`);
}

// The page's pixels, counted in the page itself from a screenshot.
async function distinctColours(page) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width; canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length && seen.size < 100; i += 4 * 97)
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png);
}

function touch(cdp, type, points) {
  return cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id: 0, radiusX: 2, radiusY: 2, force: 1 })),
  });
}

async function tapAt(page, cdp, x, y) {
  await touch(cdp, "touchStart", [[x, y]]);
  await page.waitForTimeout(80);
  await touch(cdp, "touchEnd", []);
}

// The page's first start waits behind "Tap to play" for a finished tap, so sound may start.
async function tapToPlay(page, cdp, viewport) {
  const held = await until(page, (s) => s.held, "the tap-to-play screen", 10);
  await tapAt(page, cdp, viewport.width / 2, viewport.height * 0.6);
  return until(page, (s) => !s.held, "the game to go on after the tap", 10).then(() => held);
}

// A whole level by finger: tap, drag to the side, hold to the end, lift to throw, press Next.
// Offline: after one visit online, the network goes, and the level and the reload still play.
async function playLevelOne(viewport, scale, offline = false) {
  const { context, page, cdp, close } = await phone(viewport, scale);
  const name = `${viewport.width}x${viewport.height}@${scale}${offline ? " offline" : ""}`;
  try {
    if (offline) {
      await started(page);
      await keptOffline(page);
      await context.setOffline(true);
    }
    await started(page, "?record=1");
    check(await distinctColours(page) > 8, `${name}: a frame is drawn`);
    // The recording's button sits between the level pill and the money counter (40 + 330 and
    // 340 + 40 units of the 1080 across, from either side), over neither.
    const save = await page.evaluate(() => {
      const r = document.getElementById("save").getBoundingClientRect();
      return [r.left, r.right, r.width];
    });
    const unit = viewport.width / 1080;
    check(save[2] > 0 && save[0] >= 370 * unit && save[1] <= viewport.width - 380 * unit,
      `${name}: "Save input" covers neither the level nor the money`, JSON.stringify(save));
    const contexts = await page.evaluate(() => window.scooptoss.audio());
    check(contexts.length === 0, `${name}: no audio context before the first gesture`,
      JSON.stringify(contexts));
    const before = await status(page);
    check(before.state === State.Ready && before.level === 1 && before.held,
      `${name}: level 1 waits for a tap to play`, JSON.stringify(before));
    const cx = viewport.width / 2, cy = viewport.height * 0.6;
    // The first gesture a press held a while: nothing starts until the finger lifts.
    await touch(cdp, "touchStart", [[cx, cy]]);
    await page.waitForTimeout(700);
    const pressed = await status(page);
    check(pressed.held && pressed.state === State.Ready,
      `${name}: a held first press waits for the lift`, JSON.stringify(pressed));
    await touch(cdp, "touchEnd", []);
    await until(page, (s) => !s.held, "the lift to let the game go", 10);
    await touch(cdp, "touchStart", [[cx, cy]]);
    await until(page, (s) => s.state === State.Playing, "the run to start", 10);
    check(true, `${name}: a tap starts the run`);
    check((await page.evaluate(() => window.scooptoss.audio())).includes("running"),
      `${name}: the AudioContext is running as the first run starts`,
      JSON.stringify(await page.evaluate(() => window.scooptoss.audio())));
    for (let i = 1; i <= 10; i++) {
      await touch(cdp, "touchMove", [[cx + i * 8, cy]]);
      await page.waitForTimeout(50);
    }
    const steered = await until(page, (s) => s.steer > 0.3, "the ball to move right", 5)
      .catch((e) => ({ steer: 0, error: e.message }));
    check(steered.steer > 0.3, `${name}: a drag moves the ball to the side`, JSON.stringify(steered));
    for (let i = 9; i >= 0; i--) {
      await touch(cdp, "touchMove", [[cx + i * 8, cy]]);
      await page.waitForTimeout(30);
    }
    await until(page, (s) => s.state === State.Throw, "the end of the track", 120);
    await page.waitForTimeout(300);
    await touch(cdp, "touchEnd", []);
    await until(page, (s) => s.state >= State.Throwing, "the throw", 10);
    check(true, `${name}: lifting the finger at the end throws`);
    const victory = await until(page, (s) => s.next !== null, "the Next button", 60);
    await tapAt(page, cdp, victory.next[0], victory.next[1]);
    const second = await until(page, (s) => s.level === 2 && s.state === State.Ready,
      "level 2", 30);
    check(true, `${name}: Next loads level 2`);
    check(second.money > 0, `${name}: the reward is credited`, JSON.stringify(second));
    replaysNatively(name, await page.evaluate(() => ({
      script: window.scooptoss.recorded(), status: window.scooptoss.status() })));
    const vibrations = await page.evaluate(() => window.vibrations.length);
    check(vibrations > 0, `${name}: navigator.vibrate is called after a gesture`, vibrations);
    await started(page); // a reload, without the recording
    const reloaded = await status(page);
    check(reloaded.level === 2 && reloaded.money === second.money,
      `${name}: a reload shows level 2 with the money kept`,
      `${JSON.stringify(reloaded)} after ${JSON.stringify(second)}`);
    check(page.errors.length === 0, `${name}: no page errors`, page.errors.join("; "));
  } finally {
    await close();
  }
}

async function startsAndSteers(viewport, scale) {
  const { page, cdp, close } = await phone(viewport, scale);
  const name = `${viewport.width}x${viewport.height}@${scale}`;
  try {
    await started(page);
    check(await distinctColours(page) > 8, `${name}: a frame is drawn`);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === viewport.width * Math.min(scale, 2) && size[1] === viewport.height * Math.min(scale, 2),
      `${name}: the canvas has the screen's pixels`, JSON.stringify(size));
    const cx = viewport.width / 2, cy = viewport.height * 0.6;
    await tapToPlay(page, cdp, viewport);
    await touch(cdp, "touchStart", [[cx, cy]]);
    await until(page, (s) => s.state === State.Playing, "the run to start", 10);
    for (let i = 1; i <= 10; i++) {
      await touch(cdp, "touchMove", [[cx - i * 10, cy]]);
      await page.waitForTimeout(50);
    }
    const steered = await until(page, (s) => s.steer < -0.3, "the ball to move left", 5)
      .catch((e) => ({ steer: 0, error: e.message }));
    check(steered.steer < -0.3, `${name}: a drag moves the ball to the side`, JSON.stringify(steered));
    await touch(cdp, "touchEnd", []);
  } finally {
    await close();
  }
}

// Damaged storage and nonsense options still start, and nothing stored is lost.
async function badInputStarts() {
  const { page, close } = await phone({ width: 390, height: 844 }, 3);
  try {
    await page.goto(base);
    await page.evaluate(() => localStorage.setItem("scooptoss.prefs", "{ not json"));
    await started(page, "?levels=abc&seed=-1&autoplay=maybe&%zz");
    const kept = await page.evaluate(() => localStorage.getItem("scooptoss.prefs.damaged-1"));
    check(kept === "{ not json", "a damaged store is kept aside and the page starts", kept);
    check((await status(page)).level === 1, "nonsense in the query string still starts");
  } finally {
    await close();
  }
}

// A page whose quota other keys have filled still plays the stored progress, in memory, and
// says on screen that nothing will be kept; so does a page whose storage is blocked.
async function storageThatKeepsNothing() {
  const full = await phone({ width: 390, height: 844 }, 3);
  try {
    await started(full.page);
    const filled = await full.page.evaluate(() => {
      localStorage.setItem("scooptoss.prefs", JSON.stringify({ LevelNum: { i: 3 }, TotalMoney: { i: 70 } }));
      let size = 1 << 20, n = 0;
      for (; size > 0; size >>= 1) {
        const block = "x".repeat(size);
        try { for (;;) localStorage.setItem("filler-" + n++, block); } catch (e) { /* next smaller */ }
      }
      try { localStorage.setItem("scooptoss.probe", "1"); return false; } catch (e) { return true; }
    });
    check(filled, "the quota is filled by other keys");
    await started(full.page);
    const s = await status(full.page);
    check(s.level === 3 && s.money === 70 && s.notice === "browser storage is full",
      "with a full quota the stored progress plays on and the notice says why", JSON.stringify(s));
  } finally {
    await full.close();
  }
  const blocked = await phone({ width: 390, height: 844 }, 3);
  try {
    await blocked.context.addInitScript(() => {
      Object.defineProperty(window, "localStorage", {
        get() { throw new DOMException("blocked by the test", "SecurityError"); } });
    });
    await started(blocked.page);
    const s = await status(blocked.page);
    check(s.level === 1 && s.notice === "browser storage is blocked",
      "blocked storage shows the notice", JSON.stringify(s));
  } finally {
    await blocked.close();
  }
}

// Two tabs on one store: the second says the game is open elsewhere and saves nothing; "Play
// here" takes it over from storage, and the first tab stops saving and says so in turn.
async function twoTabs() {
  const { context, page, close } = await phone({ width: 390, height: 844 }, 3);
  try {
    await started(page);
    const second = await context.newPage();
    await second.goto(base);
    await second.waitForSelector("#elsewhere", { state: "visible", timeout: 60000 });
    check(/open in another tab/.test(await second.textContent("#elsewhere")),
      "a second tab says the game is open in another tab");
    check(await second.evaluate(() => window.scooptoss.firstFrameMs === null),
      "the second tab does not start the game");
    await page.evaluate(() => localStorage.setItem("scooptoss.prefs",
      JSON.stringify({ LevelNum: { i: 4 } })));
    await second.click("#takeover");
    await second.waitForFunction(() => window.scooptoss && window.scooptoss.firstFrameMs, null,
      { timeout: 60000 });
    check((await status(second)).level === 4, "Play here takes the game over from storage",
      JSON.stringify(await status(second)));
    await page.waitForSelector("#elsewhere", { state: "visible", timeout: 10000 });
    check(await page.evaluate(() => Module.storeHandedOver === true),
      "the tab it was taken from stops saving and says so");
  } finally {
    await close();
  }
}

// A notch or status bar over the page's top (viewport-fit=cover): the game starts below it.
async function belowTheNotch() {
  const { page, cdp, close } = await phone({ width: 390, height: 844 }, 3);
  try {
    const emulated = await cdp.send("Emulation.setSafeAreaInsetsOverride",
      { insets: { top: 47, bottom: 34 } }).then(() => true, () => false);
    if (!emulated) {
      console.log("skip below the notch: this Chromium cannot emulate safe-area insets");
      return;
    }
    await started(page);
    const box = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return [r.top, r.bottom, Module.canvas.height];
    });
    check(box[0] === 47 && box[1] === 844 && box[2] === (844 - 47) * 2,
      "390x844 with a notch: the canvas starts below it and fills the rest", JSON.stringify(box));
  } finally {
    await close();
  }
}

// A browser without one of the two names the one it lacks, and only that one.
async function withoutWhatItNeeds() {
  const cases = [
    { lacks: "WebGL2", flags: ["--disable-webgl2"], not: /WebAssembly/ },
    { lacks: "WebAssembly", flags: [], not: /WebGL2/, hide: "WebAssembly" },
  ];
  for (const c of cases) {
    const { context, page, close } = await phone({ width: 390, height: 844 }, 3, c.flags);
    try {
      if (c.hide) await context.addInitScript((name) => { delete window[name]; }, c.hide);
      await page.goto(base);
      await page.waitForSelector("#error", { state: "visible", timeout: 20000 });
      const text = await page.textContent("#message");
      check(text.includes(c.lacks) && !c.not.test(text), `without ${c.lacks} the page says so`, text);
    } finally {
      await close();
    }
  }
}

// The manifest is one a phone installs from, and each icon it names loads at its size.
async function installable() {
  const { page, cdp, close } = await phone({ width: 390, height: 844 }, 3);
  try {
    await started(page);
    const manifest = await cdp.send("Page.getAppManifest");
    check(manifest.errors.length === 0, "the manifest parses without errors",
      JSON.stringify(manifest.errors));
    const m = JSON.parse(manifest.data);
    check(m.display === "fullscreen" && m.orientation === "portrait" && m.short_name && m.name &&
      m.theme_color && m.background_color, "the manifest: names, full screen, portrait, colours",
      manifest.data);
    const icons = m.icons.concat([{ src: "apple-touch-icon.png", sizes: "180x180" }]);
    check(m.icons.some((i) => i.purpose === "maskable") && ["192x192", "512x512"].every(
      (size) => m.icons.some((i) => i.sizes === size && i.type === "image/png")),
    "the manifest names PNG icons of 192 and 512 and a maskable one", JSON.stringify(m.icons));
    for (const icon of icons) {
      const side = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src).catch((e) => e.message);
      check(icon.sizes === "any" || side === icon.sizes, `the icon ${icon.src} loads at ${icon.sizes}`, side);
    }
  } finally {
    await close();
  }
}

// A build's files all kept by the service worker that now serves (its cache named for the
// build), by default the running page's build.
async function keptOffline(page, build) {
  const kept = () => page.evaluate(async (build) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.installing || registration.waiting) return false;
    const name = "scooptoss-" + (build || window.scooptoss.build);
    return await caches.has(name) && (await (await caches.open(name)).keys()).length >= 10;
  }, build);
  for (const end = Date.now() + 60000; !await kept(); await page.waitForTimeout(250))
    if (Date.now() > end) throw new Error(`the service worker did not keep build ${build || "of the page"}`);
}

// A new build served is taken on the next launch, never mixed with the one running. The page
// is served from a copy here, which then becomes a "new build" (another build name).
async function takesANewBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "scooptoss-build-"));
  fs.cpSync(process.env.SCOOPTOSS_WEB, dir, { recursive: true });
  const server = spawn("python3", [process.env.SCOOPTOSS_SERVE, dir, "127.0.0.1", "0"]);
  const { page, close } = await phone({ width: 390, height: 844 }, 3);
  try {
    const at = await new Promise((done, fail) => {
      server.stdout.on("data", (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) done(m[0]); });
      server.on("exit", () => fail(new Error("the copy's server did not start")));
    });
    await started(page, "", at);
    const first = await page.evaluate(() => window.scooptoss.build);
    await keptOffline(page);
    const next = "0123456789ab";
    for (const f of ["index.html", "sw.js"]) {
      const file = path.join(dir, f);
      fs.writeFileSync(file, fs.readFileSync(file, "utf8").split(first).join(next));
      for (const packed of [".br", ".gz"]) fs.rmSync(file + packed, { force: true });
    }
    await started(page, "", at);
    const during = await page.evaluate(() => window.scooptoss.build);
    check(during === first, "a new build does not replace the one starting", during);
    await keptOffline(page, next);
    await started(page, "", at);
    const after = await page.evaluate(() => window.scooptoss.build);
    check(after === next, "a new build starts on the next launch", `${after} after ${first}`);
    await tapToPlay(page, await page.context().newCDPSession(page), { width: 390, height: 844 });
    check(page.errors.length === 0, "the new build plays without page errors", page.errors.join("; "));
  } finally {
    await close();
    server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// From the page's start to the first frame, at 4x CPU, no main-thread task is long enough to
// freeze the loading bar (150 ms); the bar moves through the game's start-up steps. The task
// that draws the first frame is told apart: without a GPU, Chromium's compositor reads the
// canvas back and waits there for the software rasteriser's whole first frame (a phone's
// compositor reads nothing back); the bench reports it. The best of three starts counts: on a
// busy machine of few cores one start's task may wait on the others, a long step is long in all.
async function startsWithoutLongTasks() {
  const starts = [];
  for (let attempt = 0; attempt < 3; attempt++) {
    const start = await startUnderThrottle();
    starts.push(start);
    if (Math.max(...start.before) <= 150) break;
  }
  const best = starts.reduce((a, b) => (Math.max(...b.before) < Math.max(...a.before) ? b : a));
  check(best.before.length > 0 && Math.max(...best.before) <= 150,
    "4x CPU: no task over 150 ms before the first frame is drawn",
    JSON.stringify(starts.map((s) => s.before)));
  console.log(`info 4x CPU: the task drawing the first frame: ${best.own[0] || "under 50"} ms`);
  const starting = best.widths.filter((w) => w > 80 && w < 100);
  check(new Set(starting).size >= 4, "the loading bar moves through the game's start-up",
    JSON.stringify(best.widths));
}

// One start at 4x CPU: the long tasks before the first frame is drawn and from it on, and the
// loading bar's widths.
async function startUnderThrottle() {
  const { page, cdp, close } = await phone({ width: 390, height: 844 }, 3);
  try {
    await page.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const t of list.getEntries()) window.longTasks.push([t.startTime, t.duration]);
      }).observe({ type: "longtask", buffered: true });
      window.barWidths = [];
      new MutationObserver(() => {
        const fill = document.getElementById("fill");
        if (fill) window.barWidths.push(parseFloat(fill.style.width) || 0);
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"] });
    });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await started(page);
    await page.waitForTimeout(200); // the observer hears of the last task
    const [drawing, tasks, widths] = await page.evaluate(() => [
      performance.getEntriesByName("scooptoss start 80%")[0].startTime, window.longTasks,
      window.barWidths]);
    const length = ([, duration]) => Math.round(duration);
    return { before: tasks.filter(([at]) => at < drawing).map(length),
             own: tasks.filter(([at]) => at >= drawing).map(length), widths };
  } finally {
    await close();
  }
}

// Hidden, the game's clock and sound stop; back, it says "Tap to continue" and goes on on a tap.
// Headless Chromium hides no page (neither a tab in front, a minimised window nor a frozen
// lifecycle state changes its visibility), so the page is told it is hidden as a browser would.
async function pausesWhenHidden() {
  const viewport = { width: 390, height: 844 };
  const { page, cdp, close } = await phone(viewport, 3);
  const visibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => h ? "hidden" : "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  try {
    await started(page);
    await tapToPlay(page, cdp, viewport);
    await touch(cdp, "touchStart", [[195, 500]]);
    await until(page, (s) => s.state === State.Playing, "the run to start", 10);
    await visibility(true);
    const hidden = await until(page, (s) => s.held, "the game to hold", 5);
    await page.waitForTimeout(600);
    const later = await status(page);
    const audio = await page.evaluate(() => window.scooptoss.audio());
    check(later.frame === hidden.frame && later.state === State.Playing,
      "hidden: the game's clock stands still", `${hidden.frame} then ${later.frame}`);
    check(audio.length > 0 && audio.every((a) => a === "suspended"), "hidden: sound is suspended",
      JSON.stringify(audio));
    await touch(cdp, "touchEnd", []);
    await visibility(false);
    await page.waitForTimeout(300);
    check((await status(page)).held, "back: the game waits for a tap to continue");
    await tapAt(page, cdp, 195, 500);
    const resumed = await until(page, (s) => !s.held && s.frame > later.frame + 10, "the game to go on", 10);
    check(resumed.state === State.Playing, "a tap goes on with the run", JSON.stringify(resumed));
    check((await page.evaluate(() => window.scooptoss.audio())).includes("running"),
      "the tap brings the sound back");
  } finally {
    await close();
  }
}

// A phone held sideways shows the turn screen over the held game.
async function sidewaysPhone() {
  const { page, close } = await phone({ width: 844, height: 390 }, 3);
  try {
    await started(page);
    const shown = await page.isVisible("#turn");
    check(shown, "a phone held sideways shows the turn screen");
    check((await until(page, (s) => s.held, "the game to hold", 5)).held, "sideways the game holds");
  } finally {
    await close();
  }
}

// The same 50 CSS px drag steers alike at every pixel density.
async function steersAlikeAtEveryDensity() {
  const viewport = { width: 390, height: 844 };
  const moved = [];
  for (const scale of [1, 2, 3]) {
    const { page, cdp, close } = await phone(viewport, scale);
    try {
      await started(page);
      await tapToPlay(page, cdp, viewport);
      const cx = 150, cy = 500;
      await touch(cdp, "touchStart", [[cx, cy]]);
      await until(page, (s) => s.state === State.Playing, "the run to start", 10);
      for (let i = 1; i <= 5; i++) {
        await touch(cdp, "touchMove", [[cx + i * 10, cy]]);
        await page.waitForTimeout(40);
      }
      await page.waitForTimeout(1000); // held still: the smoothed movement plays out
      moved.push((await status(page)).steer);
      await touch(cdp, "touchEnd", []);
    } finally {
      await close();
    }
  }
  // 50 of 390 px is 69 px of a 540-wide screen: 0.63 at 110 a unit. The smoothing is per
  // frame, so a busy machine's uneven frames move it up to a fifth either way; counting
  // device pixels would be off by two or three times.
  check(moved.every((m) => Math.abs(m - 0.63) < 0.15),
    "a 50 CSS px drag steers alike at pixel ratios 1, 2 and 3", JSON.stringify(moved));
}

(async () => {
  const steps = [
    function playLevelOnPhone() { return playLevelOne({ width: 390, height: 844 }, 3); },
    function playLevelOffline() { return playLevelOne({ width: 390, height: 844 }, 3, true); },
    function startsAndSteersOnTablet() { return startsAndSteers({ width: 720, height: 1280 }, 1); },
    badInputStarts,
    storageThatKeepsNothing,
    twoTabs,
    belowTheNotch,
    withoutWhatItNeeds,
    installable,
    startsWithoutLongTasks,
    takesANewBuild,
    pausesWhenHidden,
    sidewaysPhone,
    steersAlikeAtEveryDensity,
  ];
  // ONLY=name,name runs just those steps (while working on them).
  const only = process.env.ONLY ? process.env.ONLY.split(",") : null;
  for (const step of steps) {
    if (only && !only.includes(step.name)) continue;
    try {
      await step();
    } catch (e) {
      check(false, "browser test step", e.stack || e.message);
    }
  }
  console.log(failures ? `browser test: ${failures} failed` : "browser test: all passed");
  process.exit(failures ? 1 : 0);
})();
