/*
 * Steps a floating text through its fade and checks that only the alpha falls, by 0.02 a step,
 * before the text is put away. A paused run does not hold the fade back, but a time scale of 0
 * does.
 */
#include <gtest/gtest.h>

#include "meteors/MeteorScene.hpp"

namespace {

using meteors_test::MeteorScene;

TEST(TextMove, FadesByAlphaOverOneSecondKeepingItsColourThenGoesBack) {
  MeteorScene m;
  m.texts->MakeText(core::kTextYellow, "210원", {});
  eng::WorldText& text = *m.Texts()[0];
  TextMove& fade = *text.gameObject().GetComponent<TextMove>();
  m.Step();
  EXPECT_FLOAT_EQ(text.color.a, 0.98f);
  EXPECT_EQ(text.color.r, core::kTextYellow.r);
  EXPECT_EQ(text.color.g, core::kTextYellow.g);
  EXPECT_EQ(text.color.b, core::kTextYellow.b);

  int steps = 1;
  // LifeTime runs out one step before the text is put away, so Using still holds after the loop.
  // One second at 0.02 s a step is 50 steps, give or take one for rounding.
  while (fade.LifeTime > 0) {
    m.Step();
    ++steps;
  }
  EXPECT_NEAR(steps, 50, 1);
  EXPECT_LE(text.color.a, 0);
  EXPECT_GT(text.color.a, -0.02f);
  EXPECT_TRUE(fade.Using);
  m.Step();
  EXPECT_FALSE(fade.Using);
  EXPECT_FALSE(text.gameObject().activeSelf());
}

TEST(TextMove, FadesOnWhileTheRunIsPausedButNotAtTimeScaleZero) {
  MeteorScene m;
  m.gm->Change(GMMove::ScreenChange::MenuOpened);
  m.texts->MakeText(core::kTextRed, "-1,500원", {});
  eng::WorldText& text = *m.Texts()[0];
  m.Step(10);
  // Ten steps of 0.02 take the alpha from 1 to 0.8.
  EXPECT_NEAR(text.color.a, 0.8f, 1e-5);

  m.s().SetTimeScale(0);
  m.s().Frame(0.5);
  EXPECT_NEAR(text.color.a, 0.8f, 1e-5);
}

}  // namespace
