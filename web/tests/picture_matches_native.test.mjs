// The WebAssembly core's field picture against zeph-cli render --keys: for every course level's
// par run, every pixel below the status line's band (rows 0 to 19, whose text the module does
// not draw) is the same. Environment as core_matches_native.test.mjs.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, test } from 'node:test';
import { inflateSync } from 'node:zlib';

const cli = process.env.ZEPH_CLI;
const dist = resolve(process.env.ZEPH_WEB_DIST);
const levels = process.env.ZEPH_LEVELS;
const sources = process.env.ZEPH_LEVEL_SOURCES;
const { contentsOfLevel, loadCore } = await import(join(dist, 'zeph_core.mjs'));
const core = await loadCore();
const dir = mkdtempSync(join(tmpdir(), 'zeph-picture-'));
after(() => rmSync(dir, { recursive: true, force: true }));
const WIDTH = 1000;
const HEIGHT = 750;
const BAND = 20;

// An 8-bit RGB or RGBA PNG without interlace, as RGBA bytes.
function decodePng(bytes) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8);
      assert.equal(body[12], 0);
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, `colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const predict = [0, a, b, (a + b) >> 1, paeth][filter];
      rows[y * stride + i] = (x + predict) & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let k = 0; k < width * height; ++k) {
    for (let ch = 0; ch < 3; ++ch) rgba[4 * k + ch] = rows[channels * k + ch];
    rgba[4 * k + 3] = channels === 4 ? rows[channels * k + 3] : 255;
  }
  return { width, height, rgba };
}

const course = readFileSync(join(sources, 'course.txt'), 'utf8').split('\n').filter((l) => l);
for (const stem of course) {
  test(`${stem}'s par run ends on the picture zeph-cli render draws`, () => {
    const level = join(levels, stem);
    const keys = join(sources, stem + '.keys');
    const png = join(dir, stem + '.png');
    execFileSync(cli, ['render', level, png, '--keys', keys]);
    const native = decodePng(readFileSync(png));
    assert.equal(native.width, WIDTH);
    assert.equal(native.height, HEIGHT);
    assert.equal(core.openContents(contentsOfLevel(new Uint8Array(readFileSync(level)))), 0);
    const web = core.renderKeys(readFileSync(keys, 'utf8'));
    let differing = 0, first = null, ink = 0;
    for (let k = BAND * WIDTH; k < WIDTH * HEIGHT; ++k) {
      const same = [0, 1, 2, 3].every((ch) => web[4 * k + ch] === native.rgba[4 * k + ch]);
      if (!same && ++differing === 1) first = [k % WIDTH, Math.floor(k / WIDTH)];
      if (native.rgba[4 * k] !== 255 || native.rgba[4 * k + 1] !== 255) ++ink;
    }
    assert.ok(ink > 1000, `${stem}: the native picture is nearly blank`);
    assert.equal(differing, 0, `${stem}: ${differing} pixels differ, the first at ${first}`);
  });
}
