/*
 * Opens and runs the game's SDL window, choosing between an accelerated and a software renderer by
 * the name the GL driver gives for itself. StartRendererProbe forks a child before video starts,
 * and Open collects its answer before starting SDL's video in this process. Open then builds the
 * window, its renderer and the drawer, in that order, because each needs the one before. After
 * that a frame goes through PumpEvents, Present and Pace, which share the event router's view and
 * focus and the frame rates. Size, fullscreen and display changes feed back into that state
 * through UpdateView and UpdateRefreshRate.
 */
#include "platform/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <filesystem>

#include "platform/sdl/FullscreenFit.hpp"
#include "platform/sdl/UiWalk.hpp"
#include "core/CharConv.hpp"

namespace eng::sdl {

// Splits at the first x of either case, so "1080x1920" gives 1080 and 1920. On failure the error
// is filled in and the result is empty; on success the error is left untouched.
std::optional<std::pair<int, int>> ParseSize(std::string_view text, std::string& error) {
  const size_t x = text.find_first_of("xX");
  int w = 0, h = 0;
  // A part counts only if the number uses it up completely: in "540x960x2" the second part is
  // "960x2", parsing stops at the x, and the size is refused.
  auto number = [](std::string_view part, int& out) {
    const auto [end, ec] = core::FromChars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && !part.empty();
  };
  if (x == std::string_view::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) {
    error = "the size \"" + std::string(text) + "\" is not WIDTHxHEIGHT (for example 540x960)";
    return std::nullopt;
  }
  if (w < 100 || h < 100 || w > 16384 || h > 16384) {
    error = "the size " + std::string(text) + " is out of range: each side must be 100 to 16384 pixels";
    return std::nullopt;
  }
  return std::make_pair(w, h);
}

namespace {

// GL drivers that rasterise on the CPU: through them every frame pays GL's copies and threads on top
// of drawing in software.
bool DrawsInSoftware(std::string renderer) {
  // tolower is undefined for negative values, hence the detour through unsigned char before
  // lower-casing; the names below are all in lower case.
  for (char& c : renderer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "gdi generic"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}

constexpr unsigned int kGlRenderer = 0x1F01;
using GlGetString = const unsigned char*(SDLCALL*)(unsigned int);

// The GL renderer string of the context an SDL GL renderer made current; empty for other renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
  // Comparing six characters accepts SDL's "opengl" as well as its "opengles" variants. Other
  // backends have no GL context to ask.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::string_view(info.name).substr(0, 6) != "opengl")
    return {};
  // Fetching the function through SDL avoids linking against a GL library directly.
  auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// The size shrunk, keeping its aspect, to the usable area of the display the window is on (or the
// first display); unchanged when it fits or the display cannot tell.
std::pair<int, int> FitToDisplay(SDL_Window* window, int width, int height) {
  // SDL gives a negative index on failure, which becomes display 0, the same one used before any
  // window exists.
  const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {width, height};
  if (width <= usable.w && height <= usable.h) return {width, height};
  // The requested size acts as the canvas and the usable area as its frame: 1080x1920 on a usable
  // 1920x1040 comes out at about 585x1040.
  const Viewport fit = FitCanvas(usable.w, usable.h, static_cast<float>(width), static_cast<float>(height));
  return {fit.width, fit.height};
}

// The GL driver's renderer string is asked of a throwaway process: loading a GL driver maps tens of
// megabytes (a software rasteriser brings its whole compiler) that would stay resident here for the
// whole session even when the window then draws without GL.
struct GlProbe {
  // A negative child means no probe is running; fd is the read end of the pipe its answer comes
  // through.
  pid_t child = -1;
  int fd = -1;
};
GlProbe gProbe;

// The answer of the probe started by StartRendererProbe: the renderer string (empty when no GL
// context could be made), or nullopt when there was no probe or it did not answer in time.
std::optional<std::string> CollectRendererProbe() {
  if (gProbe.child < 0) return std::nullopt;
  std::string answer;
  // One deadline covers the whole answer: each turn of the loop polls only for the time that is
  // left, so an answer arriving in pieces cannot stretch the wait past three seconds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd in{gProbe.fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&in, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(gProbe.fd, buffer, sizeof buffer);
    // Zero means the child closed its end without finishing its line, so waiting longer is
    // pointless.
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
    if (answer.find('\n') != std::string::npos) break;
  }
  ::close(gProbe.fd);
  // The newline marks a complete answer. It tells a child that found no GL, which sends just "\n",
  // from one that died or hung.
  const bool whole = answer.find('\n') != std::string::npos;
  // Without the kill, a child stuck in a driver would make the waitpid below block for good. A
  // child that sent its line is about to exit by itself.
  if (!whole) ::kill(gProbe.child, SIGKILL);
  ::waitpid(gProbe.child, nullptr, 0);
  // Clearing the record makes a second call return nullopt at once instead of using a closed
  // descriptor and a reaped process.
  gProbe = {};
  if (!whole) return std::nullopt;
  answer.erase(answer.find('\n'));
  return answer;
}

}  // namespace

void StartRendererProbe() {
  std::error_code ignored;
  // Linux lists one entry per thread here. Where the directory cannot be read, the error code is
  // set and no probe starts.
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task", ignored);
  // Forking is only safe while this is the one thread, and before the display is open.
  if (gProbe.child >= 0 || ignored || std::distance(tasks, std::filesystem::directory_iterator()) != 1 ||
      SDL_WasInit(SDL_INIT_VIDEO))
    return;
  int fds[2];
  if (::pipe(fds) != 0) return;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  // The child alone loads the driver. Any step that fails leaves the name empty, and the answer is
  // still sent.
  if (child == 0) {
    ::close(fds[0]);
    std::string name;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
      auto getString = context ? reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
      const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
      if (text) name = reinterpret_cast<const char*>(text);
    }
    name += "\n";
    // Leaving with _exit afterwards skips the exit handlers and buffered output that fork copied
    // from the parent.
    [[maybe_unused]] const ssize_t written = ::write(fds[1], name.data(), name.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  // Since the parent has closed its own copy of the write end, the child's death shows up as end
  // of file in CollectRendererProbe.
  gProbe = {child, fds[0]};
}

// Returns null with the error set when a step fails. The half-built window is then destroyed, and
// its destructor undoes just the steps that were reached.
std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, DrawResources& resources, std::string& error) {
  // An idle game keeps running in the background and keeps the screen on.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Asks for linear filtering when textures are scaled; SDL reads the hint as each texture is
  // created, so it has to be set before the drawer makes any.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // Collected whatever renderer is asked for, so that the child is reaped and its pipe closed; the
  // next line drops the answer unless the choice is Auto.
  w->glAside_ = CollectRendererProbe();
  if (options.renderer != RendererChoice::Auto) w->glAside_.reset();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError() +
            " (is there a desktop session? use --headless to play without a window)";
    return nullptr;
  }
  w->videoStarted_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const auto [width, height] =
      options.fitToDisplay ? FitToDisplay(nullptr, options.width, options.height) : std::pair{options.width, options.height};
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
  if (!w->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  if (!w->OpenRenderer(options, error)) return nullptr;
  SDL_DisableScreenSaver();
  w->drawer_ = std::make_unique<SdlRenderer>(w->renderer_, resources);
  // The copy brings the caller's displayHz along, so UpdateRefreshRate has to come after it to put
  // in the measured value.
  w->rates_ = options.rates;
  w->UpdateRefreshRate();
  w->UpdateView();
  return w;
}

// Tries the accelerated renderer first unless the settings or the probe rule it out, and falls
// back to software. The reason for falling back is kept in why and ends up in the renderer note.
bool SdlWindow::OpenRenderer(const WindowOptions& options, std::string& error) {
  std::string why;
  // An empty probe answer names no software driver, so the accelerated renderer is still tried; it
  // may not use GL at all.
  if (options.renderer == RendererChoice::Auto && glAside_ && DrawsInSoftware(*glAside_)) {
    why = "the graphics driver " + *glAside_ + " draws in software";
  } else if (options.renderer != RendererChoice::Software) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer_) {
      const std::string gl = GlRendererName(renderer_);
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer_, &info);
      const std::string name = info.name ? info.name : "?";
      // An explicit request is honoured even when the driver draws in software.
      if (options.renderer == RendererChoice::Accelerated) {
        rendererNote_ = "the accelerated renderer (" + name + (gl.empty() ? "" : ", " + gl) + "), as the settings ask";
        return true;
      }
      if (!DrawsInSoftware(gl)) {
        rendererNote_ = "the accelerated renderer (" + name + (gl.empty() ? "" : ", " + gl) + ")";
        return true;
      }
      why = "the graphics driver " + gl + " draws in software";
      // SDL allows a window one renderer at a time, so this one must go before the software one is
      // made. Clearing the pointer keeps the destructor from freeing it again if that fails.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    } else {
      why = std::string("no accelerated renderer: ") + SDL_GetError();
    }
  } else {
    why = "as the settings ask";
  }
  // The window's own framebuffer, not a GL texture standing in for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  rendererNote_ = "the software renderer (" + why + ")";
  return true;
}

