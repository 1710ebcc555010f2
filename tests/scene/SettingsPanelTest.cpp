// The settings overlay's buttons, its labels, and fewer flashes over the whole scene.
#include "scene/SettingsPanel.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Animator.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "scene/BuiltScene.hpp"
#include "scene/CalmEffects.hpp"
#include "scene/UiKit.hpp"

namespace {

using scene::DesktopSettings;
using scenetest::BuiltGame;

struct Overlay : ::testing::Test {
  Overlay() {
    game.Run(0.1);
    panel = game.scene->FindObjectOfType<scene::SettingsPanel>();
    panel->onChange = [this](const DesktopSettings& s) { changes.push_back(s); };
  }
  void Click(const char* action) {
    ASSERT_TRUE(eng::FindButtonByAction(*game.scene, action)->Click()) << action;
  }
  std::string Caption(const char* button) {
    return game.scene->FindByName(std::string("Lbl_") + button)->GetComponent<eng::UiLabel>()->text;
  }

  BuiltGame game;
  scene::SettingsPanel* panel = nullptr;
  std::vector<DesktopSettings> changes;
};

TEST_F(Overlay, ButtonsChangeOneSettingAStepAtATime) {
  Click("SettingsPanel.Open");
  EXPECT_TRUE(game.scene->FindByName("UI_Settings")->activeInHierarchy());
  EXPECT_EQ(panel->Txt_Volume->text, "80%");
  for (int i = 0; i < 3; ++i) Click("SettingsPanel.VolumeUp");  // stops at 100
  EXPECT_EQ(panel->Txt_Volume->text, "100%");
  ASSERT_EQ(changes.size(), 2u) << "a step that changes nothing is not a change";
  EXPECT_EQ(changes.back().volume, 100);
  for (int i = 0; i < 11; ++i) Click("SettingsPanel.VolumeDown");
  EXPECT_EQ(panel->settings().volume, 0);

  EXPECT_EQ(Caption("But_MuteUnfocused"), "꺼짐");
  Click("SettingsPanel.MuteUnfocusedOnOff");
  EXPECT_EQ(Caption("But_MuteUnfocused"), "켜짐");
  EXPECT_TRUE(changes.back().muteWhenUnfocused);
  Click("SettingsPanel.FullscreenOnOff");
  EXPECT_TRUE(changes.back().fullscreen);
  EXPECT_EQ(Caption("But_Fullscreen"), "켜짐");

  Click("SettingsPanel.Scale150");
  EXPECT_EQ(changes.back().interfaceScale, 150);
  auto face = [&](const char* name) {
    return game.scene->FindByName(name)->GetComponent<eng::UiImage>()->color;
  };
  EXPECT_EQ(face("But_Scale150").g, scene::theme::kButtonGo.g) << "the chosen scale is lit";
  EXPECT_EQ(face("But_Scale100").g, scene::theme::kButton.g);
  // Every other setting came through unchanged.
  EXPECT_EQ(changes.back().volume, 0);
  EXPECT_TRUE(changes.back().muteWhenUnfocused);

  // The frame rate limit goes round: the display's rate (the default), 30, 60, the display's again.
  EXPECT_EQ(Caption("But_FrameRate"), "화면");
  for (int expected : {30, 60, 0}) {
    Click("SettingsPanel.NextFrameRateLimit");
    EXPECT_EQ(changes.back().frameRateLimit, expected);
  }
  EXPECT_EQ(Caption("But_FrameRate"), "화면");
  Click("SettingsPanel.NextFrameRateLimit");
  EXPECT_EQ(Caption("But_FrameRate"), "30");

  // The cloud setting (the settings file's "cloud" key): this computer, or the server from the next start.
  panel->CloudOnOff();
  EXPECT_TRUE(changes.back().cloudOnServer);

  Click("SettingsPanel.Close");
  EXPECT_FALSE(game.scene->FindByName("UI_Settings")->activeInHierarchy());
}

TEST_F(Overlay, ShowingSettingsIsNotAChange) {
  DesktopSettings s;
  s.volume = 30;
  s.fewerFlashes = true;
  panel->Show(s);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(panel->Txt_Volume->text, "30%");
  EXPECT_EQ(Caption("But_Flashes"), "켜짐");
}

// The path is written only while the overlay shows it, so that a run's labels do not depend on where
// its data lives.
TEST_F(Overlay, ShowsTheDataDirectoryWhileOpen) {
  Click("SettingsPanel.Open");
  EXPECT_EQ(panel->Txt_DataDir->text, "저장하지 않음 (메모리에만)");  // the test's store has no file
  Click("SettingsPanel.Close");
  EXPECT_EQ(panel->Txt_DataDir->text, "");
}

// The back key closes the topmost overlay of ours first; only with none open does it reach the game,
// whose exit dialog then comes as before.
TEST_F(Overlay, TheBackKeyClosesTheSettingsBeforeTheGameSeesIt) {
  auto shown = [&](const char* name) { return game.scene->FindByName(name)->activeInHierarchy(); };
  auto back = [&] {
    game.platform.input.Press(eng::Key::Back);
    game.Run(1.0 / 60);
  };
  Click("SettingsPanel.Open");
  back();
  EXPECT_FALSE(shown("UI_Settings"));
  EXPECT_FALSE(shown("UI_Exit")) << "the press went no further than the settings";
  back();
  EXPECT_TRUE(shown("UI_Exit"));
}

// A choice answers the language question; the back key does not dismiss it, nor reach the game.
TEST_F(Overlay, TheLanguageQuestionWaitsForAChoice) {
  auto shown = [&](const char* name) { return game.scene->FindByName(name)->activeInHierarchy(); };
  panel->AskLanguage();
  game.platform.input.Press(eng::Key::Back);
  game.Run(1.0 / 60);
  EXPECT_TRUE(shown("UI_Language"));
  EXPECT_FALSE(shown("UI_Exit"));
  Click("SettingsPanel.ChooseEnglish");
  EXPECT_FALSE(shown("UI_Language"));
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().language, "en");
  EXPECT_EQ(Caption("But_SettingsClose"), "Close") << "every label changed at once";
  Click("SettingsPanel.Open");
  EXPECT_EQ(Caption("But_Language"), "English");
  Click("SettingsPanel.NextLanguage");
  EXPECT_EQ(changes.back().language, "ko");
  EXPECT_EQ(Caption("But_SettingsClose"), "닫기");
}

