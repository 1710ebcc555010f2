/*
 * Drives an animator frame by frame and checks which clip it plays, what pose it gives and when it
 * sends its end event. Clips are set up by name in `states`; the event "Probe.Ping" reaches a
 * Probe component, whose log lines the tests count. Later tests let parameter rules choose the
 * state, and the last two check curve evaluation and frame picking on their own.
 */
#include "EngineFixture.hpp"
#include "platform/Animator.hpp"

namespace enginetest {
namespace {

// Without `next`, a clip that does not loop holds its last pose; with it, the animator moves on to
// that state at the end.
eng::AnimClip MakeClip(float duration, bool loop, std::string endEvent = "", std::string next = "") {
  eng::AnimClip clip;
  clip.duration = duration;
  clip.loop = loop;
  clip.endEvent = std::move(endEvent);
  clip.next = std::move(next);
  return clip;
}

class AnimatorTest : public SceneTest {
 protected:
  AnimatorTest() {
    smoke.AddComponent<Probe>(&log);
    animator.states["Puff"] = MakeClip(0.5f, false, "Probe.Ping");
    animator.states["Puff"].scale = {{0, 1}, {0.5f, 3}};
    animator.states["Spin"] = MakeClip(0.3f, true, "Probe.Ping");
    animator.states["Warn"] = MakeClip(0.2f, false, "Probe.Ping", "Spin");
    animator.defaultState = "Puff";
    scene.Awake();
  }
  // Frames of 0.1 s (animators advance once per frame).
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(0.1);
  }
  size_t Pings() const { return Only("Ping").size(); }

  // Both references are bound before the constructor body runs, and `animator` is made from
  // `smoke`, so this order of declaration must stay.
  eng::GameObject& smoke = scene.CreateObject("Smoke");
  eng::Animator& animator = smoke.AddComponent<eng::Animator>();
};

TEST_F(AnimatorTest, EndEventFiresOncePerPlayAndAgainAfterRebind) {
  Run(4);
  EXPECT_EQ(Pings(), 0u);
  // At 0.4 s of 0.5 s the curve from 1 to 3 is 80% through: 1 + 2 * 0.8 = 2.6. The fifth frame
  // reaches the end and sends the event.
  EXPECT_FLOAT_EQ(animator.Scale(), 1 + 2 * 0.8f);
  Run(1);
  EXPECT_EQ(Pings(), 1u);
  Run(10);
  EXPECT_EQ(Pings(), 1u) << "a clip that has played stays on its last pose";
  EXPECT_FLOAT_EQ(animator.Scale(), 3);

  // Rebind starts again from the default state, so Puff needs its full five frames before the
  // event comes a second time. Play on the state already current restarts it in the same way.
  animator.Rebind();
  Run(5);
  EXPECT_EQ(Pings(), 2u);
  animator.Play("Puff");
  Run(5);
  EXPECT_EQ(Pings(), 3u);
}

TEST_F(AnimatorTest, LoopsWrapWithoutEventsAndNextFollowsTheEnd) {
  animator.Play("Spin");
  // One second passes the end of the 0.3 s loop three times; its endEvent is set, yet a looping
  // clip must not send it.
  Run(10);
  EXPECT_EQ(Pings(), 0u);
  EXPECT_LT(animator.StateTime(), 0.3f);

  animator.Play("Warn");
  Run(2);
  EXPECT_EQ(Pings(), 1u);
  EXPECT_EQ(animator.CurrentState(), "Spin");
  animator.Play("Nowhere");
  EXPECT_EQ(animator.CurrentState(), "Spin") << "unknown states are ignored";
}

TEST_F(AnimatorTest, EventGoesToTheEventTargetWhenSet) {
  eng::GameObject& boss = scene.CreateObject("Boss");
  boss.AddComponent<Probe>(&log);
  animator.eventTarget = &boss;
  Run(5);
  // Comparing the whole list also proves that the Probe on Smoke itself heard nothing.
  EXPECT_EQ(Only("Ping"), Lines{"Boss.Ping"});
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZero) {
  scene.SetTimeScale(0);
  Run(10);
  EXPECT_EQ(animator.StateTime(), 0);
  EXPECT_EQ(Pings(), 0u);
}

TEST_F(AnimatorTest, ParameterRulesPickTheStateFromTheDefaultAndTheirOwnStates) {
  animator.states["Fast"] = MakeClip(1, true);
  // A rule holds a parameter, a threshold and a state: Speed at 1 is above 0.5 and picks Fast, and
  // at 0 no rule applies, which brings back the default Puff.
  animator.rules = {{"Speed", 0.5f, "Fast"}};
  animator.SetFloat("Speed", 1);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "Fast");
  animator.SetFloat("Speed", 0);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "Puff");

  animator.Play("Spin");  // not a rule's state: the rules leave it alone
  animator.SetFloat("Speed", 1);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "Spin");
  EXPECT_EQ(animator.GetFloat("Speed"), 1);
  EXPECT_EQ(animator.GetFloat("Unknown"), 0);
}

