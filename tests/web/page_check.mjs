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
import { firstDifference } from './trace_lines.mjs';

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
// Waits here, not in the page, for what the page said.
async function until(condition, what, timeout = 10000) {
  for (const end = Date.now() + timeout; !condition(); await sleep(50))
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
}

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
// Where the interface element of a scene object is, in CSS pixels.
async function centreOf(page, name) {
  const at = await page.evaluate((n) => Module.ccall('fp_element_centre', 'string', ['string'], [n]), name);
  if (!at) throw new Error(`${name} is not on screen`);
  return at.split(' ').map(Number);
}

// The length of an Ogg Vorbis file in seconds: the last page's sample position over
// the rate in the identification header.
function oggSeconds(bytes) {
  const rate = bytes.readUInt32LE(bytes.indexOf('\x01vorbis', 0, 'latin1') + 12);
  const last = bytes.lastIndexOf('OggS', bytes.length, 'latin1');
  return Number(bytes.readBigUInt64LE(last + 6)) / rate;
}

// The stick walks the player forward while a second finger taps Use, until the
// briefcase is taken (the trace says so); `first` runs after the first touch, and its
// answer comes back as `before` with `done`.
async function walkToTheBriefcase(ctx, page, lines, first = async () => null) {
  const c = await page.evaluate(() => Module.fpControls);
  const cdp = await ctx.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const stick = { x: c.stick[0], y: c.stick[1], id: 0 };
  const forward = { x: c.stick[0], y: c.stick[1] - 2 * c.stick[2], id: 0 };
  const use = { x: c.use[0], y: c.use[1], id: 1 };
  await touch('touchStart', [stick]);
  const before = await first();
  await touch('touchMove', [forward]);
  let done = false;
  for (let i = 0; i < 40 && !done; i++) {
    await touch('touchStart', [forward, use]);
    await sleep(60);
    // DevTools lifts the fingers missing from the list; touchEnd would lift them all.
    await touch('touchMove', [forward]);
    await sleep(190);
    done = lines.some((l) => l.includes('briefcase_pickup'));
  }
  await touch('touchEnd', []);
  return { done, before };
}

// Plays content/scripts/SCRIPT.json in the page and compares its trace and exit status
// with the native runner's; returns the page's console lines and trace.
// Makes the pages of `ctx` keep the length of every buffer Web Audio is asked to play,
// in window.fpSourceSeconds, so a check can tell which clip started.
async function recordSourceLengths(ctx) {
  await ctx.addInitScript(() => {
    window.fpSourceSeconds = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) {
      window.fpSourceSeconds.push(this.buffer ? this.buffer.duration : 0);
      return start.apply(this, a);
    };
  });
}

async function playsAsNative(script) {
  const { page, lines, errors } = await open(`?script=${script}&trace=1&fresh=1`);
  await waitFor(page, () => Module.fpStatus !== undefined, `${script} to finish`, 180000);
  const status = await page.evaluate(() => Module.fpStatus);
  await page.close();
  if (status === 2) throw new Error(`the page did not start: ${errors.join(' | ')}`);
  const trace = lines.filter((l) => l.startsWith('['));
  const native = nativeTrace(script);
  if (status !== native.status)
    throw new Error(`status ${status} in the page, ${native.status} natively: ${[...lines.filter((l) => l.startsWith('FAILED')), ...errors].slice(0, 5).join(' | ')}`);
  const i = firstDifference(native.lines, trace);
  if (i >= 0)
    throw new Error(`trace differs at line ${i + 1}:\n    native: ${native.lines[i]}\n    page:   ${trace[i]}`);
  return { lines, trace };
}

