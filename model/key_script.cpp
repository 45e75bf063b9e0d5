#include "model/key_script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace zeph {

namespace {

// By ALL_ARROWS' order.
constexpr std::array<std::string_view, 4> KEY_NAMES{"left", "up", "right", "down"};

std::optional<Arrow> ArrowNamed(std::string_view name) {
    for (const Arrow a : ALL_ARROWS) {
        if (KeyName(a) == name) return a;
    }
    return std::nullopt;
}

std::optional<long long> WholeNumberFrom(std::string_view text, long long min) {
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min) return std::nullopt;
    return v;
}

std::optional<double> TimeFrom(std::string_view text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) ||
        !(v >= 0)) {
        return std::nullopt;
    }
    return v;
}

std::string TimeText(double seconds) {
    std::array<char, 32> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds);
    return std::string(buffer.data(), r.ptr);
}

// `line` with "# <name> " (or "# <name>" alone when `name` takes no value) removed, or nullopt.
std::optional<std::string_view> NoteValue(std::string_view line, std::string_view name) {
    if (!line.starts_with("# ")) return std::nullopt;
    line.remove_prefix(2);
    if (!line.starts_with(name)) return std::nullopt;
    line.remove_prefix(name.size());
    if (line.empty()) return line;
    if (line.front() != ' ') return std::nullopt;
    line.remove_prefix(1);
    return line;
}

// A comment line that begins as one of the notes does ("# level", ...; not necessarily one).
bool BeginsAsNote(std::string_view line) {
    for (const std::string_view name :
         {"# level", "# result", "# time", "# stopped", "# ticks", "# hint", "# assisted"}) {
        if (line.starts_with(name)) return true;
    }
    return false;
}

// A control character other than the tab: one that a rewrite of the note would not keep, or
// that would split or hide the note on a terminal.
bool HasControlCharacter(std::string_view line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) return true;
    }
    return false;
}

// A comment line that is one of the notes goes into `notes`; any other is ignored.
void ReadNote(std::string_view line, KeyScriptNotes& notes) {
    if (const auto v = NoteValue(line, "level"); v && !v->empty()) {
        notes.level_id = std::string(*v);
    } else if (const auto v = NoteValue(line, "result"); v && !v->empty()) {
        notes.results.emplace_back(*v);
    } else if (const auto v = NoteValue(line, "time")) {
        if (const auto t = TimeFrom(*v)) notes.time = *t;
    } else if (const auto v = NoteValue(line, "stopped"); v && v->empty()) {
        notes.stopped = true;
    } else if (const auto v = NoteValue(line, "ticks")) {
        if (const auto n = WholeNumberFrom(*v, 0)) notes.ticks = *n;
    } else if (const auto v = NoteValue(line, "hint"); v && v->empty()) {
        notes.hint = true;
    } else if (const auto v = NoteValue(line, "assisted"); v && v->empty()) {
        notes.assisted = true;
    }
}

}  // namespace

std::string_view KeyName(Arrow arrow) { return KEY_NAMES[static_cast<std::size_t>(arrow)]; }

std::optional<KeyScript> ReadKeyScript(std::string_view text, std::string& error) {
    KeyScript script;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] == '#') {
            const std::string_view comment = std::string_view(line).substr(first);
            if (BeginsAsNote(comment) && HasControlCharacter(comment)) {
                error = "line " + std::to_string(number) + ": a note holds a control character";
                return std::nullopt;
            }
            ReadNote(comment, script.notes);
            continue;
        }
        std::istringstream words(line);
        std::string tick_text, key_text, action, extra;
        words >> tick_text >> key_text >> action;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (action.empty() || (words >> extra)) return fail("expected TICK KEY down|up");
        KeyEvent e;
        const auto tick = WholeNumberFrom(tick_text, 1);
        if (!tick) return fail("TICK must be a whole number from 1");
        e.tick = *tick;
        const auto arrow = ArrowNamed(key_text);
        if (!arrow) return fail("KEY must be left, up, right or down");
        e.arrow = *arrow;
        if (action != "down" && action != "up") return fail("the action must be down or up");
        e.down = action == "down";
        script.events.push_back(e);
    }
    return script;
}

std::optional<std::vector<KeyEvent>> ParseKeyScript(std::string_view text, std::string& error) {
    auto script = ReadKeyScript(text, error);
    if (!script) return std::nullopt;
    return std::move(script->events);
}

std::string WriteKeyScript(const KeyScript& script) {
    std::string text;
    const KeyScriptNotes& n = script.notes;
    if (n.level_id) text += "# level " + *n.level_id + '\n';
    for (const std::string& r : n.results) text += "# result " + r + '\n';
    if (n.time) text += "# time " + TimeText(*n.time) + '\n';
    if (n.stopped) text += "# stopped\n";
    if (n.ticks) text += "# ticks " + std::to_string(*n.ticks) + '\n';
    if (n.hint) text += "# hint\n";
    if (n.assisted) text += "# assisted\n";
    for (const KeyEvent& e : script.events) {
        text += std::to_string(e.tick) + ' ' + std::string(KeyName(e.arrow)) +
                (e.down ? " down\n" : " up\n");
    }
    return text;
}

}  // namespace zeph
