/*
 * Registers the two floors by name and, on firing, switches one on and the other off.
 */
#include "triggers/toggle_floor_lights.h"

namespace fp::triggers {

void toggleFloorLights::Describe(Describer<toggleFloorLights>& d) {
  d.Field("floorToActivate", &toggleFloorLights::floorToActivate)
      .Field("floorToDeactivate", &toggleFloorLights::floorToDeactivate);

  d.Needs({"floorToActivate", "floorToDeactivate"}, "the floors are not swapped");
}

// Sets fixed states rather than flipping them: a second firing does not swap back.
void toggleFloorLights::Fire() {
  floorToActivate->SetActive(true);
  floorToDeactivate->SetActive(false);
}

}  // namespace fp::triggers
