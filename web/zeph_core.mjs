// The WebAssembly core in node: loads zeph-core.cjs/.wasm beside this file (the wasm bytes are
// handed over, so the loader never fetches) and wraps the C API of core/zeph_web.h.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const COMPOUND_SIGNATURE = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1];

export async function loadCore() {
  const factory = require('./zeph-core.cjs');
  const wasmBinary = readFileSync(new URL('./zeph-core.wasm', import.meta.url));
  const m = await factory({ wasmBinary });
  const core = m._zeph_new();
  const text = (ptr) => (ptr === 0 ? null : m.UTF8ToString(ptr));
  const withString = (s, f) => {
    const size = m.lengthBytesUTF8(s) + 1;
    const ptr = m._malloc(size);
    m.stringToUTF8(s, ptr, size);
    try {
      return f(ptr);
    } finally {
      m._free(ptr);
    }
  };
  return {
    // 0, or 1 with error() the window's message.
    openContents(bytes) {
      const ptr = m._malloc(Math.max(1, bytes.length));
      m.HEAPU8.set(bytes, ptr);
      const failed = m._zeph_open_contents(core, ptr, bytes.length);
      m._free(ptr);
      return failed;
    },
    error: () => text(m._zeph_error(core)),
    start: () => m._zeph_start(core),
    stop: () => m._zeph_stop(core),
    key: (arrow, down) => m._zeph_key(core, arrow, down ? 1 : 0),
    tick: () => m._zeph_tick(core) === 1,
    endText: () => text(m._zeph_end_text(core)),
    cleared: () => m._zeph_cleared(core) === 1,
    endElapsed: () => m._zeph_end_elapsed(core),
    state: () => [0, 1, 2, 3, 4, 5, 6].map((i) => m._zeph_state(core, i)),
    statusTexts: () => text(m._zeph_status_texts(core)),
    runKeys: (keys, maxTicks = 72000) =>
      withString(keys, (p) => text(m._zeph_run_keys(core, p, BigInt(maxTicks)))),
    traceKeys: (keys, maxTicks = 72000, every = 1) =>
      withString(keys, (p) => text(m._zeph_trace_keys(core, p, BigInt(maxTicks), BigInt(every)))),
    // RGBA bytes of the 1000 x 750 field picture (a copy).
    pixels: () => m.HEAPU8.slice(m._zeph_pixels(core), m._zeph_pixels(core) + 1000 * 750 * 4),
    // The boxes drawn since the last call, [x, y, width, height] each.
    takeRects: () => {
      const n = m._zeph_take_rects(core);
      const at = m._zeph_rects(core) / 4;
      return Array.from({ length: n }, (_, i) => Array.from(m.HEAP32.subarray(at + 4 * i, at + 4 * i + 4)));
    },
    renderKeys: (keys, maxTicks = 72000) =>
      withString(keys, (p) => {
        const ptr = m._zeph_render_keys(core, p, BigInt(maxTicks));
        return ptr === 0 ? null : m.HEAPU8.slice(ptr, ptr + 1000 * 750 * 4);
      }),
  };
}

// The "Contents" stream of a level file's bytes, found without regard to case, or the whole file
// when it is no compound file; null when a compound file cannot be read or has no such stream.
export function contentsOfLevel(bytes) {
  const compound = COMPOUND_SIGNATURE.every((b, i) => bytes[i] === b);
  if (!compound) return bytes;
  const CFB = require('cfb');
  let file;
  try {
    file = CFB.read(bytes, { type: 'buffer' });
  } catch {
    return null;
  }
  const root = file.FullPaths[0];
  for (let i = 0; i < file.FullPaths.length; ++i) {
    const path = file.FullPaths[i];
    const entry = file.FileIndex[i];
    if (entry.type === 2 && path.toLowerCase() === (root + 'contents').toLowerCase()) {
      return entry.content ? Uint8Array.from(entry.content) : new Uint8Array(0);
    }
  }
  return null;
}
