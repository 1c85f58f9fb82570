#pragma once
// A drawer that slides itself along its back axis in the physics steps. It is placed
// with its forward axis pointing into the cabinet, so opening moves it backward.
#include "platform/platform.h"

namespace fp::interaction {

class Drawer : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Drawer";
  static void Describe(Describer<Drawer>& d);

  void OnStart() override;
  void OnPhysicsStep() override;

  void changeState();
  void openDrawer();
  void closeDrawer();

 private:
  Vec3 positionClosed{0.0f};  ///< world position, computed on start
  Vec3 positionOpen{0.0f};    ///< world position, computed on start
  bool isOpen = false;        ///< the state it moves toward; also its state as placed
  float openDistance = 0.0f;  ///< how far it slides, scene units
  float openSpeed = 0.0f;     ///< scene units per second
  Vec3 openDirection{0.0f};   ///< the world forward direction on start
};

}  // namespace fp::interaction
