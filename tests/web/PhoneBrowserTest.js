// The web build in a real browser with a phone's screen and touch only: welcome ->
// map -> dialog -> level 1, a swipe that swaps, progress kept over a reload, and a
// start with the network off from the service worker's cache. Any error in the page's
// console fails it. Prints what it measured as JSON.
//   node PhoneBrowserTest.js SITE_FOLDER [--chromium PATH]
//        [--screenshots DIR] [--measure FILE]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { Cdp } = require('./Cdp');
const { serve } = require('../../platform/web/serve');

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true };
const STEP_TIMEOUT_MS = 20000;

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args.splice(i, 2)[1] : fallback;
};
const chromium = option('--chromium', '/usr/bin/chromium');
const screenshots = option('--screenshots', '');
const measureFile = option('--measure', '');
const site = args[0];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(message) { throw new Error(message); }

class Phone {
  constructor(cdp, session) {
    this.cdp = cdp;
    this.session = session;
    this.errors = [];
    this.requests = new Map();
  }

  send(method, params) { return this.cdp.send(method, params, this.session); }

  async setUp() {
    this.cdp.on('Runtime.consoleAPICalled', this.session, (p) => {
      if (p.type === 'error' || p.type === 'assert')
        this.errors.push(`console.${p.type}: ${p.args.map((a) => a.value ?? a.description).join(' ')}`);
    });
    this.cdp.on('Runtime.exceptionThrown', this.session, (p) => {
      const d = p.exceptionDetails;
      this.errors.push(`exception: ${(d.exception && d.exception.description) || d.text}`);
    });
    this.cdp.on('Log.entryAdded', this.session, (p) => {
      // The test's own visit to a bare file of the site asks for an icon the page never uses.
      if (p.entry.level === 'error' && !/favicon\.ico/.test(p.entry.url || '')) this.errors.push(`browser: ${p.entry.text} ${p.entry.url || ''}`);
    });
    this.cdp.on('Network.responseReceived', this.session, (p) => {
      this.requests.set(p.requestId, { url: p.response.url, fromServiceWorker: p.response.fromServiceWorker, bytes: 0 });
    });
    this.cdp.on('Network.loadingFinished', this.session, (p) => {
      const r = this.requests.get(p.requestId);
      if (r) r.bytes = p.encodedDataLength;
    });
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Page.enable');
    await this.send('Network.enable');
    await this.send('Performance.enable');
    await this.send('Emulation.setDeviceMetricsOverride', PHONE);
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) fail(`in the page: ${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  async waitFor(what, test, timeout = STEP_TIMEOUT_MS) {
    const end = Date.now() + timeout;
    let last = null;
    while (Date.now() < end) {
      last = await this.eval('window.tidewell && tidewell.ready() ? {state: tidewell.state(), ui: tidewell.ui()} : null');
      if (last && test(last.state, last.ui)) return last;
      await sleep(100);
    }
    fail(`timed out waiting for ${what}; last state: ${JSON.stringify(last && last.state).slice(0, 600)}`);
  }

  async open(url) {
    await this.send('Page.navigate', { url });
  }

  async reload() { await this.send('Page.reload', { ignoreCache: false }); }

  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await sleep(50);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async swipe(from, to) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from[0], y: from[1] }] });
    await sleep(50);
    for (let i = 1; i <= 6; i++) {
      const t = i / 6;
      const point = { x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t };
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
      await sleep(20);
    }
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async screenshot(name) {
    if (!screenshots) return;
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.mkdirSync(screenshots, { recursive: true });
    fs.writeFileSync(path.join(screenshots, name), Buffer.from(data, 'base64'));
  }

  async mainThreadMs() {
    const { metrics } = await this.send('Performance.getMetrics');
    return 1000 * metrics.find((m) => m.name === 'TaskDuration').value;
  }

  async stats() { return this.eval('tidewell.stats()'); }
}

function button(ui, name) { return ui.buttons.find((b) => b.name === name); }

function colourOf(code) {
  const parts = code.split(':');
  return parts[0] === 'NORMAL' && parts.length >= 2 ? parts[1] : null;
}

// A swap of two neighbours that lines up three of a colour, if the board has one.
function matchingSwap(board) {
  const rows = board.length;
  const cols = rows ? board[0].length : 0;
  const colour = (g, x, y) => (y >= 0 && y < rows && x >= 0 && x < cols ? colourOf(g[y][x]) : null);
  const lineAt = (g, x, y) => {
    const c = colour(g, x, y);
    if (!c) return false;
    const run = (dx, dy) => { let n = 0; for (let k = 1; colour(g, x + dx * k, y + dy * k) === c; k++) n++; return n; };
    return run(1, 0) + run(-1, 0) >= 2 || run(0, 1) + run(0, -1) >= 2;
  };
  for (let y = 0; y < rows; y++)
    for (let x = 0; x < cols; x++)
      for (const [dx, dy] of [[1, 0], [0, 1]]) {
        const nx = x + dx, ny = y + dy;
        if (!colour(board, x, y) || !colour(board, nx, ny)) continue;
        const g = board.map((r) => r.slice());
        [g[y][x], g[ny][nx]] = [g[ny][nx], g[y][x]];
        if (lineAt(g, x, y) || lineAt(g, nx, ny)) return [[x, y], [nx, ny]];
      }
  return null;
}

// Each file as a static server would send it gzipped, biggest first.
function firstVisitBytes(folder) {
  const files = [];
  const walk = (dir) => {
    for (const name of fs.readdirSync(dir)) {
      const full = path.join(dir, name);
      if (fs.statSync(full).isDirectory()) walk(full);
      else files.push({ file: path.relative(folder, full), gzip: zlib.gzipSync(fs.readFileSync(full), { level: 9 }).length });
    }
  };
  walk(folder);
  files.sort((a, b) => b.gzip - a.gzip);
  const total = files.reduce((s, f) => s + f.gzip, 0);
  for (const f of files) f.share = Math.round((1000 * f.gzip) / total) / 10;
  return { totalGzip: total, files };
}

async function run() {
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) fail(`usage: PhoneBrowserTest.js SITE_FOLDER (no index.html in ${site})`);
  // A copy, so that the test can make a new version of it.
  const served = fs.mkdtempSync(path.join(require('os').tmpdir(), 'tidewell-site-'));
  fs.cpSync(site, served, { recursive: true });
  const server = await serve(served, 0, '127.0.0.1');
  const address = `http://127.0.0.1:${server.address().port}/index.html?test=1&seed=7`;
  const cdp = await Cdp.launch(chromium);
  const measured = {};
  try {
    const phone = new Phone(cdp, await cdp.openPage());
    await phone.setUp();

    // First visit: welcome screen.
    await phone.open(address);
    let { ui } = await phone.waitFor('the welcome screen', (s, u) => s.scene === 'WelcomeScreen' && button(u, 'PlayButton'));
    await phone.waitFor('the first complete frame', () => true);
    const first = await phone.stats();
    measured.firstFrameMs = Math.round(first.firstFrameMs);
    measured.pageRequests = [...phone.requests.values()].map((r) => ({ url: r.url.replace(/^https?:\/\/[^/]+/, ''), bytes: r.bytes }));
    measured.pageBytes = measured.pageRequests.reduce((s, r) => s + r.bytes, 0);
    await sleep(1500);
    await phone.screenshot('web-welcome.png');

    // Share and Rate reach the browser: the share sheet (stood in for here: a desktop
    // Chromium has none) and a new tab (not opened: the store is not for a test to visit).
    await phone.eval(`window.opened = []; window.open = (url, target) => { opened.push([url, target]); return {}; };
      window.shared = []; navigator.share = (data) => { shared.push(data); return Promise.resolve(); }; true`);
    for (const name of ['ShareButton', 'RateButton']) {
      const b = button(ui, name);
      if (!b) fail(`no ${name} on the welcome screen`);
      await phone.tap(b.x, b.y);
      await sleep(300);
    }
    const services = await phone.eval('({ opened: window.opened, shared: window.shared })');
    if (services.shared.length !== 1 || !services.shared[0].text) fail(`Share gave ${JSON.stringify(services.shared)}`);
    if (services.opened.length !== 1 || !/^https?:\/\//.test(services.opened[0][0]) || services.opened[0][1] !== '_blank')
      fail(`Rate opened ${JSON.stringify(services.opened)}, not one address in a new tab`);

    // Welcome -> map.
    let play = button(ui, 'PlayButton');
    await phone.tap(play.x, play.y);
    ({ ui } = await phone.waitFor('the level map', (s, u) => s.scene === 'LevelSelectionScreen' && s.map && u.buttons.length > 0));
    await sleep(500);
    ({ ui } = await phone.waitFor('the level map at rest', (s) => s.scene === 'LevelSelectionScreen'));
    // Level 1 sits lowest on the map and is the only one open on a first run.
    const level1 = ui.buttons.reduce((a, b) => (b.y > a.y ? b : a));
    await phone.tap(level1.x, level1.y);
    ({ ui } = await phone.waitFor('the level dialog', (s, u) => s.dialog && button(u, 'PlayButton')));
    await sleep(800);
    // The back key closes the dialog; level 1 is opened again.
    await phone.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
    await phone.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
    await phone.waitFor('the dialog to close on the back key', (s) => s.scene === 'LevelSelectionScreen' && !s.dialog);
    await sleep(800);
    await phone.tap(level1.x, level1.y);
    await phone.waitFor('the level dialog again', (s, u) => s.dialog && button(u, 'PlayButton'));
    await sleep(800);
    ({ ui } = await phone.waitFor('the level dialog open', (s, u) => s.dialog && button(u, 'PlayButton')));
    play = button(ui, 'PlayButton');
    await phone.tap(play.x, play.y);
    let level = await phone.waitFor('level 1 at rest', (s, u) => s.scene === 'LevelScreen' && s.level === 1 &&
      s.board.length > 0 && s.remaining !== '' && s.settled && u.cells.length > 0);

    // A swipe that swaps two pieces into a line.
    const swap = matchingSwap(level.state.board);
    if (!swap) fail(`no matching swap on the board ${JSON.stringify(level.state.board)}`);
    const movesBefore = Number(level.state.remaining);
    const boardBefore = JSON.stringify(level.state.board);
    const cell = (c) => level.ui.cells[c[1]][c[0]];
    const busyBefore = await phone.mainThreadMs();
    const statsBefore = await phone.stats();
    await phone.swipe(cell(swap[0]), cell(swap[1]));
    const after = await phone.waitFor('the swap to settle', (s) => s.settled && Number(s.remaining) !== movesBefore);
    const statsAfter = await phone.stats();
    const busyAfter = await phone.mainThreadMs();
    if (Number(after.state.remaining) !== movesBefore - 1)
      fail(`the swap counted ${movesBefore - Number(after.state.remaining)} moves, not 1`);
    if (JSON.stringify(after.state.board) === boardBefore) fail('the board did not change after the swap');
    const cascadeFrames = statsAfter.ticks - statsBefore.ticks;
    measured.cascade = {
      frames: cascadeFrames,
      framesDrawn: statsAfter.framesDrawn - statsBefore.framesDrawn,
      screensDrawn: Math.round(100 * (statsAfter.screensDrawn - statsBefore.screensDrawn)) / 100,
      mainThreadMsPerFrame: Math.round((100 * (busyAfter - busyBefore)) / cascadeFrames) / 100,
      gameMsPerFrame: Math.round((100 * (statsAfter.busyMs - statsBefore.busyMs)) / cascadeFrames) / 100,
    };

    // An idle board: ten seconds with no input; the hint starts pulsing after four.
    const idleStart = await phone.stats();
    const idleBusyStart = await phone.mainThreadMs();
    await sleep(3000);
    const beforeHint = await phone.stats();
    const beforeHintFrames = beforeHint.ticks - idleStart.ticks;
    measured.idleBeforeHint = {
      seconds: 3,
      frames: beforeHintFrames,
      framesDrawn: beforeHint.framesDrawn - idleStart.framesDrawn,
      mainThreadMsPerFrame: Math.round((100 * ((await phone.mainThreadMs()) - idleBusyStart)) / beforeHintFrames) / 100,
    };
    // A resting board lets the page sleep: the frames left are the move's last effects.
    if (beforeHintFrames > 90) fail(`a resting board still asked for ${beforeHintFrames} animation frames in 3 s`);
    await sleep(7000);
    const idleEnd = await phone.stats();
    const idleBusy = (await phone.mainThreadMs()) - idleBusyStart;
    const idleFrames = idleEnd.ticks - idleStart.ticks;
    measured.idle = {
      seconds: 10,
      frames: idleFrames,
      framesDrawn: idleEnd.framesDrawn - idleStart.framesDrawn,
      screensDrawn: Math.round(100 * (idleEnd.screensDrawn - idleStart.screensDrawn)) / 100,
      mainThreadMsPerFrame: Math.round((100 * idleBusy) / idleFrames) / 100,
      gameMsPerFrame: Math.round((100 * (idleEnd.busyMs - idleStart.busyMs)) / idleFrames) / 100,
      cpuShare: Math.round(idleBusy / 10) / 1000,
    };
    await phone.screenshot('web-level.png');

    // Turned sideways and back: the canvas follows in device pixels, and so does the game.
    for (const [width, height] of [[PHONE.height, PHONE.width], [PHONE.width, PHONE.height]]) {
      await phone.send('Emulation.setDeviceMetricsOverride', { ...PHONE, width, height });
      const drawn = (await phone.stats()).framesDrawn;
      const want = [Math.round(width * PHONE.deviceScaleFactor), Math.round(height * PHONE.deviceScaleFactor)];
      await phone.waitFor(`a ${width} x ${height} screen`, (s, u) => JSON.stringify(u.screen) === JSON.stringify(want));
      await sleep(300);
      const turned = await phone.stats();
      if (JSON.stringify(turned.canvas) !== JSON.stringify(want) || turned.framesDrawn === drawn)
        fail(`after turning to ${width} x ${height} the canvas is ${turned.canvas}, ${turned.framesDrawn - drawn} frames drawn`);
    }

    // Level 1 played to its end with the simulator's greedy moves: won.
    let ending = null;
    for (let move = 0; move < 40 && !ending; move++) {
      const now = await phone.waitFor('the board at rest', (s) => s.settled || s.overlay);
      if (now.state.overlay) { ending = now.state.overlay; break; }
      const choice = await phone.eval('tidewell.botMove()');
      if (!choice) fail('the board takes no move');
      const at = (c) => now.ui.cells[c[1]][c[0]];
      const left = now.state.remaining;
      await phone.swipe(at(choice.from), at(choice.to));
      await phone.waitFor('the move to count', (s) => s.remaining !== left || s.overlay);
    }
    if (!ending) ({ state: { overlay: ending } } = await phone.waitFor('the end of level 1', (s) => s.overlay));
    if (ending.shown !== 'win') fail(`level 1 ended with ${JSON.stringify(ending)}`);
    // The stars come one by one, then the score: half a second each.
    await sleep(2500);
    await phone.screenshot('web-level-won.png');
    const won = await phone.waitFor('the win settled', (s) => s.overlay);

    // Progress survives a reload.
    const kept = won.state.settings;
    if (Object.keys(kept).length === 0) fail('nothing was stored while playing');
    await phone.reload();
    const reloaded = await phone.waitFor('the welcome screen after a reload', (s) => s.scene === 'WelcomeScreen');
    if (JSON.stringify(reloaded.state.settings) !== JSON.stringify(kept))
      fail(`settings after a reload ${JSON.stringify(reloaded.state.settings)} differ from ${JSON.stringify(kept)}`);

    // A damaged store: kept aside under its own name, the backup read instead. It is
    // damaged from another page of the site, since the game writes its store on leaving.
    const origin = address.replace(/\/index\.html.*$/, '');
    await phone.open(`${origin}/manifest.webmanifest`);
    await sleep(500);
    await phone.eval(`localStorage.setItem('tidewell-pop:/tidewell/settings.dat', 'TWSETTINGS 1 damaged')`);
    await phone.open(address);
    const repaired = await phone.waitFor('the welcome screen over a damaged store', (s) => s.scene === 'WelcomeScreen');
    if (Object.keys(repaired.state.settings).length === 0) fail('the backup was not read when the store was damaged');
    const aside = await phone.eval(`localStorage.getItem('tidewell-pop:/tidewell/settings.dat.corrupt-1')`);
    if (aside !== 'TWSETTINGS 1 damaged') fail(`the damaged store was not kept aside (found ${JSON.stringify(aside)})`);

    // Offline: the service worker's cache starts the game.
    await phone.eval('navigator.serviceWorker.ready.then(() => true)');
    await phone.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    phone.requests.clear();
    await phone.reload();
    await phone.waitFor('the welcome screen offline', (s, u) => s.scene === 'WelcomeScreen' && button(u, 'PlayButton'));
    await sleep(1000);
    const offline = await phone.stats();
    if (!(offline.firstFrameMs > 0)) fail('offline, the welcome screen was never drawn whole');
    const fromNetwork = [...phone.requests.values()].filter((r) => !r.fromServiceWorker);
    if (fromNetwork.length) fail(`offline, files came from elsewhere than the cache: ${fromNetwork.map((r) => r.url).join(' ')}`);
    ({ ui } = await phone.waitFor('the welcome screen offline', (s, u) => button(u, 'PlayButton')));
    play = button(ui, 'PlayButton');
    await phone.tap(play.x, play.y);
    await phone.waitFor('the level map offline', (s) => s.scene === 'LevelSelectionScreen');

    // A new version: its worker takes over and leaves only its own cache behind.
    await phone.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const worker = fs.readFileSync(path.join(served, 'sw.js'), 'utf8');
    const oldVersion = /const VERSION = '([^']+)'/.exec(worker)[1];
    fs.appendFileSync(path.join(served, 'game.js'), '// a new version\n');
    fs.writeFileSync(path.join(served, 'sw.js'), worker.replace(oldVersion, 'test-new-version'));
    await phone.reload();
    const end = Date.now() + STEP_TIMEOUT_MS;
    let caches = [];
    while (Date.now() < end) {
      caches = await phone.eval(`caches.keys()`);
      if (caches.length === 1 && caches[0] === 'tidewell-pop-test-new-version') break;
      await sleep(200);
    }
    if (caches.length !== 1 || caches[0] !== 'tidewell-pop-test-new-version')
      fail(`after a new version the caches are ${JSON.stringify(caches)}`);
    const cachedPage = await phone.eval(`caches.open('tidewell-pop-test-new-version').then((c) => c.match('game.js')).then((r) => r.text())`);
    if (!cachedPage.endsWith('// a new version\n')) fail('the new version\'s cache holds the old game.js');

    if (phone.errors.length) fail(`errors in the page's console:\n  ${phone.errors.join('\n  ')}`);
  } finally {
    await cdp.close();
    server.close();
    fs.rmSync(served, { recursive: true, force: true });
  }
  measured.firstVisit = firstVisitBytes(site);
  const report = JSON.stringify(measured, null, 2);
  if (measureFile) fs.writeFileSync(measureFile, `${report}\n`);
  console.log(report);
}

run().then(() => {
  console.log('web phone test: passed');
}, (e) => {
  console.error(`web phone test: FAILED: ${e.message}`);
  process.exit(1);
});
