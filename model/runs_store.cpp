#include "model/runs_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <span>
#include <system_error>

#include "model/file_descriptor.h"
#include "model/file_error.h"
#include "model/key_file.h"
#include "model/scene_file.h"
#include "model/sha256.h"

namespace zeph {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view KEYS_SUFFIX = ".keys";
constexpr std::string_view BEST_NAME = "best.keys";
constexpr std::string_view LAST_NAME = "last.keys";
constexpr std::string_view LOCK_NAME = ".lock";
constexpr std::size_t DATE_LENGTH = 15;  // YYYYMMDD-HHMMSS

std::string TimeText(double seconds) {
    char buffer[64];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

std::string DateText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return std::string(buffer, n);
}

// `text` as a number when it is all decimal digits.
std::optional<unsigned> Digits(std::string_view text) {
    unsigned v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

// YYYYMMDD-HHMMSS naming a moment that exists: a day of the month's calendar, a time of day
// (gmtime gives no leap second).
bool IsRealDate(std::string_view text) {
    namespace chr = std::chrono;
    const auto year = Digits(text.substr(0, 4)), month = Digits(text.substr(4, 2)),
               day = Digits(text.substr(6, 2)), hour = Digits(text.substr(9, 2)),
               minute = Digits(text.substr(11, 2)), second = Digits(text.substr(13, 2));
    if (!year || !month || !day || text[8] != '-' || !hour || !minute || !second) return false;
    const chr::year_month_day date{chr::year(static_cast<int>(*year)), chr::month(*month),
                                   chr::day(*day)};
    return date.ok() && *hour < 24 && *minute < 60 && *second < 60;
}

// A dated clear's name (YYYYMMDD-HHMMSS_<seconds>.keys or YYYYMMDD-HHMMSS_<seconds>_N.keys with a
// real date, a time above 0 and N from 2 without a leading zero), or nullopt for any other name.
std::optional<StoredRun> ParseRunName(const std::string& name) {
    if (name.size() <= DATE_LENGTH + 1 + KEYS_SUFFIX.size() || !name.ends_with(KEYS_SUFFIX) ||
        name[DATE_LENGTH] != '_' || !IsRealDate(std::string_view(name).substr(0, DATE_LENGTH))) {
        return std::nullopt;
    }
    StoredRun run;
    run.time_text =
        name.substr(DATE_LENGTH + 1, name.size() - DATE_LENGTH - 1 - KEYS_SUFFIX.size());
    if (const std::size_t mark = run.time_text.find('_'); mark != std::string::npos) {
        const std::string_view counter = std::string_view(run.time_text).substr(mark + 1);
        const std::optional<unsigned> n = Digits(counter);
        if (!n || *n < 2 || counter.front() == '0') return std::nullopt;
        run.counter = *n;
        run.time_text.resize(mark);
    }
    const char* end = run.time_text.data() + run.time_text.size();
    const auto r = std::from_chars(run.time_text.data(), end, run.simulated_time);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(run.simulated_time) ||
        !(run.simulated_time > 0)) {
        return std::nullopt;
    }
    run.date = name.substr(0, 4) + '-' + name.substr(4, 2) + '-' + name.substr(6, 2) + ' ' +
               name.substr(9, 2) + ':' + name.substr(11, 2) + ':' + name.substr(13, 2);
    return run;
}

bool IsClearOf(const KeyScriptNotes& notes, const std::string& level_id) {
    return notes.level_id == level_id &&
           std::any_of(notes.results.begin(), notes.results.end(),
                       [](const std::string& r) { return IsClearResult(r); });
}

// The key file at `path` when it is a regular file (a symbolic link is not, whatever it names)
// that ReadKeyFile reads.
std::optional<KeyFile> ReadStoreFile(const fs::path& path) {
    std::string error;
    return ReadKeyFile(path.string(), SymbolicLinks::Refuse, error);
}

struct Clear {
    StoredRun run;
    std::string text;
};

bool Faster(const StoredRun& a, const StoredRun& b) {
    if (a.simulated_time != b.simulated_time) return a.simulated_time < b.simulated_time;
    if (a.date != b.date) return a.date < b.date;
    if (a.counter != b.counter) return a.counter < b.counter;
    return a.path < b.path;
}

// The dated name of a clear, the `counter`-th of its second and time.
std::string RunName(const FinishedRun& run, unsigned counter) {
    std::string name = DateText(run.end) + '_' + TimeText(run.simulated_time);
    if (counter > 1) name += '_' + std::to_string(counter);
    return name + std::string(KEYS_SUFFIX);
}

// mkostemp's six characters.
bool IsTempSuffix(std::string_view text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// Whether `name` is that of a file ReplaceFile writes before renaming it to one of the store's:
// ".NAME.XXXXXX".
bool IsStoreTempName(const std::string& name) {
    if (name.size() < 2 + 6 || name[0] != '.' || name[name.size() - 7] != '.' ||
        !IsTempSuffix(std::string_view(name).substr(name.size() - 6))) {
        return false;
    }
    const std::string target = name.substr(1, name.size() - 8);
    return target == BEST_NAME || target == LAST_NAME || ParseRunName(target).has_value();
}

// Removes the regular files in `folder` that IsStoreTempName names and that were last written
// ABANDONED_WRITE_AGE or more before `now`.
void RemoveAbandonedWrites(const fs::path& folder, std::chrono::system_clock::time_point now) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsStoreTempName(it->path().filename().string())) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
        if (now - written >= ABANDONED_WRITE_AGE) ::unlink(it->path().c_str());
    }
}

