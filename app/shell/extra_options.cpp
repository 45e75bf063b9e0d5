#include "app/shell/extra_options.h"

#include "model/key_file.h"

namespace zeph {

namespace {

constexpr const char* REPLAY_OPTION = "--replay";
constexpr const char* COURSE_OPTION = "--course";
constexpr const char* LANGUAGE_OPTION = "--lang";
// Ends the options of this program, as in zeph-cli; it and what follows are the shell's.
constexpr const char* END_OF_OPTIONS = "--";

}  // namespace

std::optional<ExtraOptions> TakeExtraOptions(const std::vector<std::string>& args,
                                             std::string& error) {
    ExtraOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == END_OF_OPTIONS) {
            options.rest.insert(options.rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i),
                                args.end());
            break;
        }
        if (args[i] == COURSE_OPTION) {
            if (options.course) {
                error = "--course given twice";
                return std::nullopt;
            }
            options.course = true;
        } else if (args[i] == REPLAY_OPTION) {
            if (options.replay_key_file) {
                error = "--replay given twice";
                return std::nullopt;
            }
            if (i + 1 == args.size() || args[i + 1] == END_OF_OPTIONS) {
                error = "--replay takes KEYFILE LEVEL";
                return std::nullopt;
            }
            options.replay_key_file = args[++i];
        } else if (args[i] == LANGUAGE_OPTION) {
            if (options.language) {
                error = "--lang given twice";
                return std::nullopt;
            }
            if (i + 1 == args.size() || !LanguageOfCode(args[i + 1])) {
                error = "--lang takes en or ja";
                return std::nullopt;
            }
            options.language = LanguageOfCode(args[++i]);
        } else {
            options.rest.push_back(args[i]);
        }
    }
    return options;
}

std::optional<KeyScript> ReadReplayFile(const std::string& path, std::string& error) {
    std::optional<KeyFile> file = ReadKeyFile(path, SymbolicLinks::Follow, error);
    if (!file) return std::nullopt;
    return std::move(file->script);
}

}  // namespace zeph
