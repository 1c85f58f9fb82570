#pragma once
// The clocks of the frame being played: its number, game time (scaled by the time
// scale, which pauses it at 0) and real time, and the deltas of this frame. Only the
// engine moves them, once a frame and within its physics steps.

namespace fp::engine {

class FrameClock {
 public:
  /// Seconds of game time this frame, or of the physics step being played.
  float delta() const { return delta_; }
  float unscaledDelta() const { return unscaledDelta_; }
  double gameClock() const { return gameClock_; }
  double realClock() const { return realClock_; }
  double sinceSceneLoad() const { return gameClock_ - sceneLoadedAt_; }
  float timeScale() const { return timeScale_; }
  /// Frames played, this one included (0 before the first).
  long frame() const { return frame_; }

 private:
  friend class Engine;

  void BeginFrame(float unscaledDt) {
    ++frame_;
    unscaledDelta_ = unscaledDt;
    delta_ = unscaledDt * timeScale_;
    gameClock_ += delta_;
    realClock_ += unscaledDt;
  }

  long frame_ = 0;
  float delta_ = 0, unscaledDelta_ = 0;
  double gameClock_ = 0, realClock_ = 0, sceneLoadedAt_ = 0;
  float timeScale_ = 1;
};

}  // namespace fp::engine
