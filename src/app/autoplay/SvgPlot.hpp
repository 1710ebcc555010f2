#pragma once
#include <string>

namespace app {

class BalanceReport;

// The report's timeline as an SVG picture a browser opens: three panels over the same time axis —
// distance and best distance with the quest planets marked, money on a log scale, kills and contacts —
// and a line at every quest result (green won, red lost).
std::string PlotTimeline(const BalanceReport& report);

}  // namespace app
