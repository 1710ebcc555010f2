/*
 * Draws a balance report as one SVG text. Plot fixes the time axis from the minute samples, finds
 * the largest values and lays out three stacked panels; Canvas turns each line, text and polyline
 * into an element and appends it to a single string. Later elements cover earlier ones, so the
 * order of calls is the stacking order: frame, grid, curves, and the quest lines last across all
 * panels. Helpers choose round tick steps and short labels.
 */
#include "app/autoplay/SvgPlot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "app/autoplay/BalanceReport.hpp"
#include "state/Planets.hpp"

namespace app {

namespace {

constexpr double kWidth = 1100, kLeft = 90, kRight = 30, kTop = 56, kPanelHeight = 210, kPanelGap = 46;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr int kPanels = 3;
// 56 + 3 * (210 + 46) + 20 = 844 pixels; the gap below each panel holds its time labels and the
// next panel's heading.
constexpr double kHeight = kTop + kPanels * (kPanelHeight + kPanelGap) + 20;

constexpr auto kPlanets = state::Landmarks();

// Whole values get "%.0f" because "%g" would write 1000000 as 1e+06; others keep up to six
// significant digits, such as 0.5.
std::string Number(double value) {
  char text[32];
  if (std::fabs(value - std::round(value)) < 1e-9)
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// 1, 2 or 5 times a power of ten, near range / ticks.
double NiceStep(double range, int ticks) {
  // Written as a negation so that NaN is caught as well as zero and negative ranges, for which the
  // logarithm below has no use.
  if (!(range > 0)) return 1;
  const double raw = range / ticks;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  // Takes the first candidate that is not below raw, so steps round up: a range of 120 with 10
  // ticks gives raw 12, power 10 and step 20. A raw value of 60 passes all three and becomes 100.
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

std::string Decade(int exponent) {
  static const char* kUnits[] = {"", "k", "M", "B", "T"};
  if (exponent < 0) return "0";
  // Each unit covers three decades: exponent 7 gives unit 2 and 10^1, so "10M". From 10^12 on the
  // unit stays "T" and the number grows instead.
  const int unit = std::min(exponent / 3, 4);
  return Number(std::pow(10, exponent - 3 * unit)) + kUnits[unit];
}

// Collects elements in drawing order. Only the content of Text is escaped; colours, anchors and
// dash patterns go into the attributes unchanged, so they must be plain attribute values.
class Canvas {
 public:
  void Line(double x1, double y1, double x2, double y2, const char* colour, double width,
            const char* dash = nullptr) {
    char text[256];
    // The dash attribute is made of three pieces that are all empty when dash is null, which
    // leaves a solid line.
    std::snprintf(
        text, sizeof text,
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"%.1f\"%s%s%s/>\n",
        x1, y1, x2, y2, colour, width, dash ? " stroke-dasharray=\"" : "", dash ? dash : "",
        dash ? "\"" : "");
    out_ += text;
  }
  void Text(double x, double y, const std::string& text, const char* anchor = "start", int size = 12,
            const char* colour = "#333") {
    char head[160];
    std::snprintf(head, sizeof head,
                  "<text x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" text-anchor=\"%s\" fill=\"%s\">", x, y, size,
                  anchor, colour);
    out_ += head + Escape(text) + "</text>\n";
  }
  void Polyline(const std::vector<std::pair<double, double>>& points, const char* colour, double width,
                const char* dash = nullptr) {
    if (points.empty()) return;
    out_ += "<polyline fill=\"none\" stroke=\"";
    out_ += colour;
    out_ += "\" stroke-width=\"" + Number(width) + "\"";
    if (dash) out_ += std::string(" stroke-dasharray=\"") + dash + "\"";
    out_ += " points=\"";
    char pair[48];
    // Points are appended one at a time, since their number grows with the length of the run and
    // would not fit a fixed buffer.
    for (const auto& [x, y] : points) {
      std::snprintf(pair, sizeof pair, "%.1f,%.1f ", x, y);
      out_ += pair;
    }
    out_ += "\"/>\n";
  }
  void Rect(double x, double y, double w, double h, const char* fill, const char* stroke) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\" stroke=\"%s\"/>\n",
                  x, y, w, h, fill, stroke);
    out_ += text;
  }
  std::string Document() const {
    char head[256];
    std::snprintf(
        head, sizeof head,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\">\n",
        kWidth, kHeight, kWidth, kHeight);
    return std::string(head) + "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" + out_ + "</svg>\n";
  }

 private:
  static std::string Escape(const std::string& text) {
    std::string escaped;
    // Going character by character keeps the "&" of an entity just written from being escaped
    // again.
    for (char c : text) {
      if (c == '<')
        escaped += "&lt;";
      else if (c == '>')
        escaped += "&gt;";
      else if (c == '&')
        escaped += "&amp;";
      else
        escaped += c;
    }
    return escaped;
  }
  std::string out_;
};

// One curve: how to read its value from a sample, and its look. The legend uses the same colour
// and name; a null dash means solid.
struct Series {
  std::function<double(const ReportSample&)> value;
  const char* colour;
  const char* name;
  const char* dash = nullptr;
};

class Plot {
 public:
  explicit Plot(const BalanceReport& report) : report_(report) {
    const auto& minutes = report.Minutes();
    // The axis covers at least one minute, so X never divides by zero, even without samples.
    end_ = minutes.empty() ? 60 : std::max(60.0, minutes.back().seconds);
    // Exactly three hours still counts in minutes; longer runs are labelled in hours.
    hours_ = end_ > 3 * 3600;
  }

