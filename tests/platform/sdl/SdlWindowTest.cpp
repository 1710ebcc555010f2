/*
 * Tests reading a window size from text, then the life of a real SdlWindow on SDL's dummy driver.
 * The window tests follow the order of a game loop: open, pump events, present. They push SDL
 * events by hand and read the result from the pump's return value, the window's look and the
 * renderer's counters.
 */
#include "platform/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/SdlFixture.hpp"

namespace {

TEST(WindowSize, ParsesWidthByHeight) {
  std::string error;
  EXPECT_EQ(eng::sdl::ParseSize("1080x1920", error), std::make_pair(1080, 1920));
  EXPECT_EQ(eng::sdl::ParseSize("540X960", error), std::make_pair(540, 960));
  // A well-formed size can still be refused, as 10x10 shows. Each message has to quote the text it
  // refused.
  for (const char* bad : {"", "1080", "x960", "1080x", "10x10", "1080x1920x3", "abcxdef", "99999x100", "-540x960"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(eng::sdl::ParseSize(bad, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

// SDL's dummy video driver stands in for a display: the window opens, draws and takes events.
class DummyWindow : public sdltest::SdlScene {
 protected:
  // SDL reads this variable when its video part starts, so it must be set before a test opens its
  // window.
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(DummyWindow, OpensDrawsAndClosesOnQuit) {
  std::string error;
  eng::sdl::WindowOptions options;
  options.width = 720;
  options.vsync = false;
  options.title = "test";
  auto window = eng::sdl::SdlWindow::Open(options, sdltest::Resources(), error);
  ASSERT_TRUE(window) << error;
  Sprite("ship", {0, 0}, 5);
  EXPECT_TRUE(window->PumpEvents(scene));
  window->Present(scene);
  EXPECT_EQ(window->renderer().stats().sprites, 1);
  // 720 × 960 holds a 540 × 960 canvas with bars of 90 at the sides.
  EXPECT_EQ(window->renderer().viewport().x, 90);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // False is the signal to stop; the earlier pump, with no quit waiting, returned true.
  EXPECT_FALSE(window->PumpEvents(scene));
}

// Software asked for is software drawn; a window that cannot be seen draws nothing; the focus is followed.
TEST_F(DummyWindow, DrawsInSoftwareWhenAskedAndNothingWhileHidden) {
  std::string error;
  eng::sdl::WindowOptions options;
  options.renderer = eng::sdl::RendererChoice::Software;
  auto window = eng::sdl::SdlWindow::Open(options, sdltest::Resources(), error);
  ASSERT_TRUE(window) << error;
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window->window()), &info), 0);
  EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u);
  EXPECT_EQ(window->rendererNote(), "the software renderer (as the settings ask)");
  EXPECT_GT(window->frameRates().displayHz, 0);

  Sprite("ship", {0, 0}, 5);
  EXPECT_TRUE(window->PumpEvents(scene));
  EXPECT_EQ(window->Look(), eng::sdl::WindowLook::Focused);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The event names its window by id. Pushing it changes nothing in SDL's own window state, so the
  // new look has to come from the pumped event.
  lost.window.windowID = SDL_GetWindowID(window->window());
  SDL_PushEvent(&lost);
  EXPECT_TRUE(window->PumpEvents(scene));
  EXPECT_EQ(window->Look(), eng::sdl::WindowLook::Unfocused);

  window->Present(scene);
  EXPECT_EQ(window->renderer().stats().sprites, 1);
  SDL_HideWindow(window->window());
  // Nothing is pumped between hiding and asking, so the look must notice a hidden window without
  // waiting for the next pump.
  EXPECT_EQ(window->Look(), eng::sdl::WindowLook::Hidden);
  Sprite("ship", {5, 0}, 5);
  window->Present(scene);
  // The count is left over from the previous Present; drawing this scene would have made it 2.
  EXPECT_EQ(window->renderer().stats().sprites, 1) << "the second ship was not drawn: nothing was";
}

}  // namespace
