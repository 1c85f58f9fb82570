// The browser build plays like the native one: every input script of the demo build,
// run by the wasm runner under node, prints the same trace and ends with the same exit
// status as the native runner (but for what the build lacks: features.json); so does a
// script file that is not valid JSON (the wasm build must report it, not die on an
// uncaught exception).
//
//   node same_trace.mjs NATIVE_EXE WASM_JS SOURCE_DIR WORK_DIR
// Exits 77 (skipped) when the wasm runner has not been built.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { firstDifference } from './trace_lines.mjs';

const [nativeExe, wasmJs, sourceDir, workDir] = process.argv.slice(2);
if (!existsSync(wasmJs)) {
  console.log(`no wasm runner at ${wasmJs}: run scripts/build-web.sh`);
  process.exit(77);
}
// What the wasm build lacks for want of a library (web/CMakeLists.txt writes it).
const featuresFile = join(wasmJs, '../../features.json');
const features = existsSync(featuresFile) ? JSON.parse(readFileSync(featuresFile, 'utf8')) : {};
if (features.navigation === false) console.log('note: this wasm build has no navigation mesh (no wasm Recast/Detour)');
if (features.addresses === false) console.log('note: this wasm build opens no outside address (no wasm uriparser)');
// A script whose native run opens an address cannot play alike in a build that opens none.
const expectedToDiffer = (nativeOut) =>
  features.addresses === false && /\] \S+\s+open-address /.test(nativeOut) ? 'it opens an outside address' : null;
rmSync(workDir, { recursive: true, force: true });
mkdirSync(workDir, { recursive: true });
const badScript = join(workDir, 'not-json.json');
writeFileSync(badScript, '{ "steps": [ { "frames": 3 }, ');

function play(command, args, label, script) {
  const run = spawnSync(command, [...args, 'run', join(sourceDir, 'content/build.json'),
    '--script', script, '--data-dir', join(workDir, label), '--fresh-data', '--trace'],
    { encoding: 'utf8', maxBuffer: 64 << 20, env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
  if (run.error) throw run.error;
  // The error text names the script by its path, which differs only in the data folder.
  return { status: run.status, out: run.stdout, err: run.stderr.split(workDir).join('WORK') };
}

const scriptDir = join(sourceDir, 'content/scripts');
const scripts = readdirSync(scriptDir).filter((f) => f.endsWith('.json')).sort()
  .map((f) => join(scriptDir, f));
scripts.push(badScript);

let failures = 0;
for (const script of scripts) {
  const name = script.split('/').pop();
  const native = play(nativeExe, [], `native-${name}`, script);
  const wasm = play('node', ['--no-experimental-fetch', wasmJs], `wasm-${name}`, script);
  const problems = [];
  const why = expectedToDiffer(native.out);
  if (why) {
    console.log(`differs as expected ${name}: ${why}`);
    continue;
  }
  if (native.status !== wasm.status)
    problems.push(`exit ${native.status} natively, ${wasm.status} in wasm (${wasm.err.trim().split('\n').slice(-3).join(' / ')})`);
  const a = native.out.split('\n'), b = wasm.out.split('\n');
  const i = native.out === wasm.out ? -1 : firstDifference(a, b);
  if (i >= 0) problems.push(`trace differs at line ${i + 1}:\n    native: ${a[i]}\n    wasm:   ${b[i]}`);
  if (native.status !== 0 && native.err !== wasm.err) {
    problems.push(`error text differs:\n    native: ${native.err.trim()}\n    wasm:   ${wasm.err.trim()}`);
  }
  if (problems.length) {
    failures++;
    console.log(`FAIL ${name}: ${problems.join('; ')}`);
  } else {
    console.log(`same ${name} (${native.out.split('\n').length - 1} lines, exit ${native.status})`);
  }
}
process.exit(failures ? 1 : 0);
