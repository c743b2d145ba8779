// The browser build in Debian's headless chromium: `node tests/web/run.js build-web`.
// Each case drives the real page with real touches and reads the game's state back from it.
'use strict';
const assert = require('assert/strict');
const http = require('http');
const path = require('path');
const L = require('./lib');

const buildDir = path.resolve(process.argv[2] || path.join(L.ROOT, 'build-web'));
const only = process.env.WEB_TEST_ONLY || '';

// Saved values a reload must keep: the level reached, the coins (those still flying to the header
// are paid at the next start), and the daily reward's state.
const KEPT_KEYS = ['_levelNumber', 'CurrentDay', 'HasClaimedReward', 'LastClaimTime'];
function kept(store) {
  const out = { coins: (store._coins || 0) + (store._coinsInFlight || 0) };
  for (const k of KEPT_KEYS) if (k in store) out[k] = store[k];
  return out;
}

// Touches the pitch with upward flicks from below the ball, as a player shoots, until a goal or
// `tries` flicks.
async function shootUntilGoal(page, tries) {
  const box = await L.canvasBox(page);
  for (let i = 0; i < tries; ++i) {
    await L.swipe(page, { x: box.width / 2, y: box.height * 0.75 }, { x: box.width / 2, y: box.height * 0.35 }, 100, 5);
    const passed = await L.until(page, 'the shot to finish', async (p) => {
      const s = await L.stats(p);
      return s.levels_passed > 0 ? 'goal' : null;
    }, 3000).catch(() => null);
    if (passed) return i + 1;
  }
  return 0;
}

