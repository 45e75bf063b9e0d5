#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/key_script.h"

namespace zeph {

// "--replay KEYFILE" among the arguments: `key_file` set and both taken out of `rest`, which is
// then the ordinary command line (in which any other argument beginning with "-" stays a
// switch).
struct ReplayRequest {
    std::optional<std::string> key_file;
    std::vector<std::string> rest;
};

// nullopt with `error` set when "--replay" has no argument after it or comes twice.
std::optional<ReplayRequest> TakeReplayOption(const std::vector<std::string>& args,
                                              std::string& error);

// Largest key file a replay reads: a run of a million key messages is far below it.
inline constexpr long long MAX_KEY_FILE_SIZE = 64LL << 20;

// The key file of a replay. Only a regular file is opened, so a folder, a pipe or a device never
// blocks or feeds the start-up. nullopt with `error` ("PATH: cannot be read: ..." or the
// parser's message) on failure.
std::optional<KeyScript> ReadReplayFile(const std::string& path, std::string& error);

}  // namespace zeph
