#!/usr/bin/env node
// node zeph-run.mjs LEVEL [--keys FILE] [--max-ticks N] [--trace-csv N]: plays the level's run
// in the WebAssembly core and prints what zeph-cli run (or, with --trace-csv, zeph-cli trace
// --every N) prints on its standard output.
import { readFileSync } from 'node:fs';
import { contentsOfLevel, loadCore } from './zeph_core.mjs';

const OPEN_FAILED = 'ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。';

function fail(text) {
  process.stderr.write(`zeph-run: ${text}\n`);
  process.exit(2);
}

const args = process.argv.slice(2);
let level = null;
let keysPath = null;
let maxTicks = 72000;
let every = null;
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  if (a === '--keys') keysPath = args[++i];
  else if (a === '--max-ticks') maxTicks = Number(args[++i]);
  else if (a === '--trace-csv') every = Number(args[++i]);
  else if (level === null) level = a;
  else fail(`unexpected argument ${a}`);
}
if (level === null) fail("run takes a LEVEL");
if (!Number.isInteger(maxTicks) || maxTicks < 0) fail("--max-ticks takes a whole number");

let keys = '';
if (keysPath !== null) {
  try {
    keys = readFileSync(keysPath, 'utf8');
  } catch (e) {
    fail(`${keysPath}: cannot be read: ${e.code}`);
  }
}
let bytes;
try {
  bytes = new Uint8Array(readFileSync(level));
} catch {
  fail(`${level}: ${OPEN_FAILED}`);
}
const contents = contentsOfLevel(bytes);
if (contents === null) fail(`${level}: ${OPEN_FAILED}`);
const core = await loadCore();
if (core.openContents(contents) !== 0) fail(`${level}: ${core.error()}`);
const out = every === null ? core.runKeys(keys, maxTicks) : core.traceKeys(keys, maxTicks, every);
if (out === null) fail(`${keysPath}: ${core.error()}`);
process.stdout.write(out);
