#pragma once
#include <SDL_rect.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Scene.hpp"
#include "platform/sdl/DrawResources.hpp"
#include "platform/sdl/EventRouter.hpp"
#include "platform/sdl/FramePacer.hpp"
#include "platform/sdl/SdlRenderer.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace eng::sdl {

// Which of SDL's renderers draws the window. Auto takes the graphics card's, unless its driver draws in
// software (then SDL's own software renderer is cheaper: one thread, no copies through GL).
enum class RendererChoice { Auto, Accelerated, Software };

struct WindowOptions {
  int width = 540, height = 960;  // window size in points
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Orbalune";
  bool fitToDisplay = false;  // shrink the size (keeping its aspect) to the display's usable area
  RendererChoice renderer = RendererChoice::Auto;
  FrameRates rates;
};

// Asks, in a throwaway process, which GL driver this display has, for a window opened with the
// renderer on auto. Call it first thing, while the process has one thread: the answer is ready by the
// time the window opens (without a probe, the window loads the GL driver itself to ask).
void StartRendererProbe();

// Parses "WxH" (e.g. "1080x1920"), each side 100..16384; nullopt and a message otherwise.
std::optional<std::pair<int, int>> ParseSize(std::string_view text, std::string& error);

// The game's window: resizable, high-DPI aware, any size letterboxed to the portrait canvas, F11 (or
// ToggleFullscreen) for fullscreen; keeps running when it loses the focus (drawing less often, and
// nothing while minimised or hidden), keeps the screen saver off.
class SdlWindow {
 public:
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, DrawResources& resources, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Feeds the pending events to the scene's input (call before Scene::Frame). False once the window
  // was closed.
  bool PumpEvents(Scene& scene);
  // Draws the scene and shows it; draws nothing while the window cannot be seen.
  void Present(const Scene& scene);
  // Sleeps until the next frame is due: the frame rate limit while focused, the unfocused rate while
  // another window has the focus, a few wakes a second while the window cannot be seen.
  void Pace();
  WindowLook Look() const;
  void SetFrameRates(const FrameRates& rates);
  const FrameRates& frameRates() const { return rates_; }
  // What draws the window and why, one line for the log ("the software renderer: ...").
  const std::string& rendererNote() const { return rendererNote_; }
  // Draws the scene into the window's renderer and reads the pixels back without showing them (the
  // window's own picture of the frame, at its drawable size); nullopt with a message when it cannot.
  std::optional<Pixels> Capture(const Scene& scene, std::string& error);

  void SetFullscreen(bool fullscreen);
  // The size the window has when it is not fullscreen, shrunk to the display's usable area keeping
  // its aspect; a fullscreen window takes it when it leaves fullscreen.
  void SetWindowedSize(int width, int height);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool Fullscreen() const { return fullscreen_; }
  bool HasFocus() const { return router_.focused(); }
  // How presses land: the canvas in the window, the buttons a press reaches.
  const EventRouter& router() const { return router_; }
  SDL_Window* window() const { return window_; }
  SdlRenderer& renderer() { return *drawer_; }

 private:
  SdlWindow() = default;
  void UpdateView();
  void UpdateRefreshRate();
  bool OpenRenderer(const WindowOptions& options, std::string& error);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  EventRouter router_;
  bool fullscreen_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window stood before it went fullscreen
  bool textInput_ = false;
  bool videoStarted_ = false;
  FrameRates rates_;
  FramePacer pacer_;
  std::string rendererNote_;
  std::optional<std::string> glAside_;  // the GL renderer a throwaway process found, when it could ask
};

}  // namespace eng::sdl