  // Appends to the canvas, so it is meant to run once per Plot.
  std::string Draw() {
    const auto& minutes = report_.Minutes();
    char title[160];
    std::snprintf(title, sizeof title,
                  "Orbalune balance run: %.1f simulated hours, longest stretch without progress %.0f min",
                  end_ / 3600, report_.LongestStallSeconds() / 60);
    canvas_.Text(kLeft, 28, title, "start", 17, "#111");
    // The starting values are the smallest axis ranges, so an empty or uneventful run still gets
    // usable scales.
    double distanceTop = 10;
    double kills = 10, money = 1;
    for (const ReportSample& s : minutes) {
      distanceTop = std::max(distanceTop, s.bestLightYears);
      // Kills and contacts share a panel, so the larger of the two sets its scale.
      kills = std::max({kills, static_cast<double>(s.kills), static_cast<double>(s.contacts)});
      money = std::max(money, s.money);
    }
    // The factor 1.05 leaves some room above the highest value. The money panel needs none, since
    // its scale is rounded up to a whole decade.
    Linear(0, "distance from Earth (light-years)", distanceTop * 1.05,
           {{[](const ReportSample& s) { return s.lightYears; }, "#1f5fbf", "distance"},
            {[](const ReportSample& s) { return s.bestLightYears; }, "#999", "best distance", "5,3"}},
           true);
    Logarithmic(1, "money (log scale)", money);
    Linear(2, "meteors", kills * 1.05,
           {{[](const ReportSample& s) { return static_cast<double>(s.kills); }, "#2e8b3e", "destroyed"},
            {[](const ReportSample& s) { return static_cast<double>(s.contacts); }, "#c43c3c",
             "reached the ship"}},
           false);
    QuestLines();
    return canvas_.Document();
  }

 private:
  double X(double seconds) const { return kLeft + kPlotWidth * seconds / end_; }
  static double PanelTop(int panel) { return kTop + panel * (kPanelHeight + kPanelGap); }

  void Frame(int panel, const std::string& label) {
    const double top = PanelTop(panel);
    canvas_.Rect(kLeft, top, kPlotWidth, kPanelHeight, "#fbfbfd", "#bbb");
    canvas_.Text(kLeft, top - 8, label, "start", 13, "#111");
    // Time ticks under every panel.
    const double unit = hours_ ? 3600 : 60;
    // The step is chosen in the displayed unit and then turned back into seconds, so labels are
    // round: two hours in minutes give a tick every 20 min, or 1200 s.
    const double step = NiceStep(end_ / unit, 10) * unit;
    // The small margin keeps the last tick when repeated addition lands just above end_.
    for (double t = 0; t <= end_ + 1e-6; t += step) {
      canvas_.Line(X(t), top, X(t), top + kPanelHeight, "#e4e4e4", 1);
      canvas_.Text(X(t), top + kPanelHeight + 14, Number(t / unit) + (hours_ ? " h" : " min"), "middle", 11);
    }
  }

  void Legend(int panel, const std::vector<Series>& series) {
    double x = kLeft + kPlotWidth - 10;
    // Names are right-aligned and placed from the right edge inwards, so going backwards makes
    // them read in series order.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
      canvas_.Text(x, PanelTop(panel) - 8, it->name, "end", 12, it->colour);
      // The width is an estimate, 0.62 of the font size per character plus a gap of 24: "money"
      // takes 12 * 0.62 * 5 + 24 = 61.2 pixels.
      x -= 12.0 * 0.62 * static_cast<double>(std::string(it->name).size()) + 24;
    }
  }

