/*
 * Pins down the order in which a scene calls its hooks and how frame time turns into fixed steps.
 * Probes write each hook to a log shared through the fixture, and some react by switching objects
 * off, spawning them or changing the time scale. A frame starts new objects, runs the fixed steps
 * that are due and then calls the frame hooks. Most tests call Awake first, since hooks are held
 * back until then.
 */
#include "EngineFixture.hpp"

namespace enginetest {
namespace {

using FrameTest = SceneTest;

TEST_F(FrameTest, HooksRunInCreationThenComponentOrder) {
  eng::GameObject& a = scene.CreateObject("A");
  eng::GameObject& b = scene.CreateObject("B");
  // B gets its first component before A gets one, so the log would start with B if the order came
  // from adding components.
  b.AddComponent<Probe>(&log);
  a.AddComponent<Probe>(&log);
  b.AddComponent<Probe>(&log);
  eng::GameObject& off = scene.CreateObject("Off");
  off.AddComponent<Probe>(&log);
  off.SetActive(false);

  scene.Awake();
  // 0.02 s is one fixed step, so each hook appears once per component.
  scene.Frame(0.02);
  EXPECT_EQ(log, (Lines{"A.Create", "B.Create", "B.Create",  //
                        "A.Start", "B.Start", "B.Start",     //
                        "A.Fixed", "B.Fixed", "B.Fixed",     //
                        "A.Frame", "B.Frame", "B.Frame"}))
      << "inactive objects run no hook";
}

TEST_F(FrameTest, ObjectDeactivatedByAnEarlierHookSkipsTheRestOfThePass) {
  // Filled in after the lambda is made. The lambda captures it by reference and so sees the object
  // by the time a step runs.
  eng::GameObject* later = nullptr;
  scene.CreateObject("Earlier").AddComponent<Probe>(&log, [&](Probe&, std::string_view hook, eng::Collider*) {
    if (hook == "Fixed") later->SetActive(false);
  });
  later = &scene.CreateObject("Later");
  later->AddComponent<Probe>(&log);
  later->AddComponent<Probe>(&log);
  scene.Awake();
  log.clear();
  scene.Frame(0.02);
  // Both objects start before any fixed step, so Later still logs its starts. After that its two
  // components miss the fixed step and the frame hook.
  EXPECT_EQ(log, (Lines{"Earlier.Start", "Later.Start", "Later.Start", "Earlier.Fixed", "Earlier.Frame"}));
}

TEST_F(FrameTest, TimeScaleZeroRunsNoFixedStepButFramesWithZeroStepTime) {
  auto& probe = scene.CreateObject("P").AddComponent<Probe>(&log);
  scene.Awake();
  scene.SetTimeScale(0);
  for (int i = 0; i < 3; ++i) scene.Frame(0.1);
  EXPECT_EQ(scene.FixedStepCount(), 0u);
  EXPECT_TRUE(Only("Fixed").empty());
  EXPECT_EQ(Only("Frame").size(), 3u);
  EXPECT_EQ(probe.lastDelta, 0.0f);

  scene.SetTimeScale(1);
  // If the 0.3 s of paused frames had been stored, this frame would run many steps and not just
  // one.
  scene.Frame(0.02);
  EXPECT_EQ(scene.FixedStepCount(), 1u) << "nothing piled up during the pause";
}

TEST_F(FrameTest, FixedStepsFollowScaledTimeUpToTheCap) {
  struct Case {
    float timeScale;
    std::vector<double> frames;
    uint64_t steps;
  };
  // A step is 0.02 s. 0.05 s gives two steps and leaves 0.01 s over, and 0.04 s at half speed
  // gives one. A ten-second frame stops at eight steps; the frame after it adds only its own step,
  // which makes nine.
  const Case cases[] = {
      {1, {0.01, 0.01}, 1},     // the accumulator carries the remainder
      {1, {0.05}, 2},           // several steps in one frame
      {0.5f, {0.04}, 1},        // scaled time
      {1, {10.0}, 8},           // a long stall is capped...
      {1, {10.0, 0.02}, 9},     // ...and its rest is dropped
      {1, {-1.0, 0.02}, 1},     // a clock going backwards counts as no time
  };
  for (const Case& c : cases) {
    // Each case gets a new scene, as leftover time and the step count would otherwise carry over
    // from the case before.
    eng::Services caseServices;
    eng::Scene caseScene(caseServices);
    caseScene.SetTimeScale(c.timeScale);
    for (double seconds : c.frames) caseScene.Frame(seconds);
    EXPECT_EQ(caseScene.FixedStepCount(), c.steps) << "time scale " << c.timeScale << ", first frame " << c.frames[0];
  }
}

TEST_F(FrameTest, StepTimeIsTheFixedStepInStepsAndTheScaledFrameTimeInFrames) {
  float inFixed = -1, inFrame = -1;
  scene.CreateObject("P").AddComponent<Probe>(nullptr, [&](Probe& self, std::string_view hook, eng::Collider*) {
    if (hook == "Fixed") inFixed = self.scene().DeltaTime();
    if (hook == "Frame") inFrame = self.scene().DeltaTime();
  });
  scene.Awake();
  scene.SetTimeScale(2);
  // 0.015 s at double speed is 0.03 s, enough for one step. The step must report the fixed length,
  // and the frame hook the whole 0.03 s.
  scene.Frame(0.015);
  EXPECT_EQ(inFixed, eng::Scene::kFixedStep);
  EXPECT_FLOAT_EQ(inFrame, 0.03f);
}

TEST_F(FrameTest, PausingInsideAStepStopsTheStepsStillDue) {
  scene.CreateObject("Pauser").AddComponent<Probe>(&log, [](Probe& self, std::string_view hook, eng::Collider*) {
    if (hook == "Fixed") self.scene().SetTimeScale(0);
  });
  scene.Awake();
  // Several steps are due in 0.1 s. The scale has to be looked at again after each one, or a pause
  // would take effect only in the next frame. The frame hook still runs.
  scene.Frame(0.1);
  EXPECT_EQ(Only("Fixed").size(), 1u);
  EXPECT_EQ(Only("Frame").size(), 1u);
}

TEST_F(FrameTest, ObjectsMadeDuringAStepStartAndStepFromTheNextOne) {
  eng::GameObject& bulletTemplate = scene.CreateTemplate("Bullet");
  bulletTemplate.AddComponent<Probe>(&log);
  eng::GameObject& pooled = scene.CreateObject("Pooled");
  pooled.AddComponent<Probe>(&log);
  // Switched off before Awake, so its create hook waits until Gun activates it.
  pooled.SetActive(false);
  scene.CreateObject("Gun").AddComponent<Probe>(&log, [&](Probe& self, std::string_view hook, eng::Collider*) {
    // The count is still zero while the first step's hooks run, so this lets Gun act once and not
    // in later steps.
    if (hook != "Fixed" || self.scene().FixedStepCount() != 0) return;
    // The copy's create hook runs inside this call and Pooled's inside the next, so the creates
    // are logged in call order while the starts follow creation order.
    self.scene().Instantiate(bulletTemplate, {}, 0);
    pooled.SetActive(true);
  });
  scene.Awake();
  log.clear();

  // New objects start before the step's trigger callbacks, in creation order, and step from the next.
  EXPECT_EQ(Step(), (Lines{"Gun.Start", "Gun.Fixed", "Bullet.Create", "Pooled.Create", "Pooled.Start", "Bullet.Start"}));
  // Pooled was created before Gun and the bullet copy after it, and the fixed hooks now run in
  // that order.
  EXPECT_EQ(Step(), (Lines{"Pooled.Fixed", "Gun.Fixed", "Bullet.Fixed"}));
}

TEST_F(FrameTest, ActivationBeforeTheFirstAwakeLeavesOnCreateToAwake) {
  eng::GameObject& panel = scene.CreateObject("Panel");
  panel.AddComponent<Probe>(&log);
  panel.SetActive(false);
  // Being switched off and on again must not bring the create hook forward or make it run twice.
  panel.SetActive(true);
  EXPECT_TRUE(log.empty());
  scene.Awake();
  EXPECT_EQ(log, Lines{"Panel.Create"});
}

TEST_F(FrameTest, CallingFrameFromAHookIsRefused) {
  scene.CreateObject("P").AddComponent<Probe>(nullptr, [](Probe& self, std::string_view hook, eng::Collider*) {
    // Without the refusal each nested frame would call this hook again and never come back. The
    // exception passes out through the hook to the outer call.
    if (hook == "Frame") self.scene().Frame(0.02);
  });
  scene.Awake();
  EXPECT_THROW(scene.Frame(0.02), std::logic_error);
}

}  // namespace
}  // namespace enginetest
