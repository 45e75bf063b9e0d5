#pragma once

// The WebAssembly module's C API. A ZephCore is one level and its run, as the window has them;
// every call takes the handle zeph_new gave. Texts returned stay valid until the next call on the
// same handle. Strings are UTF-8; byte arrays are in the module's memory (malloc/free).

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZephCore ZephCore;

ZephCore* zeph_new(void);
void zeph_delete(ZephCore* core);

// Replaces the level by the one a level file's "Contents" stream holds (a file without the
// compound-file signature is its own "Contents"). 0 on success; otherwise the level stays as it
// was and zeph_error() has the message a window shows.
int zeph_open_contents(ZephCore* core, const uint8_t* bytes, size_t size);
const char* zeph_error(const ZephCore* core);

// F5 and Esc.
void zeph_start(ZephCore* core);
void zeph_stop(ZephCore* core);
// An arrow (0 left, 1 up, 2 right, 3 down) pressed (down 1) or released (down 0).
void zeph_key(ZephCore* core, int arrow, int down);

// One 50 ms tick of a running run, and the ends it reached with their boxes; nothing when no run
// is on. Returns 1 while the run goes on after it, 0 once it has ended (or none was on).
int zeph_tick(ZephCore* core);
// The end texts of the last run, a line each, as their boxes show them; "" while it goes on.
const char* zeph_end_text(const ZephCore* core);
// Whether the last run showed the Clear box, and its simulated seconds at its end.
int zeph_cleared(const ZephCore* core);
double zeph_end_elapsed(const ZephCore* core);

// The particle and clock as they stand: 0 x, 1 y, 2 vx, 3 vy, 4 ax, 5 ay (pixels, pixels per
// second and per second squared), 6 the simulated seconds of the run.
double zeph_state(const ZephCore* core, int field);
// The status line's four texts (seconds, position, velocity, acceleration), tab-separated.
const char* zeph_status_texts(const ZephCore* core);

// Headless runs of a key file's text on the current level, as zeph-cli prints them: `run`'s end
// lines, or `trace`'s CSV (every `every`-th tick). The level is reopened first, so each starts
// as a fresh program would. NULL with zeph_error() set when the key text is refused.
const char* zeph_run_keys(ZephCore* core, const char* key_text, long long max_ticks);
const char* zeph_trace_keys(ZephCore* core, const char* key_text, long long max_ticks,
                            long long every);

// The field picture of the live run (zeph_start, zeph_tick and the rest draw into it): 1000 x 750
// pixels of 4 bytes, red, green, blue and alpha 255, rows top to bottom, as the desktop draws it
// pixel for pixel except the status line's text, which is not drawn (its band, rows 0 to 19, is
// reported as drawn).
const uint8_t* zeph_pixels(const ZephCore* core);
// Takes the boxes drawn since the last call (at most 4 that together cover every pixel drawn):
// their number; zeph_rects() then holds x, y, width, height of each.
int zeph_take_rects(ZephCore* core);
const int32_t* zeph_rects(const ZephCore* core);
// Plays a key file's text as zeph_run_keys does and returns the picture as zeph-cli render
// --keys draws it (at the first end box, else after the last tick), in zeph_pixels()'s layout.
const uint8_t* zeph_render_keys(ZephCore* core, const char* key_text, long long max_ticks);

#ifdef __cplusplus
}
#endif