void SdlWindow::UpdateRefreshRate() {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // Falls back to 60 when the mode cannot be read or SDL reports a rate of 0, its value for
  // unknown.
  rates_.displayHz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
}

void SdlWindow::SetFrameRates(const FrameRates& rates) {
  // The display's rate is measured here, not chosen by the caller, so it survives the new
  // settings.
  const int display = rates_.displayHz;
  rates_ = rates;
  rates_.displayHz = display;
}

// Visibility is checked before focus, so a minimised window counts as hidden even if the router
// still holds the focus.
WindowLook SdlWindow::Look() const {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 || (flags & SDL_WINDOW_SHOWN) == 0)
    return WindowLook::Hidden;
  return router_.focused() ? WindowLook::Focused : WindowLook::Unfocused;
}

void SdlWindow::Pace() { pacer_.Wait(FrameInterval(rates_, Look())); }

SdlWindow::~SdlWindow() {
  // The drawer keeps a pointer to the renderer and the renderer belongs to the window, so they are
  // taken down in that order, with SDL's video last.
  drawer_.reset();
  if (textInput_) SDL_StopTextInput();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Window size is in points and output size in pixels; on a high-DPI display 540x960 points may be
// 1080x1920 pixels. The router needs both.
void SdlWindow::UpdateView() {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  router_.SetView(MakeWindowView(ww, wh, ow, oh));
}

bool SdlWindow::PumpEvents(Scene& scene) {
  UpdateView();
  // The on-screen keyboard (phones) and text events follow the focused field.
  const bool wantText = FocusedField(scene) != nullptr;
  // SDL is told only when the wish changes, not on every frame.
  if (wantText != textInput_) {
    wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    textInput_ = wantText;
  }
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Refreshed inside the loop so that pointer events later in the same batch are handled with
    // the new size.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateView();
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
      UpdateRefreshRate();
    switch (router_.Handle(event, scene)) {
      // The loop goes on after a quit, so the queue is still emptied before false is returned.
      case EventRouter::Request::Quit: open = false; break;
      case EventRouter::Request::ToggleFullscreen: ToggleFullscreen(); break;
      case EventRouter::Request::None: break;
    }
  }
  return open;
}

