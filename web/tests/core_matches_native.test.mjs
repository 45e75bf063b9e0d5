// The WebAssembly core against the native zeph-cli: every course level's par run and forgiving
// plan, and random levels with random key files, give the same trace (every tick's time,
// position, velocity and acceleration in shortest round-trip form, so bit for bit) and end on
// the same tick; zeph-run.mjs prints what zeph-cli run prints for every par run.
//
// Environment: ZEPH_CLI (the zeph-cli executable), ZEPH_WEB_DIST (the built module),
// ZEPH_LEVELS (the built course), ZEPH_LEVEL_SOURCES (its key files), ZEPH_CASES (the random
// cases, make_web_cases's), NODE_PATH (where cfb is installed).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

const env = (name) => {
  const value = process.env[name];
  assert.ok(value, `${name} is not set`);
  return value;
};
const cli = env('ZEPH_CLI');
const dist = env('ZEPH_WEB_DIST');
const levels = env('ZEPH_LEVELS');
const sources = env('ZEPH_LEVEL_SOURCES');
const cases = env('ZEPH_CASES');
const { contentsOfLevel, loadCore } = await import(join(dist, 'zeph_core.mjs'));
const core = await loadCore();

const course = readFileSync(join(sources, 'course.txt'), 'utf8').split('\n').filter((l) => l);
const RANDOM_MAX_TICKS = 400;

function nativeTrace(level, keys, maxTicks) {
  return execFileSync(cli, ['trace', level, '--keys', keys, '--every', '1', '--max-ticks',
    String(maxTicks)], { encoding: 'utf8' });
}

function webTrace(level, keys, maxTicks) {
  assert.equal(core.openContents(contentsOfLevel(new Uint8Array(readFileSync(level)))), 0);
  return core.traceKeys(readFileSync(keys, 'utf8'), maxTicks, 1);
}

// The first differing line, so that a failure names the tick.
function assertSameTrace(web, native, what) {
  const w = web.split('\n');
  const n = native.split('\n');
  const i = w.findIndex((line, k) => line !== n[k]);
  assert.ok(n.length > 2, `${what}: the native trace is too short to compare`);
  assert.ok(i === -1 && w.length === n.length,
    `${what}: line ${i}: web "${w[i]}" native "${n[i]}" (${w.length} and ${n.length} lines)`);
}

test('the course has its 20 levels', () => assert.equal(course.length, 20));

for (const stem of course) {
  for (const kind of ['.keys', '.easy.keys']) {
    test(`${stem}${kind} runs bit for bit as the native core`, () => {
      const level = join(levels, stem);
      const keys = join(sources, stem + kind);
      assertSameTrace(webTrace(level, keys, 72000), nativeTrace(level, keys, 72000), stem + kind);
    });
  }
  test(`zeph-run.mjs prints what zeph-cli run prints for ${stem}'s par run`, () => {
    const args = [join(levels, stem), '--keys', join(sources, stem + '.keys')];
    const native = execFileSync(cli, ['run', ...args], { encoding: 'utf8' });
    const web = execFileSync(process.execPath, [join(dist, 'zeph-run.mjs'), ...args],
      { encoding: 'utf8' });
    assert.match(native, /^Clear! /);
    assert.equal(web, native);
  });
}

const caseNames = readdirSync(cases).filter((n) => /^case_\d+$/.test(n)).sort();
test('there are 200 random cases', () => assert.equal(caseNames.length, 200));
for (const name of caseNames) {
  test(`random ${name} runs bit for bit as the native core`, () => {
    const level = join(cases, name);
    const keys = level + '.keys';
    assertSameTrace(webTrace(level, keys, RANDOM_MAX_TICKS),
      nativeTrace(level, keys, RANDOM_MAX_TICKS), name);
  });
}
