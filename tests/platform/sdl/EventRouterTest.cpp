/*
 * Feeds hand-made SDL events to the router and checks what reaches the game: the pointer position,
 * key states, typed text, button clicks and window requests. The helpers take canvas coordinates
 * and convert them to what SDL would report, so the router has to undo the conversion through the
 * bars and the high-DPI scale. Send passes each event to the router together with the fixture's
 * scene, and results are read from services.input, from a Counter on a button, or from the
 * returned request. No window is opened for the events themselves.
 */
#include "platform/sdl/EventRouter.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sdl/SdlFixture.hpp"

namespace {

using eng::sdl::EventRouter;

// Counts the clicks it receives.
class Counter : public eng::BehaviourOf<Counter> {
 public:
  static constexpr std::string_view kTypeName = "Counter";
  int clicks = 0;
  // Returning false for other names reports that this component has no such method; only "Hit" is
  // counted.
  bool Invoke(std::string_view method) override {
    if (method != "Hit") return false;
    ++clicks;
    return true;
  }
};

// The shared setup for the event tests, with a fixed view that the coordinate helpers below depend
// on. Changing the view sizes means changing those helpers too.
class Router : public sdltest::SdlScene {
 protected:
  Router() {
    // A window twice as wide as the canvas needs: bars left and right. High-DPI: 2 pixels a point.
    router.SetView(eng::sdl::MakeWindowView(1080, 960, 2160, 1920));
  }
  // Window points of a canvas point (the canvas is 1080 × 1920 pixels at x = 540 px).
  static float WX(float canvasX) { return (540 + canvasX * 2) / 2; }
  // Vertically the canvas fills the window, and its two pixels per unit cancel against the two
  // pixels per point. Horizontally the left bar is added: canvas x = 100 is pixel 740, which is
  // point 370.
  static float WY(float canvasY) { return canvasY; }

  // The button gets no target, so its action runs on its own object, where the Counter sits. The
  // Counter is returned so that each test can read its clicks.
  Counter& Button(float x, float y, float w, float h) {
    eng::GameObject& box = Box("Button", x, y, w, h);
    box.AddComponent<eng::UiImage>();
    auto& button = box.AddComponent<eng::UiButton>();
    button.action = "Counter.Hit";
    return box.AddComponent<Counter>();
  }
  // Motion and button events keep their position in different members of the SDL_Event union, so
  // the type decides which one is filled. Window points are whole numbers here, which is why the
  // tests allow an error of 1. The which value tells a real mouse from SDL's touch emulation.
  SDL_Event Mouse(Uint32 type, float canvasX, float canvasY, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = static_cast<Sint32>(WX(canvasX));
      e.motion.y = static_cast<Sint32>(WY(canvasY));
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(WX(canvasX));
      e.button.y = static_cast<Sint32>(WY(canvasY));
    }
    return e;
  }
  // SDL reports fingers as fractions of the window, so the points are divided by its size of 1080
  // × 960. Canvas x = 400 is point 670 and becomes 0.62.
  SDL_Event Finger(Uint32 type, float canvasX, float canvasY, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = WX(canvasX) / 1080;
    e.tfinger.y = WY(canvasY) / 960;
    return e;
  }
  // Only the scancode is filled in, so the router has to act on the position of the key and not on
  // the letter it prints.
  SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  }
  SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the event starts zeroed, so the text
    // stays terminated even when it is cut.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
  }
  EventRouter::Request Send(const SDL_Event& e) { return router.Handle(e, scene); }
  core::Vec2 Pointer() const { return services.input.pointerScreen; }

  EventRouter router;
};

