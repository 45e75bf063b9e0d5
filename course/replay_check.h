#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/key_script.h"

namespace zeph {

// What a key file's notes say against the level and the replay, as lines for stderr after
// "zeph-cli: ". `path` is the key file as named on the command line.

// "PATH: recorded on another level; it is played on this one anyway" when the file's "# level"
// note names a level other than `level_id`; nullopt without the note or with this level's id.
std::optional<std::string> OtherLevelWarning(const std::string& path, const KeyScriptNotes& notes,
                                             const std::string& level_id);

// `PATH: recorded as "A", replayed as "B"` when the file has "# result" notes and the replay's
// end messages differ from them; two messages of one tick read "A" then "B". `replayed` is
// what the run printed: its end messages, or the one line of a run without an outcome. nullopt
// without a "# result" note (a key file written by hand, or a run stopped by Esc) or when they
// agree.
std::optional<std::string> ResultWarning(const std::string& path, const KeyScriptNotes& notes,
                                         const std::vector<std::string>& replayed);

}  // namespace zeph
