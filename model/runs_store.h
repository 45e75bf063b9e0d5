#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/scene.h"

namespace zeph {

// A level's id in the runs store: SHA-256 of its scene block (the first SCENE_BLOCK_SIZE bytes
// of "Contents", model/scene_file.h) as the file format would write the scene now with no arrow
// key held (live thrust 0, as every run starts), in lower-case hex. An edited, unsaved level has
// its own id; the level file and the run started from it have the same one.
std::string LevelId(const Scene& scene);

// The runs store: a folder per level id, holding
//   YYYYMMDD-HHMMSS_<seconds>.keys    each cleared run, by its end (UTC) and simulated time with
//   YYYYMMDD-HHMMSS_<seconds>_N.keys  six significant digits; the N-th clear (N from 2, no
//                                     leading zero) of the same second and time gets "_N"
//   last.keys                         the latest run, whatever its end
//   best.keys                         the fastest clear, a copy of its dated file
//   .lock                             empty; a save holds flock(2) on it, so that saves of two
//                                     programs at once do not decide the best on the same listing
//   .NAME.XXXXXX                      a file being written, renamed to NAME when done; one a save
//                                     was interrupted in is removed by a later save
// A clear is a dated file that is a regular file (a symbolic link is not), whose name holds a
// real date and a time above 0, and whose content is a key file (ReadKeyFile) with the level's
// id in its `# level` note, a clear among its `# result` notes (IsClearResult) and, when it has
// a `# time` note, a time above 0 there. Its time is that note's, exactly; the name's, for a
// clear recorded before the note. Anything else in the folder, whatever its name, is no clear:
// not listed, never the best.

// The store of the environment: `xdg_data_home` and `home` are its values (nullptr when unset);
// the store is $XDG_DATA_HOME/zeph/runs, with ~/.local/share when XDG_DATA_HOME is unset, empty
// or relative. nullopt when neither gives an absolute folder.
std::optional<std::string> DefaultRunsStore(const char* xdg_data_home, const char* home);

struct FinishedRun {
    std::string key_file_text;  // the recording, as WriteKeyScript gives it
    bool cleared = false;       // the goal was reached
    double simulated_time = 0;  // seconds, the clock at the end
    std::chrono::system_clock::time_point end;
};

// How old a file being written must be before a save takes it for one left by an interrupted save
// and removes it. The store's own writes are all made under the level's lock; the age spares a
// writer that does not take it.
inline constexpr std::chrono::minutes ABANDONED_WRITE_AGE{5};

// Stores a run under the level's lock: first the files being written that ABANDONED_WRITE_AGE or
// more ago an interrupted save left are removed; for a clear its dated file, under the first of
// its names that is free (never over an older clear); then best.keys, decided
// again from the clears in the folder and rewritten whenever it is not the fastest one's copy (so
// a damaged, deleted or stale best.keys is repaired by any save); then last.keys. Files are
// replaced whole (written beside, then renamed over the old one; a symbolic link is replaced, not
// written through). The first failure ends the save with one line naming the path and why
// ("<path>: cannot be written: no space left on device"; "<path>: is not a folder" for a store,
// level folder or folder above them that is something else), and leaves best.keys and the clears
// agreeing: a clear whose best.keys cannot be written has its dated file removed again; when
// last.keys fails the clear is kept and last.keys is the run before. A run given as cleared must
// be a clear of the level as above (its recording, its time), or nothing is stored.
std::optional<std::string> RecordFinishedRun(const std::string& store, const std::string& level_id,
                                             const FinishedRun& run);

struct StoredRun {
    double simulated_time = 0;  // seconds: the `# time` note's, else the name's
    std::string time_text;      // as the name has it
    std::string date;           // "YYYY-MM-DD HH:MM:SS" UTC
    unsigned counter = 1;       // N of a name's "_N", else 1
    std::string path;
    bool hinted = false;  // its key file has the "# hint" or the "# assisted" note
};

// The stored clears of a level, fastest first, ties by date, then counter, then name; none for a
// missing store or level folder. When the store or the level folder is not a folder or cannot be
// read, none, and `error` (when given) says so in one line naming the path.
std::vector<StoredRun> ListRuns(const std::string& store, const std::string& level_id,
                                std::string* error = nullptr);

// Whether the level has a clear in the store; the same as a non-empty ListRuns, without reading
// past the first clear found.
bool HasClear(const std::string& store, const std::string& level_id);

}  // namespace zeph
