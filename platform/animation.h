#pragma once
// Animation: animators driven by triggers and booleans, and the legacy clip player
// that cross-fades named clips. Clips are scene data: a length in scaled seconds and
// events that call an operation by name when the clip reaches their time.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace fp {

struct AnimationEvent {
  float time = 0;    ///< seconds into the clip; a time past the end fires at the end
  std::string op;    ///< operation sent by name to `target`
  ObjectRef target;  ///< empty: the animator's own object
  std::string arg;   ///< optional string argument
};

struct AnimationClip {
  std::string name;
  std::string trigger;  ///< animator trigger that starts it (animators only)
  std::string boolean;  ///< or: animator boolean that starts it when it turns true
  float length = 1.0f;
  std::vector<AnimationEvent> events;
};

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";
  static void Describe(Describer<Animator>& d);
  std::vector<AnimationClip> clips;

  /// Sets a trigger; the clip it starts begins at the animator's next update.
  /// A trigger no clip listens to is ignored.
  void SetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasTrigger(std::string_view name) const;
  const std::string& playing() const { return playing_; }

  /// Animators update after the frame's hooks: triggers set during the frame start
  /// their clips here, and clips advance by the frame time.
  void OnAfterFrame();
  void Advance(float dt);

 private:
  std::vector<std::string> pendingTriggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string playing_;
  float clipTime_ = 0;
  std::size_t nextEvent_ = 0;
  void Begin(const AnimationClip& clip);
};

class ClipAnimation : public Component {
 public:
  static constexpr const char* kTypeName = "ClipAnimation";
  static void Describe(Describer<ClipAnimation>& d);
  std::vector<AnimationClip> clips;

  /// Fades to the clip over `seconds`, stopping every other clip of this component.
  void CrossFade(std::string_view clip, float seconds);
  const std::string& playing() const { return playing_; }

 private:
  std::string playing_;
};

}  // namespace fp
