#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <utility>

namespace zeph {

// A stream buffer that hands each line written to it, without its line break, to a function: a
// command's report read line by line as it is written (a line not ended is never handed on).
class LineSink final : public std::streambuf {
  public:
    explicit LineSink(std::function<void(const std::string&)> take) : take_(std::move(take)) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') {
            take_(line_);
            line_.clear();
        } else {
            line_ += traits_type::to_char_type(c);
        }
        return c;
    }

  private:
    std::function<void(const std::string&)> take_;
    std::string line_;
};

}  // namespace zeph
