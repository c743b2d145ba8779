// Helpers of the browser tests: the build served from 127.0.0.1, Debian's chromium driven by
// playwright-core, real touch input through the DevTools protocol, and the game's state read back
// from the page.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '../..');

// Serves dir on 127.0.0.1 (a free port unless one is given); resolves to { url, stop }.
function serve(dir, port = 0) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [path.join(ROOT, 'tools/web/serve.py'), dir, '--port', String(port), '--quiet'],
                    { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    p.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => p.kill() });
    });
    p.on('exit', (code) => reject(new Error(`the server stopped (${code}): ${out}`)));
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  return '/usr/bin/chromium';
}

// Headless chromium with software WebGL 2 (SwiftShader); the sandbox is off only for root, where
// chromium refuses to start with it.
function launch() {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                // The rule phones and desktop browsers keep: no sound before the player touches the page.
                '--autoplay-policy=document-user-activation-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A phone-sized touch page by default.
function newContext(browser, options = {}) {
  return browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true,
                              isMobile: true, ...options });
}

// Runs an expression in the page through the DevTools protocol. Unlike page.evaluate it is no user
// gesture, so the page's sound stays under the browser's autoplay rule until a real touch.
async function js(page, expression) {
  if (!page.cdp) page.cdp = await page.context().newCDPSession(page);
  const r = await page.cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text}`);
  return r.result.value;
}

// Opens the game; resolves once its first frame is drawn. page.problems collects console errors
// and uncaught page errors from the start.
async function openGame(page, baseUrl, query = '') {
  page.problems = page.problems || [];
  if (!page.watched) {
    page.watched = true;
    page.on('console', (m) => { if (m.type() === 'error') page.problems.push(`console: ${m.text()}`); });
    page.on('pageerror', (e) => page.problems.push(`page: ${e.message}`));
  }
  await page.goto(baseUrl + query);
  await until(page, 'the first frame', (p) => js(p, 'window.kaPage && window.kaPage.firstFrameAt !== null'), 60000, 50);
}

function readJson(page, fn, ...args) {
  const types = JSON.stringify(args.map(() => 'string'));
  return js(page, `JSON.parse(Module.ccall(${JSON.stringify(fn)}, 'string', ${types}, ${JSON.stringify(args)}))`);
}
const store = (page) => readJson(page, 'ka_store_json');
const stats = (page) => readJson(page, 'ka_stats_json');
const openPanels = (page) => readJson(page, 'ka_open_panels');
const elementRect = (page, panel, child) => readJson(page, 'ka_element_rect', panel, child);
const prompt = (page) => readJson(page, 'ka_prompt');

// Waits until fn(page) gives a truthy value; polls, since the game runs on its own.
async function until(page, what, fn, timeoutMs = 30000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await fn(page);
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
    await page.waitForTimeout(everyMs);
  }
}

// Real touches through the browser's input pipeline (the DevTools protocol), at CSS pixels.
async function touchSession(page) {
  if (!page.cdp) page.cdp = await page.context().newCDPSession(page);
  return page.cdp;
}
// The canvas's place on the page in CSS pixels.
const canvasBox = (page) => js(page, '(() => { const r = document.getElementById("canvas").getBoundingClientRect(); ' +
                                     'return { x: r.x, y: r.y, width: r.width, height: r.height }; })()');
async function touch(page, type, x, y) {
  const cdp = await touchSession(page);
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
}
async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await page.waitForTimeout(60);
  await touch(page, 'touchEnd', x, y);
}
// A finger from one point to another in `steps` moves over `ms` milliseconds, then lifted.
async function swipe(page, from, to, ms = 120, steps = 6) {
  await touch(page, 'touchStart', from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(ms / steps);
    await touch(page, 'touchMove', from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
  }
  await touch(page, 'touchEnd', to.x, to.y);
}

// Taps the centre of a rect given as fractions of the canvas (the game's own layout).
async function tapRect(page, r) {
  const box = await canvasBox(page);
  await tap(page, box.x + (r.x + r.width / 2) * box.width, box.y + (r.y + r.height / 2) * box.height);
}
async function tapElement(page, panel, child) {
  await tapRect(page, await until(page, `${panel}/${child} on screen`, (p) => elementRect(p, panel, child), 10000));
}
// The first start asks for tracking consent over the main menu: a player's answer by touch.
async function answerConsent(page, choice = 1) {
  const p = await until(page, 'the consent dialogue', prompt, 10000);
  await tapRect(page, p.buttons[choice]);
  await until(page, 'the dialogue to close', async (pg) => (await prompt(pg)) === null, 5000);
}

// The page's pixels as RGBA (a PNG screenshot decoded with zlib: 8-bit RGB or RGBA, no interlace).
async function pixels(page) {
  const png = Buffer.from((await (await touchSession(page)).send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const type = png.toString('ascii', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = cur[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = cur[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, data: out };
}

// Resolves once everything the game wrote so far is on IndexedDB.
async function saved(page) {
  const before = await js(page, 'Module.kaStorage.saves');
  await js(page, 'Module.kaSaveData()');
  await until(page, 'the save to IndexedDB',
              (p) => js(p, `Module.kaStorage.saves > ${before} && !Module.kaStorage.syncing && !Module.kaStorage.again`), 10000, 50);
}

module.exports = { ROOT, serve, launch, newContext, js, canvasBox, openGame, store, stats, openPanels, elementRect, prompt,
                   until, touch, tap, swipe, tapRect, tapElement, answerConsent, pixels, saved };