const checks = {
  // The campaign's input script, played in the page, prints the native trace.
  async campaign() {
    const { lines, trace } = await playsAsNative('campaign');
    // The browser's storage has no file locks: said once, though the campaign restarts.
    const saidNoLocks = lines.filter((l) => /data folder '\/data' is on a file system without locks/.test(l));
    if (saidNoLocks.length !== 1)
      throw new Error(`the storage without locks was said ${saidNoLocks.length} times, not once`);
    return `${trace.length} lines, as native; no locks said once`;
  },

  // What a recording made in a window says of its run replays in the page as the runner
  // replays it: its seed deals the glitch's flickers, and a window that asked before a
  // reset asks here too (nothing deleted while the question is up; the recorded yes
  // deletes).
  async recording() {
    const seeded = await playsAsNative('camera_fx_seeded');
    const { trace } = await playsAsNative('progression_reset_asked');
    const asked = trace.findIndex((l) => l.includes('settings-reset-asked'));
    const deleted = trace.findIndex((l) => l.includes('settings-deleted'));
    if (asked < 0 || deleted < asked) throw new Error('the page did not ask before deleting');
    return `seeded run and asked reset as native (${seeded.trace.length} and ${trace.length} lines)`;
  },

  // One level played by touch: the stick walks the player into the briefcase's volume
  // while a second finger taps Use, which takes it.
  async touch() {
    const { ctx, page, lines, errors } = await open('?scene=mission_supplies&trace=1&fresh=1', phone);
    await waitFor(page, () => Module.fpControls, 'the touch controls');
    const { done: taken } = await walkToTheBriefcase(ctx, page, lines);
    if (process.env.FP_WEB_DEBUG) {
      await page.screenshot({ path: join(workDir, 'touch.png'), scale: 'css' });
      console.log(lines.slice(-30).join('\n'));
    }
    await ctx.close();
    if (!taken) throw new Error(`no pickup after 10 s of walking and tapping Use ${errors.join(' | ')}`);
    if (!lines.some((l) => /briefcaseLabel\s+shows "1"/.test(l))) throw new Error('the briefcase was not counted');
    return 'walked by the stick, took the briefcase with a tap on Use';
  },

  // Sound plays: the page's audio starts suspended, as browsers want; the first touch
  // starts it, and at the pickup the briefcase's clip reaches Web Audio as a playing
  // source (known by its length, which the clip file states).
  async sound() {
    const ctx = await browser.newContext(phone);
    await recordSourceLengths(ctx);
    const { page, lines, errors } = await open('?scene=mission_supplies&trace=1&fresh=1', phone, ctx);
    // Read without a gesture: the driver's own evaluations count as the player's.
    const cdp = await ctx.newCDPSession(page);
    const quietly = async (expression) =>
      (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    let before;
    for (let i = 0; i < 600 && !before; i++, await sleep(50))
      before = await quietly('Module.fpControls && Module.fpAudio.context && Module.fpAudio.context.state');
    if (before !== 'suspended') throw new Error(`audio ${before} before the player's first gesture, not suspended`);
    const seconds = oggSeconds(readFileSync(join(sourceDir, 'content/sounds/briefcase_pickup.ogg')));
    const walk = await walkToTheBriefcase(ctx, page, lines, async () => {
      await waitFor(page, () => Module.fpAudio.context.state === 'running', 'sound to run after the first touch', 5000);
      return page.evaluate(() => window.fpSourceSeconds.length);
    });
    await sleep(300);
    const after = await page.evaluate(() => ({ state: Module.fpAudio.context.state, begun: Module.fpAudio.started,
                                               lengths: window.fpSourceSeconds }));
    await ctx.close();
    if (!walk.done) throw new Error(`no pickup ${errors.join(' | ')}`);
    if (after.state !== 'running') throw new Error(`audio is ${after.state} after the touches`);
    if (!after.begun.includes('briefcase_pickup')) throw new Error(`the game began no pickup clip: ${after.begun}`);
    const played = after.lengths.slice(walk.before).some((l) => Math.abs(l - seconds) < 0.001);
    if (!played)
      throw new Error(`no ${seconds.toFixed(3)} s source started after the first touch: ${after.lengths.slice(walk.before).map((l) => l.toFixed(3))}`);
    return `audio suspended before the first touch, running after; the pickup's ${seconds.toFixed(3)} s clip started`;
  },

  // Music comes after the first frame: the data's file list has the short clips but not
  // the title's music, which the page asks for only once it has drawn. Held back, the
  // title's looping music waits without a missing-file warning and starts when it comes.
  async late() {
    const listed = readFileSync(join(pageDir, 'fpmission-page.js'), 'utf8');
    if (!listed.includes('/content/sounds/briefcase_pickup.ogg')) throw new Error('a short clip is not in the first download');
    if (listed.includes('title_theme')) throw new Error('the title music is in the first download');
    const ctx = await browser.newContext(desktop);
    await recordSourceLengths(ctx);
    let release, askedAfterFirstFrame = null;
    const held = new Promise((ok) => { release = ok; });
    await ctx.route('**/sounds/title_theme.ogg', async (route) => {
      askedAfterFirstFrame = await route.request().frame().evaluate(() => Module.fpFirstFrameMs !== undefined);
      await held;
      await route.continue();
    });
    const { page, lines, errors } = await open('?scene=level0&fresh=1', desktop, ctx);
    await waitFor(page, () => Module.fpFrames > 30, 'the title to play a while');
    await until(() => askedAfterFirstFrame !== null, 'the title music to be asked for');
    const early = await page.evaluate(() => Module.fpAudio.started.slice());
    await page.mouse.click(2, 2);  // the player's gesture that lets the page sound
    release();
    await waitFor(page, () => Module.fpAudio.started.includes('title_theme'), 'the title music to start', 10000);
    const lengths = await page.evaluate(() => window.fpSourceSeconds);
    await ctx.close();
    const seconds = oggSeconds(readFileSync(join(sourceDir, 'content/sounds/title_theme.ogg')));
    if (!askedAfterFirstFrame) throw new Error('the title music was asked for before the first frame');
    if (early.includes('title_theme')) throw new Error('the title music began before its file came');
    if (!lengths.some((l) => Math.abs(l - seconds) < 0.001)) throw new Error(`no ${seconds.toFixed(3)} s source started: ${lengths}`);
    const missing = lines.filter((l) => /no file for clip/.test(l));
    if (missing.length || errors.length) throw new Error([...missing, ...errors].join(' | '));
    return `the title music came after the first frame and its ${seconds.toFixed(3)} s loop started then`;
  },

  // Mouse look in a desktop browser: a click in play takes the pointer lock; when the
  // browser ends it (as it does on Escape), or Escape reaches the game, the game pauses
  // once, not twice, and the lock stays free in the pause menu.
  async pointer() {
    const { page, lines, errors } = await open('?scene=mission_supplies&trace=1&fresh=1');
    await until(() => lines.some((l) => l.includes('fadeScreen off')), 'the level to fade in', 30000);
    const locked = () => page.evaluate(() => document.pointerLockElement === Module.canvas);
    const said = (text) => lines.filter((l) => l.includes(text)).length;
    // Clicks as a player would until the lock comes: a browser refuses a lock asked for
    // right after one ended.
    const lock = async (what) => {
      await page.mouse.move(640, 360);
      for (let i = 0; i < 20 && !(await locked()); i++) {
        await page.mouse.click(640, 360);
        await sleep(250);
      }
      if (!(await locked())) throw new Error(`no pointer lock after ${what}`);
    };
    const pausesOnce = async (how, act) => {
      const paused = said('time scale 0'), resumed = said('time scale 1');
      await act();
      await until(() => said('time scale 0') > paused, `a pause after ${how}`);
      await sleep(1000);
      if (said('time scale 0') !== paused + 1 || said('time scale 1') !== resumed)
        throw new Error(`${how} did not pause exactly once`);
      if (await locked()) throw new Error(`the pointer is still locked in the pause menu after ${how}`);
    };
    await lock('clicks in play');
    await pausesOnce('the browser ending the lock', () => page.evaluate(() => document.exitPointerLock()));
    await page.mouse.click(...(await centreOf(page, 'resumeButton')));
    await until(() => said('time scale 1') > 0, 'the resume button to resume');
    await lock('clicks after resuming');
    await pausesOnce('Escape', () => page.keyboard.press('Escape'));
    await page.close();
    if (errors.length) throw new Error(errors.join(' | '));
    return 'a click locks; the browser\'s unlock and Escape each pause once and free the pointer';
  },

  // Key P as the level select's second page starts asks before it deletes every stored
  // setting, as in the window: nothing goes before the answer, "No" keeps all, "Yes"
  // deletes all. The consent flag stored by a first visit stands for them; the music
  // volume it stored is the sound's volume on the title.
  async reset() {
    const { ctx, page, lines, errors } = await open('?script=menus_consent_once&fresh=1');
    await waitFor(page, () => Module.fpStatus !== undefined && Module.fpSyncs >= 1 && !Module.fpSyncing, 'the consent to be stored');
    const stored = () => page.evaluate(() => Module.ccall('fp_stored_int', 'number', ['string'], ['policy']));
    const said = (text, from) => lines.slice(from).some((l) => l.includes(text));
    // From the title to the level select's second page, with P down in every frame
    // (whichever frame that page's buttons start in); resolves to where the answers are.
    const ask = async () => {
      const from = lines.length;
      await page.goto(`${origin}/index.html?scene=level0&trace=1`);
      await until(() => said('listener volume', from), 'the title');
      if (await stored() !== 1) throw new Error('the consent is not stored');
      // The first visit moved the music slider to 0.3: the title plays at that volume.
      await until(() => said('listener volume 0.3', from), 'the stored music volume');
      const gain = await page.evaluate(() => Module.fpAudio.gain.value);
      if (Math.abs(gain - 0.3) > 1e-3) throw new Error(`the sound plays at volume ${gain}, not the stored 0.3`);
      await page.mouse.click(...(await centreOf(page, 'playButton')));
      await until(() => said('loaded MenuLevel', from), 'the level select');
      await page.evaluate(() => {
        const key = (type) => {
          const e = new KeyboardEvent(type, { key: 'p', code: 'KeyP', bubbles: true });
          Object.defineProperty(e, 'keyCode', { get: () => 80 });
          Module.canvas.dispatchEvent(e);
        };
        Module.fpAfterFrame = () => { key('keydown'); key('keyup'); };
      });
      await page.mouse.click(...(await centreOf(page, 'nextPageButton')));
      await waitFor(page, () => Module.fpResetAnswers, 'the reset question', 10000);
      await page.evaluate(() => { Module.fpAfterFrame = null; });
      if (await stored() !== 1) throw new Error('a setting went before the player answered');
      return { from, answers: await page.evaluate(() => Module.fpResetAnswers) };
    };
    let { from, answers } = await ask();
    await page.mouse.click(...answers.no);
    await until(() => said('stored settings kept: the player said no', from), 'the answer No');
    if (await stored() !== 1) throw new Error('No deleted the settings');
    ({ from, answers } = await ask());
    await page.mouse.click(...answers.yes);
    await until(() => said('every stored setting deleted', from), 'the answer Yes');
    const after = await stored();
    await ctx.close();
    if (after !== -1) throw new Error(`Yes left the consent stored (${after})`);
    if (errors.length) throw new Error(errors.join(' | '));
    return 'asked first; No kept the settings, Yes deleted them';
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
    await waitFor(page, () => Module.fpSyncs >= 1 && !Module.fpSyncing, 'the settings to reach IndexedDB', 10000);
    await page.goto(`${origin}/index.html`);
    await waitFor(page, () => Module.fpFrames > 2, 'the title after the reload');
    const after = await page.evaluate(() => Module.ccall('fp_stored_int', 'number', ['string'], ['Level']));
    await ctx.close();
    if (before <= 0) throw new Error(`the script stored no progress (Level ${before})`);
    if (after !== before) throw new Error(`Level was ${before}, after the reload ${after}`);
    return `Level ${after} kept`;
  },

  // A browser closed right after a frame stored progress, its sync to IndexedDB maybe
  // not finished: what an earlier sync kept is there after a restart, in a store that
  // opens cleanly; the last frame's change may be there or not.
  async closed() {
    const profile = join(workDir, 'profile');
    const launch = () => chromium.launchPersistentContext(profile, { executablePath: browserPath, headless: true,
                                                                       args, ...desktop });
    let ctx = await launch();
    let { page, lines, errors } = await open('?script=menus_consent_once&fresh=1', desktop, ctx);
    await waitFor(page, () => Module.fpStatus !== undefined && Module.fpSyncs >= 1 && !Module.fpSyncing, 'the consent to reach IndexedDB');
    const from = lines.length;
    await page.goto(`${origin}/index.html?script=progression_level_complete&trace=1`);
    await until(() => lines.slice(from).some((l) => /stored Level = \d/.test(l)), "the level's progress", 60000);
    await ctx.close();  // tab and browser at once, with no time to finish the frame's sync
    ctx = await launch();
    ({ page, lines, errors } = await open('?scene=level0', desktop, ctx));
    await waitFor(page, () => Module.fpFrames > 2, 'the title after the restart');
    const [consent, level] = await page.evaluate(() =>
      ['policy', 'Level'].map((k) => Module.ccall('fp_stored_int', 'number', ['string'], [k])));
    await ctx.close();
    if (errors.length) throw new Error(`after the restart: ${errors.join(' | ')}`);
    if (consent !== 1) throw new Error('the consent, in IndexedDB before the close, is lost');
    return `the consent kept; the last frame's progress ${level > 0 ? 'kept too' : 'lost with its sync'}`;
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
