// The module's run API as a page drives it: F5, the arrows before their ticks, one tick at a
// time. A par run played so ends on its recorded tick with zeph-cli run's text, and every pixel
// a tick changes lies in a box the surface reports. Environment as core_matches_native.test.mjs.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { test } from 'node:test';

const dist = resolve(process.env.ZEPH_WEB_DIST);
const levels = process.env.ZEPH_LEVELS;
const sources = process.env.ZEPH_LEVEL_SOURCES;
const { contentsOfLevel, loadCore } = await import(join(dist, 'zeph_core.mjs'));
const core = await loadCore();
const ARROWS = { left: 0, up: 1, right: 2, down: 3 };
const WIDTH = 1000;

function keyEvents(text) {
  return text.split('\n').filter((l) => /^\d+ /.test(l)).map((l) => {
    const [tick, key, state] = l.split(' ');
    return { tick: Number(tick), arrow: ARROWS[key], down: state === 'down' };
  });
}

function inRects(x, y, rects) {
  return rects.some(([rx, ry, w, h]) => x >= rx && x < rx + w && y >= ry && y < ry + h);
}

for (const stem of ['01-first-flight', '06-both-fields', '15-slingshot']) {
  test(`${stem}'s par run played tick by tick ends as zeph-cli run says`, () => {
    const level = contentsOfLevel(new Uint8Array(readFileSync(join(levels, stem))));
    const keysText = readFileSync(join(sources, stem + '.keys'), 'utf8');
    const expected = /# result (.*)/.exec(keysText)[1];
    const ticks = Number(/# ticks (\d+)/.exec(keysText)[1]);
    assert.equal(core.openContents(level), 0);

    core.start();
    core.takeRects();
    let before = core.pixels();
    const events = keyEvents(keysText);
    let tick = 0;
    let going = true;
    let unreported = 0;
    while (going) {
      ++tick;
      for (const e of events.filter((e) => e.tick === tick)) core.key(e.arrow, e.down);
      going = core.tick();
      const after = core.pixels();
      const rects = core.takeRects();
      for (let k = 0; k < after.length / 4; ++k) {
        const changed = [0, 1, 2, 3].some((c) => after[4 * k + c] !== before[4 * k + c]);
        if (changed && !inRects(k % WIDTH, Math.floor(k / WIDTH), rects)) ++unreported;
      }
      before = after;
      assert.ok(tick <= ticks, `${stem}: still going after ${ticks} ticks`);
    }
    assert.equal(tick, ticks);
    assert.equal(unreported, 0, `${stem}: pixels changed outside the reported boxes`);
    assert.equal(core.endText(), expected + '\n');
    assert.equal(core.cleared(), true);
  });
}
