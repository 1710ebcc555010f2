/*
 * Draws a text progress bar by rewriting one terminal line. Update limits how often Draw runs, and
 * Finish erases the line if one was drawn.
 */
#include "app/ProgressBar.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace app {

namespace {
constexpr int kWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool enabled, double totalSeconds)
    : out_(out), enabled_(enabled), total_(totalSeconds) {}

void ProgressBar::Update(double doneSeconds) {
  if (!enabled_) return;
  auto now = std::chrono::steady_clock::now();
  // The first call draws at once, since lastDraw_ means nothing until then.
  if (drawn_ && now - lastDraw_ < kRedrawEvery) return;
  lastDraw_ = now;
  Draw(doneSeconds);
}

void ProgressBar::Draw(double doneSeconds) {
  // A total of zero or less counts as complete, which avoids dividing by it. The clamp keeps
  // `filled` within 0 to kWidth, so neither string length goes negative.
  double share = total_ > 0 ? std::clamp(doneSeconds / total_, 0.0, 1.0) : 1.0;
  int filled = static_cast<int>(share * kWidth);
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "] %3d%%  %.0f/%.0f s", static_cast<int>(share * 100), doneSeconds,
                total_);
  out_ << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << numbers << std::flush;
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (!enabled_ || !drawn_) return;
  out_ << "\r\x1b[2K" << std::flush;
}

}  // namespace app
