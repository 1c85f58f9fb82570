#pragma once
// Animation: animators driven by triggers and booleans, and the legacy clip player
// that cross-fades named clips. Clips are scene data: a length in scaled seconds,
// events that call an operation by name when the clip reaches their time, and tracks
// of keyframes that move objects and tint interface elements while the clip plays.
#include <array>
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

/// What a track drives: the local pose of its target object, or the colour of the
/// target's Image or TextLabel (a label's colour is its ScreenRect's).
enum class TrackProperty { Position, Rotation, Scale, Color, Alpha };

/// A keyframe: seconds into the clip and the value there (position and scale 3
/// values, rotation 3 Euler degrees, colour 4, alpha 1; the rest unused).
struct AnimationKey {
  float time = 0;
  std::array<float, 4> value{};
};

struct AnimationTrack {
  std::string path;  ///< "" the animator's object; "child/grandchild" by object ids
  TrackProperty property = TrackProperty::Position;
  std::vector<AnimationKey> keys;  ///< in time order, at least one
};

/// How many values a key of this property holds.
int ValuesOf(TrackProperty property);

struct AnimationClip {
  std::string name;
  std::string trigger;    ///< animator trigger that starts it (animators only)
  std::string boolean;    ///< or: animator boolean that starts it when it turns true
  bool autoPlay = false;  ///< starts by itself each time the animator's object comes on
  bool loop = false;      ///< starts over at its end instead of stopping
  float length = 1.0f;
  std::vector<AnimationEvent> events;
  std::vector<AnimationTrack> tracks;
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
  /// their clips here, clips advance by the frame time, their tracks are sampled and
  /// their events called.
  void OnAfterFrame() override;
  void Advance(float dt);
  /// The object came on: a clip marked `autoPlay` starts from its beginning.
  void Activated();

 private:
  std::vector<std::string> pendingTriggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string playing_;
  float clipTime_ = 0;
  std::size_t nextEvent_ = 0;
  bool reported_ = false;  ///< a bad track of the playing clip was reported
  void Begin(const AnimationClip& clip, bool traced = true);
};

class ClipAnimation : public Component {
 public:
  static constexpr const char* kTypeName = "ClipAnimation";
  static void Describe(Describer<ClipAnimation>& d);
  std::vector<AnimationClip> clips;

  /// Fades to the clip over `seconds`, stopping every other clip of this component.
  /// The tracks switch to the new clip at once; the fade time is not blended.
  void CrossFade(std::string_view clip, float seconds);
  const std::string& playing() const { return playing_; }
  /// The playing clip advances by the frame time and its tracks are sampled.
  void OnAfterFrame() override;

 private:
  std::string playing_;
  float clipTime_ = 0;
  bool reported_ = false;
};

}  // namespace fp
