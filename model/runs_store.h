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
//   YYYYMMDD-HHMMSS_<seconds>.keys  each cleared run, by its end (UTC) and simulated time with
//                                   six significant digits
//   last.keys                       the latest run, whatever its end
//   best.keys                       the fastest clear
// `xdg_data_home` and `home` are the environment's values (nullptr when unset): the store is
// $XDG_DATA_HOME/zeph/runs, with ~/.local/share when XDG_DATA_HOME is unset, empty or relative.
// nullopt when neither gives an absolute folder.
std::optional<std::string> DefaultRunsStore(const char* xdg_data_home, const char* home);

struct FinishedRun {
    std::string key_file_text;  // the recording, as WriteKeyScript gives it
    bool cleared = false;       // the goal was reached
    double simulated_time = 0;  // seconds, the clock at the end
    std::chrono::system_clock::time_point end;
};

// Stores a run: last.keys always; for a clear also its dated file, and best.keys when no stored
// clear of the level is as fast (by the six digits of the names). Each file is replaced
// atomically. Stops at the first failure with a one-line message naming the path; a store that
// cannot be written (a read-only folder) is left as it was.
std::optional<std::string> RecordFinishedRun(const std::string& store, const std::string& level_id,
                                             const FinishedRun& run);

struct StoredRun {
    double simulated_time = 0;
    std::string time_text;  // as the name has it
    std::string date;       // "YYYY-MM-DD HH:MM:SS" UTC
    std::string path;
};

// The stored clears of a level, fastest first, ties by date then name; none for a missing
// folder. Names of other forms are ignored.
std::vector<StoredRun> ListRuns(const std::string& store, const std::string& level_id);

}  // namespace zeph