const cases = [
  ['the page loads without console errors and draws the first level under the main menu; ' +
   'the mouse answers on a desktop', async ({ browser, url }) => {
    const ctx = await L.newContext(browser, { viewport: { width: 1280, height: 720 }, hasTouch: false, isMobile: false });
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await L.openGame(page, url);
    await L.until(page, 'the main menu', async (p) => (await L.openPanels(p)).includes('_mainMenuPopUp'));
    // The canvas fills the window in device pixels.
    assert.deepEqual(await L.js(page, '[Module.canvas.width, Module.canvas.height]'), [1280, 720]);
    // The device checks read the browser: its user agent is the operating system.
    assert.ok(lines.some((l) => /device: Mozilla\/5\.0 .*Chrome\/[\d.]+ .*, \d+ CPUs, \d+ MB memory/.test(l)), 'the device line');
    // The first start's dialogue dims the screen; a mouse click answers it.
    const dialogue = await L.until(page, 'the consent dialogue', L.prompt, 10000);
    const box = await L.canvasBox(page);
    const choice = dialogue.buttons[1];
    await page.mouse.click(box.x + (choice.x + choice.width / 2) * box.width, box.y + (choice.y + choice.height / 2) * box.height);
    await L.until(page, 'the dialogue to close', async (p) => (await L.prompt(p)) === null, 5000);
    await page.waitForTimeout(500);
    const shot = await L.pixels(page);
    // A drawn pitch, sky and menu: many colours, and the green of the grass at the bottom edge.
    const colours = new Set();
    let green = 0;
    for (let i = 0; i < shot.data.length; i += 4 * 7) {
      const r = shot.data[i], g = shot.data[i + 1], b = shot.data[i + 2];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      if (g > 120 && g > r + 30 && g > b + 30) ++green;
    }
    assert.ok(colours.size > 200, `only ${colours.size} colours on the page: nothing drawn`);
    assert.ok(green > 300, `no grass on the page (${green} green samples)`);
    assert.deepEqual(page.problems, []);
    await ctx.close();
  }],

  ['the main menu Play works by touch, and the first touch starts the sound', async ({ browser, url }) => {
    const ctx = await L.newContext(browser);
    const page = await ctx.newPage();
    await L.openGame(page, url);
    await L.until(page, 'the main menu', async (p) => (await L.openPanels(p)).includes('_mainMenuPopUp'));
    const audio = () => L.js(page, 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
    assert.equal(await audio(), 'suspended', 'sound may only start once the player touches the page');
    await L.answerConsent(page);
    await L.tapElement(page, '_mainMenuPopUp', 'PlayButton');
    await L.until(page, 'the main menu to close', async (p) => !(await L.openPanels(p)).includes('_mainMenuPopUp'), 5000);
    await L.until(page, 'the audio context to run', async () => (await audio()) === 'running', 5000);
    assert.equal((await L.store(page)).firebase_Play_Classic_Clicked, 1);
    assert.deepEqual(page.problems, []);
    await ctx.close();
  }],

  ['a touch swipe scores on the first level', async ({ browser, url }) => {
    const ctx = await L.newContext(browser);
    const page = await ctx.newPage();
    await L.openGame(page, url);
    await L.answerConsent(page);
    await L.tapElement(page, '_mainMenuPopUp', 'PlayButton');
    await L.until(page, 'play to start', async (p) => (await L.openPanels(p)).length === 0, 5000);
    await page.waitForTimeout(1000);
    const flicks = await shootUntilGoal(page, 6);
    assert.ok(flicks > 0, 'six upward flicks did not score');
    const s = await L.store(page);
    assert.equal(s._goalDetailsProgress, 1, 'the goal counts for the goals achievement');
    assert.deepEqual(page.problems, []);
    await ctx.close();
  }],

  ['autoplay passes three levels; reloads keep the level, coins and daily reward; a page whose storage ' +
   'fails plays in memory with a notice and leaves the saved progress alone', async ({ browser, url }) => {
    const ctx = await L.newContext(browser);
    const page = await ctx.newPage();
    const now = '&now=2026-12-25T08:00:00Z';
    await L.openGame(page, url, '?autoplay=1' + now);
    assert.equal(await L.js(page, 'getComputedStyle(document.getElementById("notice")).display !== "none"'), false, 'no storage notice while IndexedDB works');
    await L.until(page, 'three levels passed', async (p) => (await L.store(p))._levelNumber >= 3, 240000, 500);
    await L.saved(page);
    const first = kept(await L.store(page));
    assert.ok(first._levelNumber >= 3, `stored level ${first._levelNumber} after three passes`);
    assert.ok(first.coins > 0, 'the levels paid coins');
    assert.deepEqual(page.problems, []);

    // The second start comes back to the same level and coins, and offers the daily reward, which
    // the bot claims before it plays on.
    await L.openGame(page, url, '?autoplay=1' + now);
    const back = kept(await L.store(page));
    assert.equal(back._levelNumber, first._levelNumber);
    assert.equal(back.coins, first.coins);
    await L.until(page, 'the daily reward claimed and a level passed', async (p) =>
      (await L.store(p)).HasClaimedReward === 1 && (await L.stats(p)).levels_passed >= 1, 120000, 500);
    await L.saved(page);
    const second = kept(await L.store(page));
    assert.equal(second.HasClaimedReward, 1);
    assert.ok(second.LastClaimTime, 'the claim time is stored');

    // A third start without the bot: everything as it was left.
    await L.openGame(page, url, '?' + now.slice(1));
    assert.deepEqual(kept(await L.store(page)), second);
    assert.deepEqual(page.problems, []);
    await page.close();

    // The same browser profile, but IndexedDB refuses to open (as with blocked storage): play goes
    // on in memory from a fresh start, with one notice.
    const blocked = await ctx.newPage();
    await blocked.addInitScript(() => {
      const refuse = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
      Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => ({ open: refuse, deleteDatabase: refuse }) });
    });
    await L.openGame(blocked, url, '?autoplay=1' + now);
    await L.until(blocked, 'the storage notice', (p) => L.js(p, 'getComputedStyle(document.getElementById("notice")).display !== "none"'), 5000);
    assert.match(await L.js(blocked, 'document.getElementById("notice-text").textContent'), /cannot be saved/);
    assert.equal((await L.store(blocked))._levelNumber || 0, 0, 'a fresh start in memory');
    // The pass moves the level on in the store in memory.
    await L.until(blocked, 'a level passed in memory', async (p) => (await L.store(p))._levelNumber >= 1, 120000, 500);
    assert.equal(await L.js(blocked, 'document.querySelectorAll("#notice").length'), 1, 'one notice');
    await blocked.close();

    // Nothing of the in-memory run reached the saved progress.
    const again = await ctx.newPage();
    await L.openGame(again, url, '?' + now.slice(1));
    assert.deepEqual(kept(await L.store(again)), second);
    assert.deepEqual(again.problems, []);
    await ctx.close();
  }],

  ['analytics upload and remote configuration go over the browser\'s fetch to another origin, ' +
   'a refused upload is retried, a crash is reported at the next start', async ({ browser, url }) => {
    // The host's services on another port: a cross-origin endpoint that allows the page by CORS,
    // and is down for the first upload.
    const batches = [];
    let posts = 0;
    let configAsked = 0;
    const services = http.createServer((req, res) => {
      res.setHeader('Access-Control-Allow-Origin', url.replace(/\/$/, ''));
      res.setHeader('Access-Control-Allow-Headers', 'Content-Type');
      res.setHeader('Access-Control-Allow-Methods', 'GET, POST');
      if (req.method === 'OPTIONS') return res.end();
      let body = '';
      req.on('data', (d) => { body += d; });
      req.on('end', () => {
        if (req.method === 'POST' && req.url === '/events') {
          if (++posts === 1) {
            res.statusCode = 503;
            return res.end();
          }
          batches.push(JSON.parse(body));
          res.end('{}');
        } else if (req.method === 'GET' && req.url === '/config.json') {
          ++configAsked;
          res.setHeader('Content-Type', 'application/json');
          res.end(JSON.stringify({ LowEndDevices: { Devices: ['Web Test Phone'] } }));
        } else {
          res.statusCode = 404;
          res.end();
        }
      });
    });
    await new Promise((r) => services.listen(0, '127.0.0.1', r));
    const base = `http://127.0.0.1:${services.address().port}`;
    const ctx = await L.newContext(browser);
    await ctx.addInitScript((b) => { window.kaConfig = { analyticsEndpoint: b + '/events', remoteConfig: b + '/config.json' }; }, base);
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await L.openGame(page, url, '?autoplay=1');
    await L.until(page, 'an uploaded batch', async () => batches.length > 0, 60000, 200);
    const events = batches.flat();
    assert.ok(events.every((e) => e.name && e.install_id && e.time_ms > 0), 'every event names itself and its install');
    const seqs = events.map((e) => e.seq);
    assert.deepEqual(seqs, [...new Set(seqs)].sort((a, b) => a - b), 'each event once, in order');
    await L.until(page, 'the remote configuration applied',
                  async () => lines.some((l) => /^remote config: \d+ bytes from .*config\.json/.test(l)), 30000, 200);
    assert.equal(configAsked, 1, 'asked once a run');
    assert.equal(seqs[0], 1, 'the refused batch came again');
    // The refusal is the run's one error line (beside the browser's own note of the 503); the
    // console saw nothing else go wrong.
    const others = page.problems.filter((p) => !/status of 503/.test(p));
    assert.equal(others.length, 1, others.join('\n'));
    assert.match(others[0], /analytics: upload to .*\/events failed \(HTTP 503\); retrying in/);

    // A trap in the game's code reaches the page's error handler: the report is written to the
    // data folder and saved, and the next start sends it as an event.
    await L.js(page, `window.dispatchEvent(new ErrorEvent('error', { message: 'RuntimeError: unreachable',
      error: new WebAssembly.RuntimeError('unreachable') }))`);
    await L.until(page, 'the report saved', () => L.js(page, '!Module.kaStorage.syncing && !Module.kaStorage.again'), 5000, 50);
    await L.saved(page);
    batches.length = 0;
    await L.openGame(page, url, '?autoplay=1');
    const crash = await L.until(page, 'the crash report sent',
                                async () => batches.flat().find((e) => e.name === 'crash_report'), 60000, 200);
    assert.match(crash.parameters.signal, /RuntimeError: unreachable/);
    assert.ok(crash.parameters.version, 'the build that crashed');
    await ctx.close();
    services.close();
  }],
];

(async () => {
  const server = await L.serve(buildDir);
  const browser = await L.launch();
  let failed = 0, ran = 0;
  const started = Date.now();
  for (const [name, run] of cases) {
    if (only && !name.includes(only)) continue;
    const t0 = Date.now();
    ++ran;
    try {
      await run({ browser, url: server.url });
      console.log(`ok    ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL  ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)\n      ${String(e.stack || e).split('\n').join('\n      ')}`);
    }
  }
  await browser.close();
  server.stop();
  console.log(`${failed ? 'FAILED' : 'passed'}: ${ran - failed} of ${ran} browser cases in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(2);
});