void SdlWindow::Present(const Scene& scene) {
  if (Look() == WindowLook::Hidden) return;
  DrawOptions options;
  // The caret changes every 530 ms: at 600 ms the division gives 1 and it is off, at 1200 ms it
  // gives 2 and it is on.
  options.caretOn = (SDL_GetTicks() / 530) % 2 == 0;
  drawer_->Draw(scene, options);
  SDL_RenderPresent(renderer_);
}

std::optional<Pixels> SdlWindow::Capture(const Scene& scene, std::string& error) {
  // Default options keep the caret on, so the picture does not depend on the blink's timing.
  // Unlike Present, this draws even while the window is hidden.
  drawer_->Draw(scene);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Pixels pixels{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h))};
  if (w < 1 || h < 1 ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.argb.data(), w * 4) != 0) {
    error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    return std::nullopt;
  }
  // Sets the top byte, alpha, to opaque: 0x00123456 becomes 0xff123456.
  for (uint32_t& p : pixels.argb) p |= 0xff000000u;
  return pixels;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
  // Remembered only on the way in; a repeated request for fullscreen would otherwise store the
  // fullscreen rectangle as the windowed one.
  if (fullscreen && !fullscreen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  const bool was = fullscreen_;
  // The flag follows only a switch SDL accepted, so after a refusal the placement below is
  // skipped.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
  if (fullscreen_ != was) {
    // The window itself must cover the display (or take its old place back) even where no window
    // manager does it; where one does, this asks for what it does anyway.
    SDL_Rect where = windowed_;
    if (fullscreen_ && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &where) != 0) where = {};
    // An empty rectangle means there is no known place: the display's bounds could not be read, or
    // the window was opened fullscreen and never stood anywhere else.
    if (where.w > 0 && where.h > 0) PlaceWindowOnX11(window_, where);
  }
  UpdateView();
}

void SdlWindow::SetWindowedSize(int width, int height) {
  const auto [w, h] = FitToDisplay(window_, width, height);
  SDL_SetWindowSize(window_, w, h);
  // Centring is left out in fullscreen, where it would move the window off the display it covers.
  if (!fullscreen_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  UpdateView();
}

}  // namespace eng::sdl
