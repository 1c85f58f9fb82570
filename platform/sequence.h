#pragma once
// Timed sequences: resumable routines started on a behaviour, written as coroutines.
//
//   fp::Sequence waitForAnim() {
//     co_await fp::WaitSeconds(0.1f);   // scaled game time: stands still while paused
//     fp::Destroy(object());
//   }
//
// Starting a sequence runs it at once up to its first wait. Steps after a wait run
// after all per-frame hooks of the frame in which the wait ends.
#include <coroutine>
#include <exception>
#include <utility>

namespace fp {

class Sequence {
 public:
  struct promise_type {
    enum class Wait { None, Seconds, NextFrame };
    Wait wait = Wait::None;
    double seconds = 0;  ///< length of the current second-wait, scaled seconds
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine to the scheduler, which owns it from then on.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

/// Waits `seconds` of scaled game time.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  /// Whole seconds, converted to float when the wait begins.
  explicit WaitSeconds(int s) : seconds(static_cast<float>(s)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = Sequence::promise_type::Wait::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

/// Waits for the next frame; resumes every frame, also while the game is paused.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = Sequence::promise_type::Wait::NextFrame;
  }
  void await_resume() const noexcept {}
};

}  // namespace fp
