#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace zeph {

namespace {

constexpr int MAX_DEPTH = 64;

class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    JsonParseResult Run() {
        JsonValue v;
        SkipSpace();
        if (!Value(v, 0)) return Fail();
        SkipSpace();
        if (pos_ != s_.size()) {
            error_ = "unexpected text after the value";
            return Fail();
        }
        return JsonParseResult{std::move(v), {}};
    }

  private:
    JsonParseResult Fail() const {
        return JsonParseResult{std::nullopt, error_ + " at byte " + std::to_string(pos_)};
    }
    bool Error(const char* what) {
        if (error_.empty()) error_ = what;
        return false;
    }
    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek() const { return s_[pos_]; }
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            ++pos_;
        }
    }
    bool Literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return Error("invalid literal");
        pos_ += word.size();
        return true;
    }

    bool Value(JsonValue& v, int depth) {
        if (AtEnd()) return Error("unexpected end of input");
        switch (Peek()) {
            case '{':
                return Object(v, depth + 1);
            case '[':
                return Array(v, depth + 1);
            case '"':
                v.kind = JsonValue::Kind::String;
                return String(v.text);
            case 't':
                v.kind = JsonValue::Kind::Bool;
                v.boolean = true;
                return Literal("true");
            case 'f':
                v.kind = JsonValue::Kind::Bool;
                return Literal("false");
            case 'n':
                v.kind = JsonValue::Kind::Null;
                return Literal("null");
            default:
                v.kind = JsonValue::Kind::Number;
                return Number(v.text);
        }
    }

    bool Object(JsonValue& v, int depth) {
        if (depth > MAX_DEPTH) return Error("nesting too deep");
        v.kind = JsonValue::Kind::Object;
        ++pos_;
        SkipSpace();
        if (!AtEnd() && Peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (AtEnd() || Peek() != '"') return Error("expected a member name");
            std::string name;
            if (!String(name)) return false;
            SkipSpace();
            if (AtEnd() || Peek() != ':') return Error("expected ':'");
            ++pos_;
            SkipSpace();
            JsonValue member;
            if (!Value(member, depth)) return false;
            if (!v.members.emplace(std::move(name), std::move(member)).second) {
                return Error("duplicate member name");
            }
            SkipSpace();
            if (AtEnd()) return Error("unexpected end of input");
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            if (Peek() != ',') return Error("expected ',' or '}'");
            ++pos_;
        }
    }

    bool Array(JsonValue& v, int depth) {
        if (depth > MAX_DEPTH) return Error("nesting too deep");
        v.kind = JsonValue::Kind::Array;
        ++pos_;
        SkipSpace();
        if (!AtEnd() && Peek() == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            JsonValue item;
            if (!Value(item, depth)) return false;
            v.items.push_back(std::move(item));
            SkipSpace();
            if (AtEnd()) return Error("unexpected end of input");
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            if (Peek() != ',') return Error("expected ',' or ']'");
            ++pos_;
        }
    }

    bool Number(std::string& out) {
        const std::size_t start = pos_;
        const auto digits = [&] {
            const std::size_t from = pos_;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++pos_;
            return pos_ > from;
        };
        if (!AtEnd() && Peek() == '-') ++pos_;
        if (!AtEnd() && Peek() == '0') {
            ++pos_;
        } else if (!digits()) {
            return Error("invalid number");
        }
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            if (!digits()) return Error("invalid number");
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
            if (!digits()) return Error("invalid number");
        }
        out.assign(s_.substr(start, pos_ - start));
        return true;
    }

    bool Hex4(unsigned& out) {
        if (s_.size() - pos_ < 4) return Error("invalid escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9') {
                out |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                out |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                out |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return Error("invalid escape");
            }
        }
        return true;
    }

    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at pos_, validated (no overlong forms, no surrogates).
    bool Utf8(std::string& out) {
        const auto b0 = static_cast<unsigned char>(s_[pos_]);
        int extra;
        unsigned cp;
        if (b0 < 0x80) {
            extra = 0;
            cp = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1;
            cp = b0 & 0x1Fu;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2;
            cp = b0 & 0x0Fu;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3;
            cp = b0 & 0x07u;
        } else {
            return Error("invalid UTF-8");
        }
        if (s_.size() - pos_ <= static_cast<std::size_t>(extra)) return Error("invalid UTF-8");
        for (int i = 1; i <= extra; ++i) {
            const auto b = static_cast<unsigned char>(s_[pos_ + i]);
            if ((b & 0xC0) != 0x80) return Error("invalid UTF-8");
            cp = (cp << 6) | (b & 0x3Fu);
        }
        static constexpr unsigned MIN_OF_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MIN_OF_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return Error("invalid UTF-8");
        }
        out.append(s_.substr(pos_, static_cast<std::size_t>(extra) + 1));
        pos_ += static_cast<std::size_t>(extra) + 1;
        return true;
    }

    bool String(std::string& out) {
        ++pos_;  // the opening quote
        for (;;) {
            if (AtEnd()) return Error("unterminated string");
            const char c = Peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return Error("control character in string");
            if (c != '\\') {
                if (!Utf8(out)) return false;
                continue;
            }
            ++pos_;
            if (AtEnd()) return Error("invalid escape");
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return Error("lone surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low;
                        if (s_.substr(pos_, 2) != "\\u") return Error("lone surrogate");
                        pos_ += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return Error("lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    return Error("invalid escape");
            }
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
};

bool IsJsonNumber(std::string_view literal) {
    const JsonParseResult r = ParseJson(literal);
    return r.value && r.value->kind == JsonValue::Kind::Number;
}

}  // namespace

JsonParseResult ParseJson(std::string_view text) { return Parser(text).Run(); }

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
