#include "solve/progress.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zeph {

std::string ProgressText(const SearchProgress& progress) {
    std::string closest = "-";
    if (std::isfinite(progress.closest_px)) {
        std::array<char, 64> buffer{};
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                     progress.closest_px, std::chars_format::fixed, 1);
        closest.assign(buffer.data(), r.ptr);
    }
    return "searched " + std::to_string(progress.ticks) + " ticks, " +
           std::to_string(progress.cells) + " cells archived, closest " + closest +
           " px from the goal";
}

ProgressTimer::ProgressTimer(double interval_seconds, std::function<double()> now,
                             std::function<void(const SearchProgress&)> report)
    : interval_(interval_seconds),
      now_(std::move(now)),
      report_(std::move(report)),
      next_(now_() + interval_) {}

bool ProgressTimer::Poll(const SearchProgress& progress) {
    const double now = now_();
    if (now < next_) return false;
    report_(progress);
    // From now, not from the missed mark: a late poll does not bring a burst of reports.
    next_ = now + interval_;
    return true;
}

void ProgressPrinter::Print(const SearchProgress& progress) {
    const std::string text = text_(progress);
    if (!terminal_) {
        out_ << text << '\n' << std::flush;
        return;
    }
    out_ << '\r' << text;
    if (text.size() < shown_) out_ << std::string(shown_ - text.size(), ' ');
    out_ << std::flush;
    shown_ = text.size();
}

void ProgressPrinter::Finish() {
    if (shown_ == 0) return;
    out_ << '\n' << std::flush;
    shown_ = 0;
}

}  // namespace zeph
