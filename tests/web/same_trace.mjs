// The browser build plays like the native one: every input script of the demo build,
// run by the wasm runner under node, prints the same trace and ends with the same exit
// status as the native runner; so does a script file that is not valid JSON (the wasm
// build must report it, not die on an uncaught exception).
//
//   node same_trace.mjs NATIVE_EXE WASM_JS SOURCE_DIR WORK_DIR
// Exits 77 (skipped) when the wasm runner has not been built.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [nativeExe, wasmJs, sourceDir, workDir] = process.argv.slice(2);
if (!existsSync(wasmJs)) {
  console.log(`no wasm runner at ${wasmJs}: run scripts/build-web.sh`);
  process.exit(77);
}
const navigation = join(wasmJs, '../../navigation.txt');
if (existsSync(navigation) && readFileSync(navigation, 'utf8').trim() === 'OFF') {
  console.log('note: this wasm build has no navigation mesh (no wasm Recast/Detour)');
}
rmSync(workDir, { recursive: true, force: true });
mkdirSync(workDir, { recursive: true });
const badScript = join(workDir, 'not-json.json');
writeFileSync(badScript, '{ "steps": [ { "frames": 3 }, ');

// Two maths libraries may differ in the last bits of a float: compare to 4 significant digits.
const rounded = (text) =>
  text.replace(/-?\d+\.\d+(e[-+]?\d+)?/g, (n) => String(Number(Number(n).toPrecision(4))));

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
  if (native.status !== wasm.status) problems.push(`exit ${native.status} natively, ${wasm.status} in wasm`);
  if (native.out !== wasm.out && rounded(native.out) !== rounded(wasm.out)) {
    const a = rounded(native.out).split('\n'), b = rounded(wasm.out).split('\n');
    const i = a.findIndex((line, k) => line !== b[k]);
    problems.push(`trace differs at line ${i + 1}:\n    native: ${a[i]}\n    wasm:   ${b[i]}`);
  }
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
