// Measures the page's goals in headless Chromium on this machine and prints a table
// for docs/performance.md: the download before the first frame (gzip -9), the time
// from navigation to the first drawn frame, and the five heaviest levels' frame times
// at 1280 x 720 (play and drawing, the GPU waited for).
// Figures only, no verdict: nothing here is a timed test.
//
//   node measure.mjs PAGE_DIR SOURCE_DIR [runs]
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { servePage } from './serve_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [pageDir, sourceDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
const { chromium } = createRequire(join(here, 'package.json'))('playwright-core');

const files = ['index.html', 'fpmission-page.js', 'fpmission-page.wasm', 'fpmission-page.data'];
let total = 0;
console.log('| file | bytes | gzip -9 |\n|---|---|---|');
for (const f of files) {
  const raw = readFileSync(join(pageDir, f));
  const gz = gzipSync(raw, { level: 9 }).length;
  total += gz;
  console.log(`| ${f} | ${raw.length.toLocaleString('en')} | ${gz.toLocaleString('en')} |`);
}
console.log(`| before the first frame | | ${total.toLocaleString('en')} (${(total / 1048576).toFixed(2)} MB) |`);
// Music and long clips, fetched after the first frame.
const lateDir = join(pageDir, 'sounds');
const late = existsSync(lateDir) ? readdirSync(lateDir).filter((f) => f.endsWith('.ogg')) : [];
let lateRaw = 0, lateGz = 0;
for (const f of late) {
  const raw = readFileSync(join(lateDir, f));
  lateRaw += raw.length;
  lateGz += gzipSync(raw, { level: 9 }).length;
}
console.log(`| after the first frame: sounds/ (${late.length} clips) | ${lateRaw.toLocaleString('en')} | ${lateGz.toLocaleString('en')} |\n`);

const { server, origin } = await servePage(pageDir);
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const firsts = [];
for (let i = 0; i < runs; i++) {
  const ctx = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await ctx.newPage();
  await page.goto(`${origin}/index.html?fresh=1`);
  await page.waitForFunction(() => Module.fpFirstFrameMs !== undefined, null, { timeout: 30000 });
  firsts.push(await page.evaluate(() => Module.fpFirstFrameMs));
  await ctx.close();
}
console.log(`Navigation to the first drawn frame: median ${median(firsts).toFixed(0)} ms of ${runs} (${firsts.map((x) => x.toFixed(0)).join(', ')})\n`);

const build = JSON.parse(readFileSync(join(sourceDir, 'content/build.json'), 'utf8').replace(/^\s*\/\/.*$/gm, ''));
const scenes = build.scenes.map((s) => (typeof s === 'string' ? s : s.file || s.name).replace(/^.*\//, '').replace(/\.json$/, ''));
const rows = [];
for (const scene of scenes) {
  const ctx = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await ctx.newPage();
  await page.goto(`${origin}/index.html?scene=${scene}&fresh=1&measure=1`);
  await page.waitForFunction(() => Module.fpFrames > 30, null, { timeout: 30000 });
  // 2 s of play after the level settled: the frame function's time and the frame interval.
  const m = await page.evaluate(async () => {
    Module.fpFrameMs = [];
    const f0 = Module.fpFrames, t0 = performance.now();
    await new Promise((ok) => setTimeout(ok, 2000));
    const xs = Module.fpFrameMs.sort((a, b) => a - b);
    return { frames: Module.fpFrames - f0, ms: performance.now() - t0,
             median: xs[Math.floor(xs.length / 2)], worst: xs[Math.floor(xs.length * 0.95)] };
  });
  rows.push({ scene, ...m });
  await ctx.close();
}
rows.sort((a, b) => b.median - a.median);
console.log('| scene | frame, median | 95th percentile | between frames |\n|---|---|---|---|');
for (const r of rows.slice(0, 5))
  console.log(`| ${r.scene} | ${r.median.toFixed(2)} ms | ${r.worst.toFixed(2)} ms | ${(r.ms / r.frames).toFixed(1)} ms |`);
await browser.close();
server.close();
