// What the player is told around the rules: the income of the last minute of play and which of the
// first minutes' hints fits.
#include <gtest/gtest.h>

#include "guide/Hints.hpp"
#include "guide/IncomeMeter.hpp"

namespace {

using guide::Hint;
using guide::IncomeMeter;

// Steps of 0.02 s, as the game's fixed step: the meter keeps the last minute of play only.
TEST(IncomeMeter, KeepsTheLastMinuteOfPlay) {
  IncomeMeter meter;
  IncomeMeter::Totals totals;
  for (int step = 0; step < 100 * 50; ++step) {  // 100 s: ₩1 earned every step, ₩2 charged, ₩1 taken
    totals.earned += 1;
    totals.charged += 2;
    totals.lost += 1;
    meter.Played(0.02, totals);
  }
  const IncomeMeter::Span minute = meter.Last();
  EXPECT_NEAR(minute.seconds, 60, 1);
  EXPECT_NEAR(minute.earned, 50 * minute.seconds, 1e-6);
  EXPECT_NEAR(minute.charged, 100 * minute.seconds, 1e-6);
  EXPECT_NEAR(minute.Net(), 0, 1e-6);
  EXPECT_NEAR(meter.Last(20).seconds, 20, 1);
}

// The HUD asks every frame: what it is told follows every second that completes.
TEST(IncomeMeter, AskedEveryStepItTellsWhatItWouldTellOnce) {
  IncomeMeter asked, once;
  IncomeMeter::Totals totals;
  for (int step = 1; step <= 90 * 50; ++step) {
    totals.earned += step;  // more every second: a stale sum shows
    totals.lost += step % 50 == 0 ? 3 : 0;
    asked.Played(0.02, totals);
    once.Played(0.02, totals);
    const IncomeMeter::Span minute = asked.Last();
    if (step % 1234 != 0) continue;
    const IncomeMeter::Span recent = asked.Last(20);
    for (auto [span, seconds] : {std::pair{minute, size_t{60}}, std::pair{recent, size_t{20}}}) {
      const IncomeMeter::Span expected = once.Last(seconds);
      EXPECT_EQ(span.earned, expected.earned) << step;
      EXPECT_EQ(span.lost, expected.lost) << step;
      EXPECT_EQ(span.seconds, expected.seconds) << step;
    }
  }
}

// Money that moved while nothing was played (a load, a time away measured) is no income.
TEST(IncomeMeter, MoneyMovedOffPlayIsNotIncome) {
  IncomeMeter meter;
  meter.Played(0.5, {10, 0, 0});
  meter.Rebase({1'000'000, 0, 0});
  meter.Played(0.5, {1'000'005, 0, 0});
  EXPECT_DOUBLE_EQ(meter.Last().earned, 15);
}

TEST(Hints, OneAtATimeEachUntilSeen) {
  guide::HintFacts live;
  live.live = true;
  const struct {
    guide::HintFacts facts;
    guide::HintNames seen;
    std::optional<Hint> expected;
  } cases[] = {
      {{}, {}, std::nullopt},  // the title: nothing
      {live, {}, Hint::Aim},
      {[&] { auto f = live; f.canBuy = true; return f; }(), {"aim"}, Hint::Upgrade},
      {[&] { auto f = live; f.canBuy = true; f.rocks = 3; return f; }(), {"aim", "upgrade"}, Hint::Rocks},
      {live, {"aim"}, std::nullopt},  // Up and Stop wait for the first upgrade ...
      {[&] { auto f = live; f.playedSeconds = 61; return f; }(), {"aim"}, Hint::Move},  // ... or a minute
      {live, {"aim", "upgrade"}, Hint::Move},
      {[&] { auto f = live; f.movingAway = true; f.planetAhead = true; return f; }(), {"aim", "upgrade", "move"},
       Hint::Planet},
      {[&] { guide::HintFacts f; f.menu = true; f.canBuy = true; return f; }(), {"aim"}, Hint::Upgrade},
      {[&] { guide::HintFacts f; f.menu = true; return f; }(), {}, std::nullopt},  // aim waits for the run
  };
  for (const auto& c : cases) EXPECT_EQ(guide::ChooseHint(c.facts, c.seen), c.expected);
}

TEST(Hints, NextPlanetIsTheFirstWhoseQuestWindowIsAhead) {
  EXPECT_EQ(guide::NextPlanet(0)->shown, "달");
  EXPECT_EQ(guide::NextPlanet(40.1f)->shown, "달") << "still in the Moon's window";
  EXPECT_EQ(guide::NextPlanet(40.2f)->shown, "화성");
  EXPECT_EQ(guide::NextPlanet(120.2f)->shown, "목성") << "still in Jupiter's window, wider than the Moon's";
  EXPECT_FALSE(guide::NextPlanet(401).has_value());
  for (const char* name : {"aim", "upgrade", "move", "rocks", "planet"})
    EXPECT_EQ(guide::HintName(*guide::HintNamed(name)), name);
  EXPECT_FALSE(guide::HintNamed("everything"));
}

}  // namespace
