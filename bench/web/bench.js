// `make web-bench`: the browser build measured in Debian's headless chromium (software WebGL),
// beside the native build where one is given (KICKABOUT_BIN, default build/app/kickabout):
//   transferred size  the page's files gzipped (what a static host that compresses sends)
//   first frame       navigation to the game's first drawn frame, median of RUNS fresh profiles
//   busiest zone      the bot playing the last zone for SECONDS: the game's frame time (median,
//                     p99) and the display's frame interval (requestAnimationFrame)
//   memory            the tab's renderer process and the GPU process (resident), the wasm heap
// One JSON object on stdout; a table on stderr.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync, spawnSync } = require('child_process');
const L = require('../../tests/web/lib');

const buildDir = path.resolve(process.argv[2] || path.join(L.ROOT, 'build-web'));
const RUNS = Number(process.env.WEB_BENCH_RUNS || 5);
const SECONDS = Number(process.env.WEB_BENCH_SECONDS || 40);
// The first level of the last zone: the most defenders, floodlights and the stadium crowd.
const content = JSON.parse(fs.readFileSync(path.join(L.ROOT, 'content/levels.json'), 'utf8'));
const zones = content.levelZonesNumber;
const BUSIEST_LEVEL = zones.slice(0, -1).reduce((a, b) => a + b, 0);
const nativeBin = process.env.KICKABOUT_BIN || path.join(L.ROOT, 'build/app/kickabout');

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : 0; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : 0; };
const mb = (bytes) => Math.round(bytes / 1048576 * 10) / 10;

function sizes() {
  const out = { files: {}, raw_bytes: 0, gzip_bytes: 0 };
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const data = fs.readFileSync(path.join(buildDir, f));
    const gz = zlib.gzipSync(data, { level: 9 }).length;
    out.files[f] = { raw_bytes: data.length, gzip_bytes: gz };
    out.raw_bytes += data.length;
    out.gzip_bytes += gz;
  }
  return out;
}

// Resident memory of chromium's processes of one type (renderer, gpu-process), in bytes.
function rssOf(type) {
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('chrom') || !cmd.includes(`--type=${type}`) || !cmd.includes(`--user-data-dir=`)) continue;
      const m = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
      if (m) total += Number(m[1]) * 1024;
    } catch (e) { /* gone */ }
  }
  return total;
}

function nativeFigures() {
  if (!fs.existsSync(nativeBin)) return null;
  const run = (args, env) => {
    const r = spawnSync(nativeBin, args, { env: { ...process.env, ...env }, encoding: 'utf8', timeout: (SECONDS + 60) * 1000 });
    const line = (r.stdout || '').split('\n').reverse().find((l) => l.startsWith('{'));
    return line ? JSON.parse(line) : null;
  };
  const tmp = fs.mkdtempSync('/tmp/kickabout-bench-');
  const headless = run(['--headless', '--autoplay', '--level', String(BUSIEST_LEVEL), '--seconds', String(SECONDS),
                        '--stats', '--data-dir', tmp + '/a'], {});
  // A window on a virtual display draws every frame with the machine's GL (Mesa's llvmpipe here).
  let windowed = null;
  try {
    execFileSync('sh', ['-c', 'command -v xvfb-run']);
    const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 390x844x24', nativeBin, '--autoplay', '--level', String(BUSIEST_LEVEL),
                                     '--seconds', String(SECONDS), '--stats', '--data-dir', tmp + '/b'],
                        { encoding: 'utf8', timeout: (SECONDS + 90) * 1000 });
    const line = (r.stdout || '').split('\n').reverse().find((l) => l.startsWith('{'));
    windowed = line ? JSON.parse(line) : null;
  } catch (e) { /* no virtual display */ }
  fs.rmSync(tmp, { recursive: true, force: true });
  return { headless, window: windowed };
}

(async () => {
  const out = { size: sizes(), busiest_level: BUSIEST_LEVEL };
  const server = await L.serve(buildDir);
  const browser = await L.launch();

  // Navigation to the first drawn frame, each on a fresh profile (nothing cached, nothing saved).
  const firsts = [];
  for (let i = 0; i < RUNS; ++i) {
    const ctx = await L.newContext(browser);
    const page = await ctx.newPage();
    await L.openGame(page, server.url);
    firsts.push(await L.js(page, 'window.kaPage.firstFrameAt'));
    await ctx.close();
  }
  out.first_frame_ms = { median: Math.round(median(firsts)), runs: firsts.map(Math.round) };

  // The busiest zone with the bot playing: the game's own frame times and the display's intervals.
  const ctx = await L.newContext(browser);
  const page = await ctx.newPage();
  await L.openGame(page, server.url, `?autoplay=1&level=${BUSIEST_LEVEL}&now=2026-12-25T08:00:00Z`);
  await page.waitForTimeout(3000);  // past the level's start-up
  await L.js(page, `(() => { window.kaIntervals = []; let last = 0;
    const tick = (t) => { if (last) window.kaIntervals.push(t - last); last = t; requestAnimationFrame(tick); };
    requestAnimationFrame(tick); })()`);
  const statsBefore = await L.stats(page);
  await page.waitForTimeout(SECONDS * 1000);
  const intervals = await L.js(page, 'window.kaIntervals');
  const stats = await L.stats(page);
  out.busiest_zone = {
    seconds: SECONDS,
    levels_played: stats.levels_played - statsBefore.levels_played,
    game_frame_ms: stats.frame_ms,
    display_interval_ms: { median: median(intervals), p99: quantile(intervals, 0.99), frames: intervals.length },
  };
  out.memory = {
    renderer_rss_mb: mb(rssOf('renderer')),
    gpu_process_rss_mb: mb(rssOf('gpu-process')),
    wasm_heap_mb: mb(await L.js(page, 'Module.HEAP8 ? Module.HEAP8.length : 0')),
    js_heap_used_mb: mb((await (await page.context().newCDPSession(page)).send('Runtime.getHeapUsage')).usedSize),
  };
  await browser.close();
  server.stop();

  out.native = nativeFigures();
  console.log(JSON.stringify(out, null, 1));
  const n = out.native || {};
  const row = (what, web, native) => console.error(`${what.padEnd(34)} ${String(web).padEnd(22)} ${native === undefined ? '' : native}`);
  row('', 'browser', 'native');
  row('transferred, gzipped (MB)', mb(out.size.gzip_bytes), `(raw ${mb(out.size.raw_bytes)})`);
  row('first frame (ms)', out.first_frame_ms.median, n.window ? `${n.window.startup_ms.total} (window)` : '');
  row('busiest zone frame median (ms)', out.busiest_zone.game_frame_ms.median.toFixed(1),
      n.window ? `${n.window.frame_ms.median.toFixed(1)} (window), ${n.headless ? n.headless.frame_ms.median.toFixed(1) : '?'} (headless)` : '');
  row('busiest zone frame p99 (ms)', out.busiest_zone.game_frame_ms.p99.toFixed(1),
      n.window ? `${n.window.frame_ms.p99.toFixed(1)} (window)` : '');
  row('display interval median/p99 (ms)', `${out.busiest_zone.display_interval_ms.median.toFixed(1)} / ${out.busiest_zone.display_interval_ms.p99.toFixed(1)}`);
  row('memory (MB)', `tab ${out.memory.renderer_rss_mb}, gpu ${out.memory.gpu_process_rss_mb}`,
      n.window ? `${n.window.peak_rss_mb.toFixed(0)} peak RSS (window)` : '');
})().catch((e) => { console.error(e); process.exit(1); });
