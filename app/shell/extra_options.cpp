/*
 * Separates the program's own options from the ordinary command line, builds the help and version
 * texts, and reads the key file of a replay. TakeExtraOptions makes one pass: what it recognises
 * fills the fields of ExtraOptions, and the remaining arguments are copied in their order to the
 * list that ParseCommandLine reads afterwards. It checks the options against each other but not
 * whether a level was named, which is left to the caller. Its error texts carry neither program
 * name nor newline, so the caller adds both.
 */
#include "app/shell/extra_options.h"

#include <algorithm>

#include "model/key_file.h"

namespace zeph {

namespace {

constexpr const char* REPLAY_OPTION = "--replay";
constexpr const char* COURSE_OPTION = "--course";
constexpr const char* DESIGN_OPTION = "--design";
constexpr const char* LANGUAGE_OPTION = "--lang";
constexpr const char* HELP_OPTION = "--help";
constexpr const char* VERSION_OPTION = "--version";
// Ends the options of this program, as in zeph-cli; it and what follows are the shell's.
constexpr const char* END_OF_OPTIONS = "--";

constexpr const char* USAGE_LINES[] = {
    "zeph [--lang en|ja] [LEVEL]",
    "zeph --course [FOLDER | LEVEL [--replay KEYFILE]]",
    "zeph --replay KEYFILE LEVEL",
    "zeph --design [FOLDER | LEVEL]",
};

struct OptionHelp {
    const char* option;
    const char* what;
};

constexpr OptionHelp OPTION_HELP[] = {
    {"LEVEL", "open this level file (without it, an empty level)"},
    {"--course [FOLDER|LEVEL]", "play the course played last, FOLDER's, or LEVEL's"},
    {"--design [FOLDER|LEVEL]", "build levels: LEVEL, FOLDER's first level, or a new one"},
    {"--replay KEYFILE", "LEVEL replays the key file once"},
    {"--lang en|ja", "the interface's language for this start"},
    {"--help", "print this help and exit"},
    {"--version", "print the version and exit"},
    {"--", "ends these options: the rest is the classic command line"},
};

}  // namespace

std::optional<ExtraOptions> TakeExtraOptions(const std::vector<std::string>& args,
                                             std::string& error) {
    ExtraOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // From "--course a -- --lang" the rest becomes "a", "--", "--lang". ParseCommandLine later
        // sees the "--" as a switch named "-" and ignores it.
        if (args[i] == END_OF_OPTIONS) {
            options.rest.insert(options.rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i),
                                args.end());
            break;
        }
        // The pass goes on after this option, so a mistake in a later argument is still reported
        // instead of the help.
        if (args[i] == HELP_OPTION) {
            options.help = true;
        } else if (args[i] == VERSION_OPTION) {
            options.version = true;
        } else if (args[i] == COURSE_OPTION) {
            if (options.course) {
                error = "--course given twice";
                return std::nullopt;
            }
            options.course = true;
        } else if (args[i] == DESIGN_OPTION) {
            if (options.design) {
                error = "--design given twice";
                return std::nullopt;
            }
            options.design = true;
        } else if (args[i] == REPLAY_OPTION) {
            if (options.replay_key_file) {
                error = "--replay given twice";
                return std::nullopt;
            }
            // The end of the list is tested first, which keeps args[i + 1] within range.
            if (i + 1 == args.size() || args[i + 1] == END_OF_OPTIONS) {
                error = "--replay takes KEYFILE LEVEL";
                return std::nullopt;
            }
            // The increment consumes the value; otherwise the next turn would copy it to the rest,
            // where it would pass for the level.
            options.replay_key_file = args[++i];
        } else if (args[i] == LANGUAGE_OPTION) {
            if (options.language) {
                error = "--lang given twice";
                return std::nullopt;
            }
            // The codes are compared exactly, so "EN" is refused like a missing value.
            if (i + 1 == args.size() || !LanguageOfCode(args[i + 1])) {
                error = "--lang takes en or ja";
                return std::nullopt;
            }
            options.language = LanguageOfCode(args[++i]);
        } else {
            options.rest.push_back(args[i]);
        }
    }
    // Tested after the loop because the options may come in either order.
    if (options.design && (options.course || options.replay_key_file)) {
        error = "--design takes neither --course nor --replay";
        return std::nullopt;
    }
    return options;
}

std::string HelpText() {
    std::string text;
    const char* before = "Usage: ";
    for (const char* line : USAGE_LINES) {
        text += before;
        text += line;
        text += '\n';
        // As wide as "Usage: ", so that the later lines stand under the first.
        before = "       ";
    }
    text += "\nA game and level editor of electric and magnetic forces.\n\nOptions:\n";
    // The widest option sets the column: "--course [FOLDER|LEVEL]" has 23 characters, so "--help"
    // with its 6 gets 23 - 6 + 2 = 19 spaces. Since the width is the maximum over the same table,
    // the unsigned subtraction cannot wrap.
    std::size_t width = 0;
    for (const OptionHelp& o : OPTION_HELP) width = std::max(width, std::string(o.option).size());
    for (const OptionHelp& o : OPTION_HELP) {
        const std::string option = o.option;
        text += "  " + option + std::string(width - option.size() + 2, ' ') + o.what + '\n';
    }
    text +=
        "\nAny other argument beginning with \"-\" is a switch of the classic command line;\n"
        "an unknown one is ignored. See zeph(6).\n";
    return text;
}

std::string VersionText() { return std::string("zeph ") + ZEPH_VERSION + '\n'; }

std::optional<KeyScript> ReadReplayFile(const std::string& path, std::string& error) {
    std::optional<KeyFile> file = ReadKeyFile(path, SymbolicLinks::Follow, error);
    if (!file) return std::nullopt;
    return std::move(file->script);
}

}  // namespace zeph
