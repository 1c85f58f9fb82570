#pragma once
// Mouse look in a desktop browser: while the game holds the cursor for looking, the
// page asks for the pointer lock (the browser grants it on the player's next click),
// and gives it back in menus. The browser itself ends the lock on Escape (and on a
// switch of tab or window) without always passing the key on: the page then plays
// the Escape key, so the game pauses as it does in the window.
namespace fp::web {

class PointerLock {
 public:
  /// Once a frame, before the frame's input is read. `look`: the game holds the cursor
  /// for looking and no dialog is up; `touch`: the touch controls are in use, which
  /// look by dragging and need no lock. True when the browser ended the lock while the
  /// game was looking: the caller plays Escape.
  bool Follow(bool look, bool touch, double nowMs);
  /// A real Escape key went down. False when it is the key of an unlock already
  /// played as Escape: the caller drops it.
  bool EscapeKey(double nowMs);

 private:
  bool asked_ = false;      ///< the lock was requested (it may not be granted yet)
  bool held_ = false;       ///< the browser granted it, as last seen
  double keyMs_ = -1e9;     ///< the last real Escape key
  double playedMs_ = -1e9;  ///< the last unlock played as Escape
};

}  // namespace fp::web