// The clears in a level's folder, fastest first; with `first_only` at most one, whichever the
// folder gives first. A folder that does not exist holds none; one that cannot be read holds none
// and sets `error`.
std::vector<Clear> ReadClears(const fs::path& folder, const std::string& level_id, bool first_only,
                              std::string& error) {
    std::vector<Clear> clears;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec == std::errc::no_such_file_or_directory) return clears;
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        auto run = ParseRunName(it->path().filename().string());
        if (!run) continue;
        std::optional<KeyFile> file = ReadStoreFile(it->path());
        if (!file || !IsClearOf(file->script.notes, level_id)) continue;
        const KeyScriptNotes& notes = file->script.notes;
        if (notes.time) {
            if (!(*notes.time > 0)) continue;
            run->simulated_time = *notes.time;
        }
        run->path = it->path().string();
        run->hinted = notes.hint || notes.assisted;
        clears.push_back({std::move(*run), std::move(file->text)});
        if (first_only) return clears;
    }
    if (ec) {
        error = folder.string() + ": cannot be read: " + FileErrorReason(ec);
        return {};
    }
    std::sort(clears.begin(), clears.end(),
              [](const Clear& a, const Clear& b) { return Faster(a.run, b.run); });
    return clears;
}

// Why `path` cannot hold the store's folders: it or a folder above it exists and is not a folder
// (a link to one is one), or cannot be looked at. A path that does not exist yet can.
std::optional<std::string> NotAFolder(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::nullopt;
        return path.string() + ": is not a folder";
    }
    const int error = errno;
    if (error == ENOENT) return std::nullopt;
    if (error == ENOTDIR) {
        for (fs::path above = path.parent_path(); above.has_relative_path();
             above = above.parent_path()) {
            if (::stat(above.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
                return above.string() + ": is not a folder";
            }
        }
    }
    return path.string() + ": cannot be read: " + FileErrorReason(error);
}

std::optional<std::string> Replace(const fs::path& path, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::error_code ec =
        ReplaceFile(path.string(), std::span(bytes, text.size()), LinkHandling::Replace);
    if (!ec) return std::nullopt;
    return path.string() + ": cannot be written: " + FileErrorReason(ec);
}

// An exclusive flock(2) on the level folder's lock file, held until destruction (the close
// releases it). Every save takes it, so a save lists, decides and writes alone.
class FolderLock {
  public:
    std::optional<std::string> Acquire(const fs::path& folder) {
        const std::string path = (folder / LOCK_NAME).string();
        constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        file_.fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0666);
        if (file_.fd < 0) {
            const int error = errno;
            // A folder this process may read and not write: its save fails at its first write,
            // which names the file the run would have gone to. A read-only descriptor locks
            // as well on a local file system.
            if (error == EACCES || error == EPERM || error == EROFS) {
                file_.fd = ::open(path.c_str(), O_RDONLY | flags);
            }
            if (file_.fd < 0) return path + ": cannot be written: " + FileErrorReason(error);
        }
        while (::flock(file_.fd, LOCK_EX) != 0) {
            if (errno != EINTR) return path + ": cannot be locked: " + FileErrorReason(errno);
        }
        return std::nullopt;
    }

  private:
    FileDescriptor file_;
};

}  // namespace

