// The spawn schedule, seen through what enters play: ordinary meteors from the pool (a copy's MaxLY is
// its kind, its MoneyAdd its level), boss, UFO and pirate copies (MaxLY is the template index), stars.
#include <cmath>
#include <optional>

#include "run/RunScene.hpp"

namespace runtest {
namespace {

class Spawns : public RunScene {
 protected:
  Spawns() { Start(); }

  // One live step in which the ordinary-meteor timer runs out.
  std::vector<MobMove*> MeteorSpawnAt(float lightYear) {
    LiveAt(lightYear);
    gm->CoolCur = 0;
    Steps(1);
    return ActiveMobs();
  }
};

TEST_F(Spawns, BandsPickKindRequestsAndLevelRange) {
  struct Case {
    float lightYear;
    int kind;
    size_t requests;
    float levelRange;  // levels drawn in [0, levelRange)
  };
  const Case cases[] = {
      {0, 0, 1, 1},
      {30, 0, 7, 7},
      {40, 0, 7, 7},
      {std::nextafter(40.0f, 41.0f), 1, 7, 1},
      {44.9f, 1, 7, 1},
      {45, 1, 7, 2},
      {480, 6, 7, 7},
      {std::nextafter(480.0f, 481.0f), 7, 7, 1},
      {1920, 16, 7, 7},
  };
  for (const Case& c : cases) {
    for (MobMove* mob : ActiveMobs()) mob->DestoryMob();
    const std::vector<MobMove*> made = MeteorSpawnAt(c.lightYear);
    ASSERT_EQ(made.size(), c.requests) << c.lightYear;
    for (const MobMove* mob : made) {
      EXPECT_EQ(mob->MaxLY, static_cast<float>(c.kind)) << c.lightYear;
      EXPECT_GE(mob->MoneyAdd, 0) << c.lightYear;
      EXPECT_LT(mob->MoneyAdd, c.levelRange) << c.lightYear;
    }
  }
}

TEST_F(Spawns, LevelsNearEarthCoverTheWholeRange) {
  // At 30 light-years and up the first band draws levels 0 … 6; over many spawns each one shows up.
  std::vector<int> seen(7, 0);
  for (int spawn = 0; spawn < 40; ++spawn) {
    for (MobMove* mob : MeteorSpawnAt(35)) {
      ++seen[static_cast<size_t>(mob->MoneyAdd)];
      mob->DestoryMob();
    }
  }
  for (int level = 0; level < 7; ++level) EXPECT_GT(seen[static_cast<size_t>(level)], 0) << level;
}

TEST_F(Spawns, BeyondTheLastBandNothingComesButTheTimerStillReloads) {
  EXPECT_TRUE(MeteorSpawnAt(1920.5f).empty());
  EXPECT_EQ(gm->CoolCur, 0.5f);
}

TEST_F(Spawns, IntervalFallsOneSecondPer15LightYearsWithinHalfToTwo) {
  struct Case {
    float coolMax, lightYear, interval;
  };
  const Case cases[] = {
      {2, 0, 2}, {2, 7.5f, 1.5f}, {2, 15, 1}, {2, 22.5f, 0.5f}, {2, 30, 0.5f}, {5, 15, 2}, {0.1f, 0, 0.5f},
  };
  for (const Case& c : cases) {
    gm->CoolMax = c.coolMax;
    MeteorSpawnAt(c.lightYear);
    EXPECT_EQ(gm->CoolCur, c.interval) << c.coolMax << " at " << c.lightYear;
    gm->CoolCur = gm->CoolMax;
    for (MobMove* mob : ActiveMobs()) mob->DestoryMob();
  }
}

TEST_F(Spawns, TheTimerCountsDownBetweenSpawns) {
  MeteorSpawnAt(0);
  ASSERT_EQ(ActiveMobs().size(), 1u);
  int steps = 0;
  while (ActiveMobs().size() == 1 && steps < 200) {
    Steps(1);
    ++steps;
  }
  // 2 s of 0.02 s steps run the timer out; the step after it spawns (give or take the float sum).
  EXPECT_NEAR(steps, 101, 1);
  EXPECT_EQ(ActiveMobs().size(), 2u);
}

// The template index each rare kind copied in one step, or none.
struct RareSeen {
  std::optional<int> boss, ufo, pirate;
};
RareSeen SeenIn(const std::vector<MobMove*>& mobs) {
  RareSeen seen;
  for (const MobMove* mob : mobs) {
    const int index = static_cast<int>(mob->MaxLY);
    if (mob->Boss) seen.boss = index;
    if (mob->UFO) seen.ufo = index;
    if (mob->Pirate) seen.pirate = index;
  }
  return seen;
}

TEST_F(Spawns, BossUfoAndPirateThresholds) {
  struct Case {
    float lightYear;
    std::optional<int> boss, ufo, pirate;
  };
  const Case cases[] = {
      {4.9f, {}, {}, {}},   {5, 0, {}, {}},       {14.9f, 0, {}, {}}, {15, 1, {}, {}},
      {35, 3, {}, {}},      {40, 3, {}, {}},      {41, 3, 0, {}},     {60, 3, 2, {}},
      {61, 3, 2, 0},        {1000, 3, 6, 6},
  };
  for (const Case& c : cases) {
    LiveAt(c.lightYear);
    gm->BossCur = gm->UFOCur = gm->PirateCur = 0;
    Steps(1);
    const std::vector<MobMove*> mobs = ActiveMobs();
    const RareSeen seen = SeenIn(mobs);
    EXPECT_EQ(seen.boss, c.boss) << c.lightYear;
    EXPECT_EQ(seen.ufo, c.ufo) << c.lightYear;
    EXPECT_EQ(seen.pirate, c.pirate) << c.lightYear;
    EXPECT_EQ(mobs.size(), static_cast<size_t>(c.boss.has_value() + c.ufo.has_value() + c.pirate.has_value()));
    // Each timer restarted, whether or not its kind came.
    EXPECT_EQ(gm->BossCur, gm->BossMax);
    EXPECT_EQ(gm->UFOCur, gm->UFOMax);
    EXPECT_EQ(gm->PirateCur, gm->PirateMax);
    for (MobMove* mob : mobs) {
      mob->gameObject().SetActive(false);
      scene->Destroy(mob->gameObject());
    }
  }
}

TEST_F(Spawns, StarWarningThenAShowerThreeLiveSecondsLater) {
  LiveAt(251);
  gm->State().run.StarCur = 0;
  Steps(1);
  EXPECT_EQ(gm->State().run.StarCur, gm->StarMax);
  EXPECT_EQ(gm->StarStr, 3 - eng::Scene::kFixedStep) << "the shower's countdown starts in the warning's step";
  EXPECT_EQ(gm->StarAni->CurrentState(), "Warn_Warn");

  Steps(100);
  gm->Change(GMMove::ScreenChange::MenuOpened);  // a pause in between: the shower waits
  Steps(500);
  EXPECT_EQ(ActiveStars(), 0);
  gm->Change(GMMove::ScreenChange::RunStarted);
  int steps = 0;
  while (ActiveStars() == 0 && steps < 100) {
    Steps(1);
    ++steps;
  }
  EXPECT_NEAR(steps, 50, 1);
  EXPECT_GE(ActiveStars(), 10);
  EXPECT_LE(ActiveStars(), 20);
}

TEST_F(Spawns, NoStarWarningUpTo250LightYears) {
  LiveAt(250);
  gm->State().run.StarCur = 0;
  Steps(1);
  EXPECT_EQ(gm->State().run.StarCur, gm->StarMax);
  EXPECT_LE(gm->StarStr, 0);
  Steps(200);
  EXPECT_EQ(ActiveStars(), 0);
}

TEST_F(Spawns, NothingSpawnsWhileTheRunIsNotLive) {
  gm->State().run.LightYear = 1000;
  gm->CoolCur = gm->BossCur = gm->UFOCur = gm->PirateCur = gm->State().run.StarCur = 0;
  Steps(100);
  EXPECT_TRUE(ActiveMobs().empty());
  EXPECT_EQ(gm->CoolCur, 0);
  EXPECT_EQ(gm->State().run.StarCur, 0);
}

}  // namespace
}  // namespace runtest
