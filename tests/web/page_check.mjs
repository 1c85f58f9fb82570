// The page in headless Chromium (Debian's, driven by playwright-core), served from
// 127.0.0.1: first a quick look that it starts and draws, then the checks named on the
// command line (all by default). Exits 77 (skipped) when the page or the driver is
// missing, 1 when a check fails.
//
//   node page_check.mjs PAGE_DIR NATIVE_EXE SOURCE_DIR WORK_DIR [check ...]
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { servePage } from './serve_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [pageDir, nativeExe, sourceDir, workDir, ...wanted] = process.argv.slice(2);
const skip = (why) => { console.log(`skipped: ${why}`); process.exit(77); };
if (!existsSync(join(pageDir, 'fpmission-page.wasm'))) skip(`no page in ${pageDir}: run scripts/build-web.sh`);
let chromium;
try {
  ({ chromium } = createRequire(join(here, 'package.json'))('playwright-core'));
} catch {
  skip('playwright-core is not installed: run scripts/setup-web.sh');
}
const browserPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find(existsSync);
if (!browserPath) skip('no chromium');
rmSync(workDir, { recursive: true, force: true });
mkdirSync(workDir, { recursive: true });

const { server, origin } = await servePage(pageDir);

const args = [];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root cannot sandbox
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
const desktop = { viewport: { width: 1280, height: 720 } };
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Opens the page with `query` in a new browser context (`device`: its viewport and
// kind); collects what the game prints.
async function open(query, device = desktop, context = null) {
  const ctx = context ?? await browser.newContext(device);
  const page = await ctx.newPage();
  const lines = [], errors = [];
  page.on('console', (m) => {
    const t = m.text();
    if (/GPU stall due to ReadPixels/.test(t)) return;
    (m.type() === 'error' ? errors : lines).push(t);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${origin}/index.html${query}`);
  return { ctx, page, lines, errors };
}
async function waitFor(page, fn, what, timeout = 60000, arg = null) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
  } catch {
    throw new Error(`timed out waiting for ${what}`);
  }
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Compares a PNG with its golden picture inside the browser (no image library here):
// a channel may differ by `tolerance`, and `share` of the pixels may differ more.
// Levels with many thin edges (trees, rails) differ on more pixels: 2.5 % leaves room
// for them while a wrong picture still differs on most of its pixels.
async function matchesGolden(page, png, name, tolerance = 24, share = 0.025) {
  const golden = join(sourceDir, 'tests/window/golden', `${name}.png`);
  writeFileSync(join(workDir, `${name}.png`), png);
  if (!existsSync(golden)) throw new Error(`no golden picture ${golden}`);
  const d = await page.evaluate(async ([a, b, tol]) => {
    const pixels = async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, data: g.getImageData(0, 0, img.width, img.height).data };
    };
    const x = await pixels(a), y = await pixels(b);
    if (x.w !== y.w || x.h !== y.h) return { size: `${x.w}x${x.h} against ${y.w}x${y.h}` };
    let off = 0;
    for (let i = 0; i < x.data.length; i += 4)
      for (let k = 0; k < 3; k++) if (Math.abs(x.data[i + k] - y.data[i + k]) > tol) { off++; break; }
    return { off, total: x.w * x.h };
  }, [png.toString('base64'), readFileSync(golden).toString('base64'), tolerance]);
  if (d.size) throw new Error(`${name}: picture is ${d.size}`);
  if (d.off > share * d.total)
    throw new Error(`${name}: ${d.off} of ${d.total} pixels differ from ${golden} (picture in ${workDir})`);
  return `${name} ${d.off} pixels off`;
}

function nativeTrace(script) {
  const run = spawnSync(nativeExe, ['run', join(sourceDir, 'content/build.json'), '--script',
    join(sourceDir, 'content/scripts', `${script}.json`), '--data-dir', join(workDir, `native-${script}`),
    '--fresh-data', '--trace'], { encoding: 'utf8', maxBuffer: 64 << 20 });
  return { status: run.status, lines: run.stdout.split('\n').filter((l) => l.length) };
}
const rounded = (t) => t.replace(/-?\d+\.\d+(e[-+]?\d+)?/g, (n) => String(Number(Number(n).toPrecision(4))));

const checks = {
  // The campaign's input script, played in the page, prints the native trace.
  async campaign() {
    const { page, lines, errors } = await open('?script=campaign&trace=1&fresh=1');
    await waitFor(page, () => Module.fpStatus !== undefined, 'the campaign to finish', 180000);
    const status = await page.evaluate(() => Module.fpStatus);
    if (status === 2) throw new Error(`the page did not start: ${errors.join(' | ')}`);
    const trace = lines.filter((l) => l.startsWith('['));
    const native = nativeTrace('campaign');
    await page.close();
    if (status !== native.status)
      throw new Error(`status ${status} in the page, ${native.status} natively: ${errors.slice(0, 5).join(" | ")}`);
    const i = native.lines.findIndex((l, k) => rounded(l) !== rounded(trace[k] ?? ''));
    if (i >= 0 || trace.length !== native.lines.length)
      throw new Error(`trace differs at line ${i + 1}:\n    native: ${native.lines[i]}\n    page:   ${trace[i]}`);
    return `${trace.length} lines, as native`;
  },

  // One level played by touch: the stick walks the player into the briefcase's volume
  // while a second finger taps Use, which takes it.
  async touch() {
    const { ctx, page, lines, errors } = await open('?scene=mission_supplies&trace=1&fresh=1', phone);
    await waitFor(page, () => Module.fpControls, 'the touch controls');
    const c = await page.evaluate(() => Module.fpControls);
    const cdp = await ctx.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const stick = { x: c.stick[0], y: c.stick[1], id: 0 };
    const forward = { x: c.stick[0], y: c.stick[1] - 2 * c.stick[2], id: 0 };
    const use = { x: c.use[0], y: c.use[1], id: 1 };
    await touch('touchStart', [stick]);
    await touch('touchMove', [forward]);
    let taken = false;
    for (let i = 0; i < 40 && !taken; i++) {
      await touch('touchStart', [forward, use]);
      await sleep(60);
      // DevTools lifts the fingers missing from the list; touchEnd would lift them all.
      await touch('touchMove', [forward]);
      await sleep(190);
      taken = lines.some((l) => l.includes('briefcase_pickup'));
    }
    await touch('touchEnd', []);
    if (process.env.FP_WEB_DEBUG) {
      await page.screenshot({ path: join(workDir, 'touch.png'), scale: 'css' });
      console.log(lines.slice(-30).join('\n'));
    }
    await ctx.close();
    if (!taken) throw new Error(`no pickup after 10 s of walking and tapping Use ${errors.join(' | ')}`);
    if (!lines.some((l) => /briefcaseLabel\s+shows "1"/.test(l))) throw new Error('the briefcase was not counted');
    return 'walked by the stick, took the briefcase with a tap on Use';
  },

  // A phone held sideways: the controls are on screen, apart, big enough for a thumb,
  // and the pause button pauses (the controls go away while paused).
  async phone() {
    const { ctx, page, errors } = await open('?scene=mission_supplies&fresh=1', phone);
    await waitFor(page, () => Module.fpControls, 'the touch controls');
    const c = await page.evaluate(() => Module.fpControls);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (size[0] !== 2532 || size[1] !== 1170) throw new Error(`drawing buffer ${size}, not 2532x1170 (3x)`);
    for (const [name, [x, y, r]] of Object.entries(c)) {
      if (x - r < 0 || y - r < 0 || x + r > 844 || y + r > 390) throw new Error(`${name} leaves the screen`);
      if (2 * r < 44) throw new Error(`${name} is ${2 * r} CSS pixels across, too small for a thumb`);
    }
    for (const [a, b] of [['use', 'fire'], ['use', 'stick'], ['fire', 'pause']]) {
      const [ax, ay, ar] = c[a], [bx, by, br] = c[b];
      if (Math.hypot(ax - bx, ay - by) < ar + br) throw new Error(`${a} and ${b} overlap`);
    }
    const cdp = await ctx.newCDPSession(page);
    const p = { x: c.pause[0], y: c.pause[1], id: 0 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFor(page, () => !Module.fpControls, 'the pause menu to hide the controls', 10000);
    const png = await page.screenshot({ scale: 'css' });
    await ctx.close();
    if (errors.length) throw new Error(errors.join(' | '));
    return `controls on screen and apart; pause pauses (${png.length} bytes shot)`;
  },

  // Progress stored in one visit is there after a reload.
  async reload() {
    const { ctx, page } = await open('?script=progression_level_complete&fresh=1');
    await waitFor(page, () => Module.fpStatus !== undefined, 'the script to finish');
    const before = await page.evaluate(() => Module.ccall('fp_stored_int', 'number', ['string'], ['Level']));
    await waitFor(page, (n) => Module.fpSyncs >= 1, 'the settings to reach IndexedDB', 10000);
    await page.goto(`${origin}/index.html`);
    await waitFor(page, () => Module.fpFrames > 2, 'the title after the reload');
    const after = await page.evaluate(() => Module.ccall('fp_stored_int', 'number', ['string'], ['Level']));
    await ctx.close();
    if (before <= 0) throw new Error(`the script stored no progress (Level ${before})`);
    if (after !== before) throw new Error(`Level was ${before}, after the reload ${after}`);
    return `Level ${after} kept`;
  },

  // The desktop window's golden moments, drawn by the page: browser and desktop
  // rasterise slightly differently, so a tolerance absorbs the difference.
  async pictures() {
    const said = [];
    const list = readFileSync(join(sourceDir, 'tests/window/goldens.txt'), 'utf8').split('\n')
      .map((l) => l.trim()).filter((l) => l && !l.startsWith('#')).map((l) => l.split(/\s+/));
    for (const [name, scene, script, seconds] of list) {
      const query = `?scene=${scene}&until=${seconds}&fresh=1` +
        (script === '-' ? '' : `&script=${script.replace(/\.json$/, '')}`);
      const { ctx, page } = await open(query, { viewport: { width: 320, height: 180 } });
      await waitFor(page, () => Module.fpStatus !== undefined, `${name} to be drawn`);
      await sleep(100);
      said.push(await matchesGolden(page, await page.screenshot(), name));
      await ctx.close();
    }
    return said.join('; ');
  },
};

let failures = 0;
for (const name of wanted.length ? wanted : Object.keys(checks)) {
  try {
    const said = await checks[name]();
    console.log(`ok ${name}: ${said}`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
await browser.close();
server.close();
process.exit(failures ? 1 : 0);
