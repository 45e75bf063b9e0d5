// The designer's live check on each level of a course: the wall time from the check's start to
// its first answer and to the simplified plan's key count, with the answer. Run it on two cores
// as a designer's machine may have them:
//   taskset -c 0,1 live_check_levels COURSE_FOLDER
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "model/course.h"
#include "model/scene_file.h"
#include "play/live_check.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* KindName(zeph::LiveCheckAnswer::Kind kind) {
    using Kind = zeph::LiveCheckAnswer::Kind;
    switch (kind) {
        case Kind::Cleared:
            return "clears";
        case Kind::NoKeys:
            return "no keys";
        case Kind::NotFound:
            return "not found";
        case Kind::Simplified:
            return "keys";
        case Kind::Forgiving:
            return "forgiving";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zeph;
    if (argc != 2) {
        std::fprintf(stderr, "usage: live_check_levels COURSE_FOLDER\n");
        return 2;
    }
    std::string error;
    const std::optional<Course> course = ReadCourseFolder(argv[1], error);
    if (!course) {
        std::fprintf(stderr, "live_check_levels: %s\n", error.c_str());
        return 1;
    }
    std::printf("%-22s %-10s %9s %12s %8s %6s\n", "level", "answer", "clear_s", "first_ms",
                "keys_ms", "keys");
    double worst = 0;
    for (const std::string& path : course->levels) {
        OpenResult opened = ReadLevelFile(path);
        if (!opened.level) {
            std::fprintf(stderr, "live_check_levels: %s\n", opened.error.c_str());
            return 1;
        }
        std::mutex mutex;
        std::condition_variable told;
        std::optional<LiveCheckAnswer> first, keys;
        double first_ms = 0, keys_ms = 0;
        LiveCheckSettings settings;
        settings.forgiving_seconds = 0.01;
        LiveCheck check;
        const Clock::time_point start = Clock::now();
        check.Start(opened.level->scene, settings, 1, [&](unsigned, const LiveCheckAnswer& answer) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            const std::lock_guard lock(mutex);
            if (!first) {
                first = answer;
                first_ms = ms;
            } else if (answer.kind == LiveCheckAnswer::Kind::Simplified) {
                keys = answer;
                keys_ms = ms;
            }
            told.notify_all();
        });
        {
            std::unique_lock lock(mutex);
            told.wait(lock, [&] { return first.has_value(); });
        }
        check.Wait();
        worst = std::max(worst, first_ms);
        const std::string name = std::filesystem::path(path).filename().string();
        std::printf("%-22s %-10s %9.2f %12.1f %8s %6s\n", name.c_str(), KindName(first->kind),
                    first->clear_seconds, first_ms,
                    keys ? std::to_string(static_cast<int>(keys_ms)).c_str() : "-",
                    keys ? std::to_string(keys->key_presses).c_str() : "-");
    }
    std::printf("slowest first answer: %.1f ms\n", worst);
    return 0;
}
