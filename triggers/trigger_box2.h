#pragma once
// The general-purpose trigger volume of the levels. When an accepted body walks in it
// does any of six things the level designer chose: play a sound once, show a subtitle
// at the bottom of the screen for some seconds, send a message by name, cross-fade an
// animation clip, spawn a copy of a template, switch an object on or off.
//
// `triggerCount` firings are allowed; every entry spends one, whatever its tag. The
// entry that spends more than allowed, or that brings a body tagged neither
// `triggerByTag1` nor `triggerByTag2`, removes the box instead of firing it.
//
// It also runs while a level is open and not played: it then presets where its copy
// spawns and draws its volume as a wire box in `triggerboxColor`.
#include <string>

#include "platform/platform.h"

namespace fp::triggers {

class TriggerBox2 : public Behaviour {
 public:
  static constexpr const char* kTypeName = "TriggerBox2";
  /// The default subtitle, which also means "no subtitle".
  static constexpr const char* kNoText = "Subtitle text here...";
  static void Describe(Describer<TriggerBox2>& d);

  ObjectRef animationTarget;  ///< carries the ClipAnimation that cross-fades
  float audioVolume = 0;      ///< volume scale of the one-shot sound (1 = full)
  bool isEnabled = false;     ///< active flag given to `targetgameObject`

 private:
  bool gotext = false;  ///< the subtitle is on screen

 public:
  ObjectRef messageTarget;
  std::string playAnimation;  ///< clip name; empty: no animation
  AudioClip playAudio;        ///< none: no sound
  std::string sendMessage;    ///< operation name; empty: no message
  std::string showText = kNoText;
  ObjectTemplate spawnGameobject;  ///< none: no spawn
  Vec3 spawnPosition{0.0f};        ///< world units

 private:
  LabelStyle style;  ///< built once on wake from the text fields

 public:
  ObjectRef targetgameObject;
  Color textColor{0, 0, 0, 0};
  Font textFont;  ///< none: the interface's default font
  FontStyle textFontStyle = FontStyle::Normal;
  int textSize = 18;
  float textTime = 0;  ///< seconds of game time the subtitle stays
  std::string triggerByTag1 = "Player";
  std::string triggerByTag2;
  int triggerCount = 1;  ///< firings left
  Color triggerboxColor{0, 0, 0, 0};

 private:
  bool onetime = false;  ///< the spawn position was preset (edit mode); not saved

 public:
  void OnWake() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDrawInterface() override;
  void OnDrawGizmos() override;

  /// The subtitle's box: 200 × 100 pixels, centred across and resting on the bottom
  /// edge of a `width` × `height` screen (half the width in whole pixels).
  static Rect LabelRect(int width, int height);

 private:
  Sequence textCount();
};

}  // namespace fp::triggers