  void Linear(int panel, const std::string& label, double top, const std::vector<Series>& series,
              bool planets) {
    Frame(panel, label);
    const double y0 = PanelTop(panel) + kPanelHeight;
    // SVG's y grows downwards, so values are subtracted from the panel's bottom. With top 10.5 a
    // value of 5 lies 210 * 5 / 10.5 = 100 pixels up. Clamping keeps curves inside the frame.
    auto y = [&](double v) { return y0 - kPanelHeight * std::clamp(v / top, 0.0, 1.0); };
    const double step = NiceStep(top, 5);
    for (double v = 0; v <= top; v += step) {
      canvas_.Line(kLeft, y(v), kLeft + kPlotWidth, y(v), "#eee", 1);
      canvas_.Text(kLeft - 6, y(v) + 4, Number(v), "end", 11);
    }
    // Landmarks above the scale are left out, as clamping would pile them up on the top edge. They
    // are drawn before the curves and so lie beneath them.
    if (planets)
      for (const state::Landmark& r : kPlanets)
        if (r.lightYears <= top) {
          canvas_.Line(kLeft, y(r.lightYears), kLeft + kPlotWidth, y(r.lightYears), "#d9a400", 1, "2,4");
          canvas_.Text(kLeft + 4, y(r.lightYears) - 3, std::string(r.name) + " " + Number(r.lightYears),
                       "start", 10, "#a07800");
        }
    for (const Series& s : series) canvas_.Polyline(Points(s.value, y), s.colour, 1.8, s.dash);
    Legend(panel, series);
  }

  void Logarithmic(int panel, const std::string& label, double top) {
    Frame(panel, label);
    // Rounds up to a full decade: 2,500,000 gives 7. A top of 1 would give 0, and the minimum of 1
    // prevents a division by zero in y.
    const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(top))));
    const double y0 = PanelTop(panel) + kPanelHeight;
    auto y = [&](double v) {
      // Amounts below 1, zero and debts included, sit on the base line because they have no place
      // on a log scale. With 7 decades, 1000 lies 3/7 of 210, or 90 pixels, up.
      return y0 - kPanelHeight * std::clamp(std::log10(std::max(v, 1.0)) / decades, 0.0, 1.0);
    };
    // Above 8 decades every second line is dropped to keep the labels apart.
    const int every = decades > 8 ? 2 : 1;
    for (int d = 0; d <= decades; d += every) {
      canvas_.Line(kLeft, y(std::pow(10, d)), kLeft + kPlotWidth, y(std::pow(10, d)), "#eee", 1);
      canvas_.Text(kLeft - 6, y(std::pow(10, d)) + 4, Decade(d), "end", 11);
    }
    Series money{[](const ReportSample& s) { return s.money; }, "#b8860b", "money"};
    canvas_.Polyline(Points(money.value, y), money.colour, 1.8);
    Legend(panel, {money});
  }

  // One point per minute sample, already in pixels; y is the scale of the calling panel. Without
  // samples the result is empty and Polyline draws nothing.
  std::vector<std::pair<double, double>> Points(const std::function<double(const ReportSample&)>& value,
                                                const std::function<double(double)>& y) const {
    std::vector<std::pair<double, double>> points;
    for (const ReportSample& s : report_.Minutes()) points.emplace_back(X(s.seconds), y(value(s)));
    return points;
  }

  void QuestLines() {
    const double top = PanelTop(0), bottom = PanelTop(kPanels - 1) + kPanelHeight;
    std::set<std::string> named;
    for (const ReportEvent& e : report_.Quests()) {
      // A quest can end after the last whole minute, beyond the axis; it is skipped here but
      // remains in the JSON.
      if (e.seconds > end_) continue;
      canvas_.Line(X(e.seconds), top, X(e.seconds), bottom, e.won ? "#2e8b3e" : "#c43c3c", 1, "4,3");
      // Name a planet at its first win and every loss; later wins are the lines alone.
      if (!e.won || named.insert(e.planet).second)
        canvas_.Text(X(e.seconds) + 3, top + 12 + 12 * static_cast<double>(named.size() % 4),
                     e.planet + (e.won ? " won" : " lost"), "start", 10, e.won ? "#2e8b3e" : "#c43c3c");
    }
  }

  const BalanceReport& report_;
  Canvas canvas_;
  double end_ = 60;
  bool hours_ = false;
};

}  // namespace

// The Plot keeps a reference to the report, which is enough because it lives only for this
// expression.
std::string PlotTimeline(const BalanceReport& report) {
  return Plot(report).Draw();
}

}  // namespace app
