// Feeds arbitrary bytes to the level-file reader. Beyond the sanitizers it checks two contracts:
// a failure carries one of the two open texts, and whatever opens is saved and reopened without
// losing the carried objects or the scene fields.
#include <cstdint>
#include <cstdlib>

#include "model/scene_file.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

// libgsf 1.14.50 leaks a directory entry it drops while opening some damaged files. Its frames
// show up in a leak's stack only with the slow unwinder (the system libraries keep no frame
// pointers).
extern "C" const char* __lsan_default_suppressions() { return "leak:libgsf-1.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zeph;
    const OpenResult result = ReadLevelBytes({data, size});
    if (!result.level) {
        Require(result.error == TEXT_UNEXPECTED_FORMAT || result.error == TEXT_OPEN_FAILED);
        return 0;
    }
    const LoadedLevel& level = *result.level;
    if (!level.has_scene) return 0;
    const auto saved = BuildLevelFile(level.scene, level.embedded);
    Require(saved.has_value());
    const OpenResult again = ReadLevelBytes(*saved);
    Require(again.level.has_value() && again.level->has_scene);
    Require(again.level->version == LEVEL_FORMAT_VERSION);
    Require(again.level->embedded == level.embedded);
    Require(WriteContents(again.level->scene, again.level->embedded) ==
            WriteContents(level.scene, level.embedded));
    return 0;
}