TEST(ShortPath, FitsTheLabel) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(scene::ShortPath(std::filesystem::path(home) / ".local/share/orbalune"),
            "~/.local/share/orbalune");
  EXPECT_EQ(scene::ShortPath("/srv/games/orbalune"), "/srv/games/orbalune");
  EXPECT_EQ(scene::ShortPath("/a/very/long/path/orbalune", 16), "…/path/orbalune");
  // Hangul is twice as wide: the end that is kept is half as long.
  EXPECT_EQ(scene::ShortPath("/데이터/게임/오르발룬", 16), "…/게임/오르발룬");
  EXPECT_EQ(scene::ShortPath("/데이터/게임/오르발룬", 14), "…/오르발룬") << "cut at a folder";
  EXPECT_EQ(scene::ShortPath("/오르발룬오르발룬", 10), "…오르발룬") << "one long name is cut inside";
}

// The star warning shows without blinking, bursts are faint, and turning it off gives back the scene's
// own clips, in templates and in the copies already made.
TEST(FewerFlashes, CalmsTheFlashingClipsEverywhereAndGivesThemBack) {
  BuiltGame game;
  game.Run(0.1);
  auto clipsOf = [&](std::string_view state) {
    std::vector<eng::AnimClip*> clips;
    for (eng::GameObject* object : game.scene->ObjectsInCreationOrder())
      if (auto* animator = object->GetComponent<eng::Animator>())
        if (auto it = animator->states.find(state); it != animator->states.end())
          clips.push_back(&it->second);
    return clips;
  };
  const std::vector<eng::AnimClip*> puffs = clipsOf("Puff");
  ASSERT_GT(puffs.size(), 10u) << "the smoke template and its pooled copies";
  const eng::AnimCurve builtPuff = puffs[0]->alpha;
  const eng::AnimCurve builtWarning = clipsOf("Warn_Warn").at(0)->alpha;

  scene::UseFewerFlashes(*game.scene, true);
  scene::UseFewerFlashes(*game.scene, true);  // twice is once
  for (const eng::AnimClip* puff : clipsOf("Puff"))
    EXPECT_FLOAT_EQ(eng::Evaluate(puff->alpha, 0, 1), 0.5f * eng::Evaluate(builtPuff, 0, 1));
  const eng::AnimClip& warning = *clipsOf("Warn_Warn").at(0);
  // Steady between a short fade in and out: no blinking.
  for (float t = 0.3f; t <= warning.duration - 0.3f; t += 0.05f)
    EXPECT_FLOAT_EQ(eng::Evaluate(warning.alpha, t, 1), 1) << t;
  EXPECT_EQ(game.scene->FindByName("Lbl_StarWarning")->GetComponent<eng::Animator>()->states.size(), 3u)
      << "the idle state, the calm warning and the scene's own kept aside";

  scene::UseFewerFlashes(*game.scene, false);
  for (const eng::AnimClip* puff : clipsOf("Puff")) EXPECT_EQ(puff->alpha.size(), builtPuff.size());
  EXPECT_FLOAT_EQ(eng::Evaluate(clipsOf("Puff")[0]->alpha, 0, 1), eng::Evaluate(builtPuff, 0, 1));
  const eng::AnimCurve& back = clipsOf("Warn_Warn").at(0)->alpha;
  ASSERT_EQ(back.size(), builtWarning.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].value, builtWarning[i].value);
  EXPECT_EQ(game.scene->FindByName("Lbl_StarWarning")->GetComponent<eng::Animator>()->states.size(), 2u);
}

TEST(FewerFlashes, CopiesMadeLaterAreCalmToo) {
  BuiltGame game;
  game.Run(0.1);
  scene::UseFewerFlashes(*game.scene, true);
  eng::GameObject* smoke = nullptr;
  for (eng::GameObject* object : game.scene->ObjectsInCreationOrder())
    if (object->isTemplate() && object->name() == "Smoke") smoke = object;
  ASSERT_NE(smoke, nullptr);
  eng::GameObject& copy = game.scene->Instantiate(*smoke, {0, 0, 0}, 0);
  const eng::AnimClip& puff = copy.GetComponent<eng::Animator>()->states.at("Puff");
  EXPECT_FLOAT_EQ(eng::Evaluate(puff.alpha, 0, 1), 0.45f);
}

TEST(CalmClip, LeavesOtherStatesAlone) {
  eng::AnimClip pulse;
  pulse.alpha = {{0, 1}, {0.5f, 0}, {1, 1}};
  const eng::AnimClip same = scene::CalmClip("Pulse", pulse);
  ASSERT_EQ(same.alpha.size(), 3u);
  EXPECT_EQ(same.alpha[1].value, 0);
  // A looping warning holds one alpha.
  eng::AnimClip blink = pulse;
  blink.loop = true;
  const eng::AnimClip calm = scene::CalmClip("Barrier_Warn", blink);
  ASSERT_EQ(calm.alpha.size(), 1u);
  EXPECT_FLOAT_EQ(calm.alpha[0].value, 0.5f);
}

}  // namespace
