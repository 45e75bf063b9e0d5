// node bench/web_tick.mjs DIST LEVELS_DIR KEYS_DIR [ROUNDS]: the course's par runs played in the
// WebAssembly core of DIST as zeph-cli run plays them, ROUNDS times (5), and the time per tick;
// web_tick_native times the same runs natively. NODE_PATH must reach cfb.
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

const [dist, levels, keysDir, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText ?? 5);
const { contentsOfLevel, loadCore } = await import(resolve(dist, 'zeph_core.mjs'));
const core = await loadCore();
const course = readFileSync(join(keysDir, 'course.txt'), 'utf8').split('\n').filter((l) => l);
const cases = course.map((stem) => ({
  contents: contentsOfLevel(new Uint8Array(readFileSync(join(levels, stem)))),
  keys: readFileSync(join(keysDir, stem + '.keys'), 'utf8'),
  ticks: Number(/# ticks (\d+)/.exec(readFileSync(join(keysDir, stem + '.keys'), 'utf8'))[1]),
}));
let ticks = 0;
const start = process.hrtime.bigint();
for (let r = 0; r < rounds; ++r) {
  for (const c of cases) {
    core.openContents(c.contents);
    core.runKeys(c.keys);
    ticks += c.ticks;
  }
}
const us = Number(process.hrtime.bigint() - start) / 1000;
console.log(`wasm scalar: ${ticks} ticks, ${us / ticks} us per tick`);
