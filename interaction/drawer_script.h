#pragma once
// A drawer whose motion is an animation of the level: its state drives the animator's
// "isOpen" boolean every frame. Level data binds its toggle to an event.
#include "platform/platform.h"

namespace fp::interaction {

class DrawerScript : public Behaviour {
 public:
  static constexpr const char* kTypeName = "DrawerScript";
  static void Describe(Describer<DrawerScript>& d);

 private:
  Ref<Animator> newAnimator;  ///< the animator on the same object, looked up on start

 public:
  bool open = false;
  Ref<AudioSource> myFx;
  AudioClip doorSound;  ///< every toggle

  void OnStart() override;
  void OnFrame() override;

  void ChangeDrawerState();
};

}  // namespace fp::interaction
