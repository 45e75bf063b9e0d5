#pragma once

#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace zeph {

// How far a search has come.
struct SearchProgress {
    long long ticks = 0;  // simulated, over all jobs
    long long cells = 0;  // archived, over all jobs
    // The least distance from the particle's centre to the goal's edge at a state the search
    // looked at, in pixels (infinite before the first).
    double closest_px = std::numeric_limits<double>::infinity();
};

// "searched N ticks, M cells archived, closest C px from the goal" (C with one decimal, or "-"
// before any state was looked at).
std::string ProgressText(const SearchProgress& progress);

// Hands the progress on once every `interval_seconds` by `now` (seconds, from any origin): the
// first after one interval from the construction's reading of the clock.
class ProgressTimer {
  public:
    ProgressTimer(double interval_seconds, std::function<double()> now,
                  std::function<void(const SearchProgress&)> report);

    // Reports `progress` when an interval has passed since the last report; returns whether it
    // did.
    bool Poll(const SearchProgress& progress);

  private:
    double interval_;
    std::function<double()> now_;
    std::function<void(const SearchProgress&)> report_;
    double next_;
};

// Writes progress lines (`text` of each report) to `out`: on a terminal one line rewritten in
// place (a carriage return, the text, blanks over what the line before left), else a line each.
class ProgressPrinter {
  public:
    using Text = std::string (*)(const SearchProgress&);
    ProgressPrinter(std::ostream& out, bool terminal, Text text = ProgressText)
        : out_(out), terminal_(terminal), text_(text) {}
    void Print(const SearchProgress& progress);
    // Ends the line in place, if one was printed, so that what comes next starts a line of its
    // own.
    void Finish();

  private:
    std::ostream& out_;
    bool terminal_;
    Text text_;
    std::size_t shown_ = 0;  // the length of the line in place, 0 for none
};

}  // namespace zeph