std::string LevelId(const Scene& scene) {
    // The live thrust is written too, but it is the arrow keys of the moment, not the level: F5
    // recomputes it from no keys, and a file saved with a key held holds the same level.
    Scene level = scene;
    level.particle.thrust_x = 0;
    level.particle.thrust_y = 0;
    const std::vector<std::uint8_t> contents = WriteContents(level, {});
    return ToHex(Sha256(std::span(contents).first(SCENE_BLOCK_SIZE)));
}

std::optional<std::string> DefaultRunsStore(const char* xdg_data_home, const char* home) {
    fs::path data;
    if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute()) {
        data = xdg_data_home;
    } else if (home != nullptr && fs::path(home).is_absolute()) {
        data = fs::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return (data / "zeph" / "runs").string();
}

std::optional<std::string> RecordFinishedRun(const std::string& store, const std::string& level_id,
                                             const FinishedRun& run) {
    if (store.empty()) return "the runs store has no path";
    const fs::path folder = fs::path(store) / level_id;
    if (const auto problem = NotAFolder(store)) return problem;
    if (const auto problem = NotAFolder(folder)) return problem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        if (const auto problem = NotAFolder(folder)) return problem;
        return folder.string() + ": cannot be created: " + FileErrorReason(ec);
    }
    FolderLock lock;
    if (const auto failed = lock.Acquire(folder)) return failed;
    RemoveAbandonedWrites(folder, std::chrono::system_clock::now());

    // The clear this save added, taken back when best.keys cannot follow it, so that best.keys and
    // the clears agree.
    std::optional<fs::path> added;
    if (run.cleared) {
        std::string error;
        const std::optional<KeyScript> script = ReadKeyScript(run.key_file_text, error);
        if (!ParseRunName(RunName(run, 1)) || !script || !IsClearOf(script->notes, level_id) ||
            (script->notes.time && !(*script->notes.time > 0))) {
            return folder.string() + ": not kept: the run is no clear of this level";
        }
        // Whatever holds a name, a clear or not, keeps it.
        fs::path dated;
        for (unsigned counter = 1;; ++counter) {
            dated = folder / RunName(run, counter);
            // A name that cannot be looked at is left to Replace to fail on.
            const fs::file_type type = fs::symlink_status(dated, ec).type();
            if (type == fs::file_type::not_found || type == fs::file_type::none) break;
        }
        if (auto failed = Replace(dated, run.key_file_text)) return failed;
        added = dated;
    }
    const auto take_back = [&] {
        if (added) ::unlink(added->c_str());
    };
    std::string error;
    const std::vector<Clear> clears = ReadClears(folder, level_id, false, error);
    if (!error.empty()) {
        take_back();
        return error;
    }
    const fs::path best = folder / BEST_NAME;
    if (clears.empty()) {
        // No clear, no best; a folder by that name is not ours to remove.
        if (::unlink(best.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
            return best.string() + ": cannot be removed: " + FileErrorReason(errno);
        }
    } else if (const auto kept = ReadStoreFile(best); !kept || kept->text != clears.front().text) {
        if (auto failed = Replace(best, clears.front().text)) {
            if (added && clears.front().run.path == added->string()) take_back();
            return failed;
        }
    }
    return Replace(folder / LAST_NAME, run.key_file_text);
}

std::vector<StoredRun> ListRuns(const std::string& store, const std::string& level_id,
                                std::string* error) {
    const fs::path folder = fs::path(store) / level_id;
    std::optional<std::string> problem = NotAFolder(store);
    if (!problem) problem = NotAFolder(folder);
    std::string read_error;
    std::vector<Clear> clears;
    if (!problem) clears = ReadClears(folder, level_id, false, read_error);
    if (!read_error.empty()) problem = read_error;
    if (problem) {
        if (error != nullptr) *error = *problem;
        return {};
    }
    std::vector<StoredRun> runs;
    runs.reserve(clears.size());
    for (Clear& c : clears) runs.push_back(std::move(c.run));
    return runs;
}

bool HasClear(const std::string& store, const std::string& level_id) {
    std::string error;
    return !ReadClears(fs::path(store) / level_id, level_id, true, error).empty();
}

}  // namespace zeph
