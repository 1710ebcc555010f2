#include "platform/sdl/FullscreenFit.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace eng::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The two calls of the X client library this needs, looked up in the library SDL itself loaded, so the
// game links no X library of its own.
using XMoveResizeWindowFn = int (*)(void*, unsigned long, int, int, unsigned int, unsigned int);
using XFlushFn = int (*)(void*);

struct XCalls {
  XMoveResizeWindowFn moveResize = nullptr;
  XFlushFn flush = nullptr;
};

const XCalls& X() {
  static const XCalls calls = [] {
    XCalls c;
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) return c;
    c.moveResize = reinterpret_cast<XMoveResizeWindowFn>(SDL_LoadFunction(library, "XMoveResizeWindow"));
    c.flush = reinterpret_cast<XFlushFn>(SDL_LoadFunction(library, "XFlush"));
    return c;
  }();
  return calls;
}

}  // namespace
#endif

bool PlaceWindowOnX11(SDL_Window* window, const SDL_Rect& where) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  const XCalls& x = X();
  if (!x.moveResize || !x.flush || where.w < 1 || where.h < 1) return false;
  x.moveResize(info.info.x11.display, info.info.x11.window, where.x, where.y, static_cast<unsigned>(where.w),
               static_cast<unsigned>(where.h));
  x.flush(info.info.x11.display);
  return true;
#else
  (void)window;
  (void)where;
  return false;
#endif
}

}  // namespace eng::sdl
