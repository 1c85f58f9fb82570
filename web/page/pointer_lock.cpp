#include "web/page/pointer_lock.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace fp::web {

namespace {
// One Escape, whichever of the key and the unlock comes first: two would pause and
// resume at once.
constexpr double kSameEscapeMs = 500;
}  // namespace

bool PointerLock::Follow(bool look, bool touch, double nowMs) {
  const bool want = look && !touch;
  const bool held = EM_ASM_INT({ return document.pointerLockElement ? 1 : 0; }) != 0;
  const bool released = want && held_ && !held;
  held_ = held;
  if (released) {
    asked_ = false;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    if (nowMs - keyMs_ < kSameEscapeMs) return false;
    playedMs_ = nowMs;
    return true;
  }
  if (want != asked_) {
    // SDL asks the browser for the lock in the player's next click or key press, the
    // only moments a page may have it; giving it back needs no gesture. Before the
    // pointer has first entered the canvas SDL cannot ask: again next frame.
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0 || !want) asked_ = want;
  } else if (want && !held) {
    // Not granted yet, or refused (a browser refuses a lock asked for right after one
    // ended): ask again at the next click; a request already waiting is not repeated.
    emscripten_request_pointerlock("#canvas", EM_TRUE);
  }
  return false;
}

bool PointerLock::EscapeKey(double nowMs) {
  if (nowMs - playedMs_ < kSameEscapeMs) return false;
  keyMs_ = nowMs;
  return true;
}

}  // namespace fp::web
