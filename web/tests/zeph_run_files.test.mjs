// zeph-run.mjs against zeph-cli run on level files written by an independent writer of compound
// files (tests/tools/make_cfb_level.js): the same standard output and exit code, and for a file
// that cannot be opened the same message. Environment as core_matches_native.test.mjs, and
// ZEPH_TOOLS (tests/tools).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const cli = process.env.ZEPH_CLI;
const dist = process.env.ZEPH_WEB_DIST;
const tools = process.env.ZEPH_TOOLS;
const dir = mkdtempSync(join(tmpdir(), 'zeph-run-files-'));
after(() => rmSync(dir, { recursive: true, force: true }));

const SIGNATURE = Buffer.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1]);
const CASES = [
  { name: 'plain', make: 'plain' },  // its stream is "contents", in lower case
  { name: 'embedded', make: 'embedded' },
  { name: 'empty', make: 'empty' },
  { name: 'nocontents', make: 'nocontents', fails: true },
  { name: 'damaged', bytes: Buffer.concat([SIGNATURE, Buffer.from('not a compound file')]), fails: true },
  { name: 'short', bytes: Buffer.from([0x0f, 0x10, 0, 0, 1, 0]), fails: true },
];

function run(program, args) {
  const r = spawnSync(program, args, { encoding: 'utf8' });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr.replace(/^zeph-(cli|run): /, '') };
}

for (const c of CASES) {
  test(`zeph-run.mjs answers as zeph-cli run for the ${c.name} file`, () => {
    const file = join(dir, c.name);
    if (c.make) {
      const made = spawnSync(process.execPath, [join(tools, 'make_cfb_level.js'), file, c.make]);
      assert.equal(made.status, 0, String(made.stderr));
    } else {
      writeFileSync(file, c.bytes);
    }
    const args = [file, '--max-ticks', '200'];
    const native = run(cli, ['run', ...args]);
    const web = run(process.execPath, [join(dist, 'zeph-run.mjs'), ...args]);
    assert.equal(native.status, c.fails ? 2 : 0);
    assert.equal(web.status, native.status);
    assert.equal(web.stdout, native.stdout);
    if (c.fails) assert.equal(web.stderr, native.stderr);
    else assert.notEqual(native.stdout, '');
  });
}
