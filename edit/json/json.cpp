#include "edit/json/json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace zeph {

namespace {

// Levels of nested arrays and objects a document may have: the tree is freed recursively, so
// its depth is bounded; a level document needs three.
constexpr std::size_t MAX_DEPTH = 64;

// nlohmann-json's exception id for a number literal beyond the range of a double.
constexpr int NUMBER_OVERFLOW_ID = 406;

// A member name as it may stand in a one-line message: control characters become '?'.
std::string Printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return text;
}

// Builds the tree from nlohmann-json's events. Its own tree keeps the last of duplicate members
// and numbers only as values; this one refuses duplicates and keeps each number's text.
class TreeBuilder final : public nlohmann::json::json_sax_t {
  public:
    bool null() override { return Add(JsonValue{}); }
    bool boolean(bool value) override {
        JsonValue v;
        v.kind = JsonValue::Kind::Bool;
        v.boolean = value;
        return Add(std::move(v));
    }
    // Only literals with a minus sign come here; of those only "-0" is not the text of its value.
    bool number_integer(number_integer_t value) override {
        return Number(value == 0 ? "-0" : std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return Number(text); }
    bool string(string_t& value) override {
        JsonValue v;
        v.kind = JsonValue::Kind::String;
        v.text = std::move(value);
        return Add(std::move(v));
    }
    bool binary(binary_t&) override { return false; }  // never in JSON text
    bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (open_.back().value->members.contains(name)) {
            const std::string where = Path(open_.size() - 1);
            return Fail((where.empty() ? "the document" : where) + " has \"" + Printable(name) +
                        "\" twice");
        }
        open_.back().key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
        if (e.id == NUMBER_OVERFLOW_ID) {
            const std::string where = Path(open_.size());
            return Fail((where.empty() ? "the number" : where) + " is out of range");
        }
        // "[json.exception.parse_error.101] parse error at line 1, column 9: ...": the part after
        // the exception's name.
        const std::string what = e.what();
        const auto name_end = what.find("] ");
        return Fail(name_end == std::string::npos ? what : what.substr(name_end + 2));
    }

    JsonParseResult Result() {
        if (!error_.empty()) return {std::nullopt, std::move(error_)};
        return {std::move(root_), {}};
    }

  private:
    struct OpenValue {
        JsonValue* value;
        std::string key;  // of an object: the member being read
    };

    bool Fail(std::string error) {
        if (error_.empty()) error_ = std::move(error);
        return false;
    }

    // Where the value being read stands, through the first `levels` open values: "charges[3].x".
    // Empty for the document itself.
    std::string Path(std::size_t levels) const {
        std::string path;
        for (std::size_t i = 0; i < levels; ++i) {
            const OpenValue& o = open_[i];
            if (o.value->kind == JsonValue::Kind::Array) {
                // The item being read: still open below this level, or the next one.
                const std::size_t index = o.value->items.size() - (i + 1 < open_.size() ? 1 : 0);
                path += "[" + std::to_string(index) + "]";
            } else {
                if (!path.empty()) path += '.';
                path += Printable(o.key);
            }
        }
        return path;
    }

    // Puts `v` where the next value goes. The member name was checked when it was read.
    JsonValue* Place(JsonValue&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        OpenValue& parent = open_.back();
        if (parent.value->kind == JsonValue::Kind::Array) {
            parent.value->items.push_back(std::move(v));
            return &parent.value->items.back();
        }
        return &parent.value->members.emplace(parent.key, std::move(v)).first->second;
    }

    bool Add(JsonValue&& v) {
        Place(std::move(v));
        return true;
    }

    bool Number(std::string literal) {
        JsonValue v;
        v.kind = JsonValue::Kind::Number;
        v.text = std::move(literal);
        return Add(std::move(v));
    }

    // The tree is freed recursively, so its depth is limited.
    bool Open(JsonValue::Kind kind) {
        if (open_.size() == MAX_DEPTH) {
            return Fail("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        }
        JsonValue v;
        v.kind = kind;
        open_.push_back({Place(std::move(v)), {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    JsonValue root_;
    std::vector<OpenValue> open_;
    std::string error_;
};

bool IsJsonNumber(std::string_view literal) {
    const JsonParseResult r = ParseJson(literal);
    return r.value && r.value->kind == JsonValue::Kind::Number;
}

}  // namespace

JsonParseResult ParseJson(std::string_view text) {
    // nlohmann-json skips a byte order mark; JSON text has none.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return {std::nullopt, "a byte order mark before the value"};
    }
    TreeBuilder builder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    return builder.Result();
}

std::optional<std::string> FormatJsonNumber(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    if (r.ec != std::errc()) return std::nullopt;
    return std::string(buf, r.ptr);
}

std::optional<double> JsonNumberToDouble(std::string_view literal) {
    if (!IsJsonNumber(literal)) return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (r.ec != std::errc() || r.ptr != literal.data() + literal.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> JsonNumberToInteger(std::string_view literal, long long min,
                                             long long max) {
    if (!IsJsonNumber(literal) || literal.find_first_of(".eE") != std::string_view::npos) {
        return std::nullopt;
    }
    long long value = 0;
    const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (r.ec != std::errc() || r.ptr != literal.data() + literal.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace zeph
