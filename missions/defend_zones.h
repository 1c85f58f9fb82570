/*
 * Sets the label text and start time of each defend zone and, for the truck timer, when its time
 * runs. The away zones take their trigger hooks from AwayCountdown, so they hold constants only;
 * the truck timer derives from DefendZone directly and supplies its own hooks. In both cases the
 * hooks start and stop the countdown, while the shared frame hook shows the time and acts at zero.
 */
#pragma once
// The level's defend zones, one class each.
#include "missions/defend_zone.h"

namespace fp::missions {

class DefendAmmoMission : public AwayCountdown<DefendAmmoMission> {
 public:
  static constexpr const char* kTypeName = "DefendAmmoMission";
  static constexpr const char* kPrefix = "Get back to the Ammo Supply = ";
  // Only the default of timeLeft. A return to the zone uses AwayCountdown's kReturnSeconds
  // instead, so changing this value alone leaves later countdowns at 6.
  static constexpr int kStartSeconds = 6;
  static void Describe(Describer<DefendAmmoMission>& d);
};

class DefendCiviliansMission : public AwayCountdown<DefendCiviliansMission> {
 public:
  static constexpr const char* kTypeName = "DefendCiviliansMission";
  static constexpr const char* kPrefix = "Get back to the Civilians = ";
  static constexpr int kStartSeconds = 6;
  static void Describe(Describer<DefendCiviliansMission>& d);
};

class DefendFoodMission : public AwayCountdown<DefendFoodMission> {
 public:
  static constexpr const char* kTypeName = "DefendFoodMission";
  static constexpr const char* kPrefix = "Get back to the Food Supply = ";
  static constexpr int kStartSeconds = 6;
  static void Describe(Describer<DefendFoodMission>& d);
};

class DefendTruckMission : public AwayCountdown<DefendTruckMission> {
 public:
  static constexpr const char* kTypeName = "DefendTruckMission";
  static constexpr const char* kPrefix = "Get back to the truck = ";
  static constexpr int kStartSeconds = 6;
  static void Describe(Describer<DefendTruckMission>& d);
};

/// The other way round: 120 s that run only while the player is inside. Leaving
/// pauses without a reset, and the second in progress is lost.
class DefendTruckTimer : public DefendZone<DefendTruckTimer> {
 public:
  static constexpr const char* kTypeName = "DefendTruckTimer";
  static constexpr const char* kPrefix = "Time Left = ";
  static constexpr int kStartSeconds = 120;
  static void Describe(Describer<DefendTruckTimer>& d);

  void OnTriggerEnter(Collider& other) override {
    if (IsPlayer(other)) StartCountdown();
  }
  // Leaving 2.5 s after entering at 120 keeps 118; the next entry waits a full second before 117.
  void OnTriggerLeave(Collider& other) override {
    if (IsPlayer(other)) StopCountdown();
  }
};

}  // namespace fp::missions