TEST_F(Router, MouseAndTouchMoveThePointerInCanvasPixels) {
  Send(Mouse(SDL_MOUSEMOTION, 100, 200));
  EXPECT_NEAR(Pointer().x, 100, 1);
  EXPECT_NEAR(Pointer().y, 200, 1);
  Send(Finger(SDL_FINGERDOWN, 400, 800));
  EXPECT_NEAR(Pointer().x, 400, 1);
  EXPECT_NEAR(Pointer().y, 800, 1);
  Send(Finger(SDL_FINGERMOTION, 300, 700));
  EXPECT_NEAR(Pointer().x, 300, 1);
  // In a bar: the nearest edge of the canvas.
  SDL_Event left = Mouse(SDL_MOUSEMOTION, 0, 500);
  // The canvas starts at point 270, so point 10 lies in the left bar and the pointer is held at 0.
  left.motion.x = 10;
  Send(left);
  EXPECT_EQ(Pointer().x, 0);
}

TEST_F(Router, SyntheticMouseEventsFromTouchesAreIgnored) {
  Send(Mouse(SDL_MOUSEMOTION, 100, 100));
  // SDL marks the mouse events it makes up from touches with this id. The finger event already
  // moved the pointer, so the copy must leave it at 100.
  Send(Mouse(SDL_MOUSEMOTION, 400, 400, SDL_TOUCH_MOUSEID));
  EXPECT_NEAR(Pointer().x, 100, 1);
  // A tap on a button counts once, although SDL also reports it as a mouse click.
  Counter& counter = Button(200, 300, 100, 60);
  // The order in which SDL reports a tap when it also emulates the mouse. Handling both pairs
  // would give two clicks.
  Send(Finger(SDL_FINGERDOWN, 250, 330));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 250, 330, SDL_TOUCH_MOUSEID));
  Send(Mouse(SDL_MOUSEBUTTONUP, 250, 330, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERUP, 250, 330));
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(Router, AClickIsAPressAndAReleaseOnTheSameButton) {
  Counter& counter = Button(200, 300, 100, 60);
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 250, 330));
  EXPECT_EQ(counter.clicks, 0);
  Send(Mouse(SDL_MOUSEBUTTONUP, 250, 330));
  EXPECT_EQ(counter.clicks, 1);
  // Pressed on it, let go elsewhere: no click; pressed elsewhere, let go on it: none either.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 250, 330));
  // Neither the press on the button nor the later release on it may count alone. The count stays
  // at 1 after both mismatched pairs, which also shows that the press is forgotten once it has
  // been released elsewhere.
  Send(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
  Send(Mouse(SDL_MOUSEBUTTONUP, 250, 330));
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(Router, KeysActByScancode) {
  struct Case {
    SDL_Scancode code;
    eng::Key key;
  };
  for (const Case& c : {Case{SDL_SCANCODE_ESCAPE, eng::Key::Back}, Case{SDL_SCANCODE_AC_BACK, eng::Key::Back},
                        Case{SDL_SCANCODE_UP, eng::Key::Up}, Case{SDL_SCANCODE_W, eng::Key::Up},
                        Case{SDL_SCANCODE_DOWN, eng::Key::Down}, Case{SDL_SCANCODE_S, eng::Key::Down},
                        Case{SDL_SCANCODE_SPACE, eng::Key::Stop}, Case{SDL_SCANCODE_1, eng::Key::Skill1},
                        Case{SDL_SCANCODE_2, eng::Key::Skill2}, Case{SDL_SCANCODE_TAB, eng::Key::Menu},
                        Case{SDL_SCANCODE_F1, eng::Key::Settings}, Case{SDL_SCANCODE_F11, eng::Key::Fullscreen}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // Clears the previous case's key. Several keys share an action, so without this W would pass
    // on the Up left over from the arrow key.
    services.input.EndFrame();
    const auto request = Send(KeyDown(c.code));
    EXPECT_TRUE(services.input.KeyDown(c.key));
    // Full screen is the one key here that must also come back as a request to the caller; the
    // others are only recorded as input.
    EXPECT_EQ(request == EventRouter::Request::ToggleFullscreen, c.key == eng::Key::Fullscreen);
  }
  services.input.EndFrame();
  // A held Escape must not back out again and again, so repeated events are not new presses.
  Send(KeyDown(SDL_SCANCODE_ESCAPE, true));  // key repeat
  EXPECT_FALSE(services.input.BackDown());
}

TEST_F(Router, TypingGoesToTheFocusedFieldAndItsKeysDoNotAct) {
  auto& field = Box("Field", 100, 100, 300, 60).AddComponent<eng::UiTextField>();
  // Pressing a digit makes SDL send both a key event and a text event. With a text field present
  // the key must not also fire Skill1.
  Send(KeyDown(SDL_SCANCODE_1));
  Send(Text("1"));
  Send(Text("2"));
  Send(Text("x"));  // the field only takes a decimal number
  EXPECT_EQ(field.text, "12");
  // The raw text is recorded whole, including the x that the field refused.
  EXPECT_EQ(services.input.typed, "12x");
  EXPECT_FALSE(services.input.KeyDown(eng::Key::Skill1));
  Send(KeyDown(SDL_SCANCODE_BACKSPACE));
  EXPECT_EQ(field.text, "1");
  Send(KeyDown(SDL_SCANCODE_ESCAPE));
  EXPECT_TRUE(services.input.BackDown()) << "Escape still backs out of the window";
}

TEST_F(Router, TheServicesScreenTakesTheFirstClickAndTheBackKey) {
  // A minimal set of game services in which only the leaderboard overlay works: showing it fills
  // shown, closing it empties shown, and Overlay returns null while it is empty. The other methods
  // do nothing and never call their callbacks.
  struct Screen : eng::GameServices {
    void Initialize(const eng::ClientConfiguration&) override {}
    void SetDebugLog(bool) override {}
    void Activate() override {}
    bool IsAuthenticated() const override { return true; }
    void Authenticate(std::function<void(bool)>) override {}
    void SignOut() override {}
    std::optional<std::string> PlayerName() const override { return {}; }
    std::optional<std::string> PlayerImage() const override { return {}; }
    void ReportScore(int64_t, const std::string&, std::function<void(bool)>) override {}
    void ReportProgress(const std::string&, double, std::function<void(bool)>) override {}
    void ShowLeaderboards() override { shown = eng::ServicesOverlay{"순위", {}}; }
    void ShowAchievements() override {}
    void OpenWithAutomaticConflictResolution(const std::string&, eng::DataSource, eng::ConflictStrategy,
                                             std::function<void(eng::RequestStatus, eng::SavedGame)>) override {}
    void CommitUpdate(const eng::SavedGame&, const eng::SavedGameUpdate&, std::vector<uint8_t>,
                      std::function<void(eng::RequestStatus, eng::SavedGame)>) override {}
    void ReadBinaryData(const eng::SavedGame&, std::function<void(eng::RequestStatus, std::vector<uint8_t>)>) override {}
    const eng::ServicesOverlay* Overlay() const override { return shown ? &*shown : nullptr; }
    void CloseOverlay() override { shown.reset(); }
    void Pump(double) override {}
    std::optional<eng::ServicesOverlay> shown;
  } games;
  services.gameServices = &games;
  Counter& counter = Button(200, 300, 100, 60);
  games.ShowLeaderboards();
  // The press and release fall on the button's centre while the overlay is open, so a router that
  // passed the click on after closing the overlay would raise the count.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 250, 330));
  Send(Mouse(SDL_MOUSEBUTTONUP, 250, 330));
  EXPECT_EQ(games.Overlay(), nullptr);
  EXPECT_EQ(counter.clicks, 0) << "the click closed the screen only";
  games.ShowLeaderboards();
  // Shown a second time because the click above closed it. Escape must be used up by the overlay,
  // or one press would both close it and back out of the game.
  Send(KeyDown(SDL_SCANCODE_ESCAPE));
  EXPECT_EQ(games.Overlay(), nullptr);
  EXPECT_FALSE(services.input.BackDown()) << "the game does not see that back key";
}

TEST_F(Router, WindowEvents) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quitting is handed back as a request, while focus is kept as state in the router, so the two
  // are checked differently.
  EXPECT_EQ(Send(quit), EventRouter::Request::Quit);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  EXPECT_FALSE(router.focused());
  // The same event is reused with only its window code changed, which shows that focus comes back
  // after it was lost.
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Send(focus);
  EXPECT_TRUE(router.focused());
}

}  // namespace