TEST_F(AnimatorTest, RulesKeepSteeringAfterTheirStatesChangeAndInACopy) {
  // The first rule whose parameter is up wins; a rule may name the default state.
  animator.states["Fast"] = MakeClip(1, true);
  animator.rules = {{"Calm", 0.5f, "Puff"}, {"Speed", 0.5f, "Fast"}};
  animator.SetFloat("Speed", 1);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "Fast");
  // Speed is still 1 here, so it is the order of the rules that lets Calm win.
  animator.SetFloat("Calm", 1);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "Puff");

  // A rule replaced in place, told by StatesChanged; a state taken away leaves the rule idle.
  animator.rules[1] = {"Speed", 0.5f, "Spin"};
  animator.StatesChanged();
  animator.SetFloat("Calm", 0);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "Spin");
  animator.states.erase("Spin");
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "Puff");

  // A copy steers by its own clips: the original's may change or go.
  animator.states["Spin"] = MakeClip(0.3f, true);
  eng::GameObject& copy = scene.Instantiate(smoke, {}, 0);
  auto* copied = copy.GetComponent<eng::Animator>();
  animator.states.clear();
  // The copy took over the Speed of 1 along with the rules, so it stays on Spin. The same frame
  // also runs the original with no clips left.
  scene.Frame(0.1);
  EXPECT_EQ(copied->CurrentState(), "Spin");
  EXPECT_FLOAT_EQ(copied->Scale(), 1);
}

TEST(AnimCurveTest, EvaluatesLinearlyAndHoldsTheEnds) {
  const eng::AnimCurve curve{{0, 0}, {1, 10}, {2, 0}};
  // Between keys the value is interpolated, so 0.25 gives 2.5 and 1.5 gives 5; before the first
  // key and after the last the end values hold. Only an empty curve gives the fallback, here 7.
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 5}, {3, 0}};
  for (auto [time, value] : cases) EXPECT_FLOAT_EQ(eng::Evaluate(curve, time, 7), value) << "at " << time;
  EXPECT_EQ(eng::Evaluate({}, 1, 7), 7);
}

TEST(AnimFramesTest, FramesSpreadEvenlyOverTheClip) {
  eng::Services services;
  eng::Scene scene(services);
  auto& animator = scene.CreateObject("A").AddComponent<eng::Animator>();
  animator.states["Hammer"] = MakeClip(0.4f, false);
  // Four frames over 0.4 s last 0.1 s each: 0.15 s falls in the second, and any time past the end
  // stays on the last.
  animator.states["Hammer"].frames = {10, 11, 12, 13};
  animator.defaultState = "Hammer";
  EXPECT_EQ(animator.Frame(), 10);
  animator.Advance(0.15f);
  EXPECT_EQ(animator.Frame(), 11);
  animator.Advance(1);
  EXPECT_EQ(animator.Frame(), 13);
}

}  // namespace
}  // namespace enginetest
