#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shell/language.h"
#include "model/key_script.h"

namespace zeph {

// The options of this program beyond the shell's command line: "--replay KEYFILE" (the named
// level replays the key file), "--course" (the player's window: on the course played last, or on
// the course of the folder named, from its first level not cleared, or on the level named),
// "--design" (the designer's window: on the level named, the first level of the folder named, or
// a new level), "--lang
// en|ja" (the interface's language for this start, whatever the profile holds), "--help" and
// "--version" (HelpText or VersionText is printed and the program ends, before any window or
// display; they may come more than once). They are taken out of the arguments wherever they stand
// before "--", which ends them as in zeph-cli: "--" and everything after it go to `rest` as they
// are, even "--course". `rest` is the ordinary command line, in which any other argument beginning
// with "-" (the "--" too) stays a switch of the shell's, so the classic command line reads as it
// always has.
struct ExtraOptions {
    std::optional<std::string> replay_key_file;
    bool course = false;
    bool design = false;
    std::optional<Language> language;
    bool help = false;
    bool version = false;
    std::vector<std::string> rest;
};

// nullopt with `error` set when "--replay" has no argument after it ("--" is none), "--lang" is
// not followed by "en" or "ja", or an option comes twice; "--design" with "--course" or
// "--replay" is refused too. Together "--course" and "--replay" replay a level in the
// player's window.
std::optional<ExtraOptions> TakeExtraOptions(const std::vector<std::string>& args,
                                             std::string& error);

// The usage and every option above, one line each, for standard output; ends with a newline.
std::string HelpText();

// "zeph VERSION" and a newline.
std::string VersionText();

// The key file of a replay, read by ReadKeyFile following a symbolic link: only a regular file is
// read, so a folder, a pipe or a device never blocks or feeds the start-up. nullopt with `error`
// ("PATH: cannot be read: ..." or "PATH: line N: ...") on failure.
std::optional<KeyScript> ReadReplayFile(const std::string& path, std::string& error);

}  // namespace zeph
