// The desktop session between the settings overlay, the window, the sound and the settings file, on
// SDL's dummy video and audio drivers (a window and a sound card without a display or speakers).
#include "app/desktop/DesktopSession.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/desktop/Settings.hpp"
#include "guide/GuideMove.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/SdlFixture.hpp"
#include "scene/BuiltScene.hpp"

namespace {

using scene::DesktopSettings;

// Members are destroyed in reverse order of declaration, so the session goes before the window,
// sound, scene and log it works on, and the temporary directory goes last. A test begins with
// Start, changes something by Click, Focus or the window itself, and then looks at the sound, the
// window or the file.
class Session : public ::testing::Test {
 protected:
  Session() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~Session() override {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  // Opens the window as the play session does and attaches the session to the game's overlay.
  void Start(const DesktopSettings& stored, const app::PlayOptions& options = {}) {
    std::string error;
    window = eng::sdl::SdlWindow::Open(app::desktop::WindowOptionsFor(stored, options), sdltest::Resources(),
                                       error);
    ASSERT_TRUE(window) << error;
    session = std::make_unique<app::desktop::DesktopSession>(*window, audio, stored, file, log);
    game.Run(0.1);
    session->Attach(*game.scene);
    Click("SettingsPanel.Open");
  }
  // Events reach the window first, FollowWindow then lets the session take up what changed, and
  // the game steps last. Tests run a Frame after a focus or fullscreen change before they look at
  // its effects.
  void Frame() {
    window->PumpEvents(*game.scene);
    session->FollowWindow();
    game.Run(1.0 / 60);
  }
  void Click(const char* action) {
    ASSERT_TRUE(eng::FindButtonByAction(*game.scene, action)->Click()) << action;
  }
  // Reads the file anew, so a test sees what is on disk and not what the session remembers.
  // Messages go to a separate stream to keep them out of the log the tests check.
  DesktopSettings Stored() {
    std::ostringstream ignored;
    return app::desktop::LoadSettings(file, ignored);
  }
  // The dummy driver has no desktop to move the focus, so the event is made by hand. It carries
  // this window's ID, and the Frame at the end delivers it.
  void Focus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = SDL_GetWindowID(window->window());
    SDL_PushEvent(&event);
    Frame();
  }

  apptest::TempDir dir;
  std::filesystem::path file = dir.path() / "orbalune" / "settings.toml";
  std::ostringstream log;
  scenetest::BuiltGame game;
  eng::sdl::SdlAudio audio;
  std::unique_ptr<eng::sdl::SdlWindow> window;
  std::unique_ptr<app::desktop::DesktopSession> session;
};

TEST_F(Session, TheOverlayShowsTheSettingsAndItsChangesAreAppliedAndStored) {
  DesktopSettings stored;
  stored.volume = 60;
  Start(stored);
  EXPECT_EQ(game.scene->FindByName("Txt_Volume")->GetComponent<eng::UiLabel>()->text, "60%");
  EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.6f);
  Click("SettingsPanel.VolumeUp");
  EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.7f);
  EXPECT_EQ(Stored().volume, 70);
  Click("SettingsPanel.Scale125");
  int w = 0, h = 0;
  SDL_GetWindowSize(window->window(), &w, &h);
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  // The height is the smallest of the wish, the usable height and what the usable width allows at
  // 9:16. A usable area of 1024 × 768 gives min(1200, 768, 1820) = 768.
  EXPECT_EQ(h, std::min({1200, usable.h, usable.w * 16 / 9})) << "675 × 1200, as far as the display allows";
  // One pixel of width counts 16 here, so the tolerance allows for rounding the width to a whole
  // pixel.
  EXPECT_NEAR(w * 16, h * 9, 16) << "the portrait shape is kept";
  EXPECT_EQ(Stored().interfaceScale, 125);
  EXPECT_EQ(log.str(), "");
}

TEST_F(Session, MutesWhileUnfocusedOnlyWhenAsked) {
  Start(DesktopSettings{});
  Focus(false);
  EXPECT_FALSE(audio.Muted()) << "the game plays on, and so does its sound, unless asked";
  // The setting changes while the focus is already lost, so the mute has to follow without another
  // focus event.
  Click("SettingsPanel.MuteUnfocusedOnOff");
  Frame();
  EXPECT_TRUE(audio.Muted());
  Focus(true);
  EXPECT_FALSE(audio.Muted());
}

// F11 is the player's choice and is stored; --windowed holds for this session only.
TEST_F(Session, FullscreenFromTheCommandLineIsNotStoredButF11Is) {
  DesktopSettings stored;
  stored.fullscreen = true;
  app::PlayOptions options;
  options.fullscreen = false;  // --windowed
  Start(stored, options);
  EXPECT_FALSE(window->Fullscreen());
  Click("SettingsPanel.VolumeDown");
  EXPECT_TRUE(Stored().fullscreen) << "another change keeps the stored fullscreen";
  window->ToggleFullscreen();  // F11
  Frame();
  // The dummy driver may refuse fullscreen, so these checks run only when the window really
  // changed.
  if (window->Fullscreen()) {
    EXPECT_TRUE(Stored().fullscreen);
    EXPECT_EQ(game.scene->FindByName("Lbl_But_Fullscreen")->GetComponent<eng::UiLabel>()->text, "켜짐");
  }
  window->ToggleFullscreen();
  Frame();
  EXPECT_FALSE(window->Fullscreen());
  EXPECT_FALSE(Stored().fullscreen);
  EXPECT_EQ(game.scene->FindByName("Lbl_But_Fullscreen")->GetComponent<eng::UiLabel>()->text, "꺼짐");
}

}  // namespace

namespace {

// A first start asks the language unless the system names Korean: an unset, C or POSIX locale says
// nothing of the player. A language chosen once is never asked again.
TEST_F(Session, AFirstStartAsksTheLanguageUnlessTheSystemSaysKorean) {
  const struct {
    const char* locale;  // LC_ALL; nullptr: unset
    const char* stored;  // the settings' language
    bool asked;
  } cases[] = {{nullptr, "", true},         {"C", "", true},        {"C.UTF-8", "", true},
               {"POSIX", "", true},         {"en_GB.UTF-8", "", true}, {"ko_KR.UTF-8", "", false},
               {"C.UTF-8", "ko", false},    {"en_GB.UTF-8", "en", false}};
  Start({});
  eng::GameObject& question = *game.scene->FindByName("UI_Language");
  for (const auto& c : cases) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    if (c.locale != nullptr) setenv("LC_ALL", c.locale, 1);
    DesktopSettings stored;
    stored.language = c.stored;
    question.SetActive(false);
    session = std::make_unique<app::desktop::DesktopSession>(*window, audio, stored, file, log);
    session->Attach(*game.scene);
    EXPECT_EQ(question.activeSelf(), c.asked) << (c.locale ? c.locale : "unset") << " with \"" << c.stored << "\"";
  }
  unsetenv("LC_ALL");
}

// The hints' memory and their switch live in the settings file.
TEST_F(Session, TheHintsSeenAndTheirSwitchAreStored) {
  Start({});
  auto* guide = game.scene->FindObjectOfType<GuideMove>();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->HintsOn);
  guide->HintsSeen.insert("aim");
  guide->onHintsChange();
  EXPECT_EQ(Stored().hintsSeen, std::vector<std::string>{"aim"});
  Click("SettingsPanel.HintsOnOff");
  EXPECT_FALSE(guide->HintsOn);
  EXPECT_FALSE(Stored().hints);
  EXPECT_EQ(Stored().hintsSeen, std::vector<std::string>{"aim"}) << "a change of another setting keeps them";
}

}  // namespace
