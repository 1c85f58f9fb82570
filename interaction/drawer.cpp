/*
 * Slides the drawer between two world points fixed on start, one of which is where it was placed.
 * The operations only set the wanted state; each physics step then moves toward the matching
 * point, so a toggle halfway simply turns the drawer back.
 */
#include "interaction/drawer.h"

namespace fp::interaction {

namespace {
/// Closer than this to its end point, in scene units, the drawer counts as there.
constexpr float kRestDistance = 0.01f;
}  // namespace

void Drawer::Describe(Describer<Drawer>& d) {
  d.Field("isOpen", &Drawer::isOpen)
      .Field("openDistance", &Drawer::openDistance)
      .Field("openSpeed", &Drawer::openSpeed)
      .Op("changeState", &Drawer::changeState)
      .Op("openDrawer", &Drawer::openDrawer)
      .Op("closeDrawer", &Drawer::closeDrawer);

  d.UsedThroughTag("Drawer", "changeState");
}

void Drawer::OnStart() {
  openDirection = object().Forward();
  const Vec3 here = object().Position();
  if (isOpen) {
    positionOpen = here;
    positionClosed = here + openDirection * openDistance;
  } else {
    positionClosed = here;
    // Facing +z at z = 5 with an openDistance of 0.4, a drawer placed closed opens to z = 4.6.
    positionOpen = here - openDirection * openDistance;
  }
}

void Drawer::OnPhysicsStep() {
  const Vec3 here = object().Position();
  const Vec3 goal = isOpen ? positionOpen : positionClosed;
  if (Distance(here, goal) > kRestDistance)
    object().SetPosition(MoveTowards(here, goal, openSpeed * Time::Delta()));
}

void Drawer::changeState() { isOpen = !isOpen; }
void Drawer::openDrawer() { isOpen = true; }
void Drawer::closeDrawer() { isOpen = false; }

}  // namespace fp::interaction
