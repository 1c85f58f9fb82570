/*
 * Registers the fields and the countdown sequence of the defend zones and states what is lost when
 * a reference is unset. The fields go through the shared DescribeZone, and the stated losses
 * follow from the order of steps in DefendZone.
 */
#include "missions/defend_zones.h"

namespace fp::missions {

void DefendAmmoMission::Describe(Describer<DefendAmmoMission>& d) {
  DescribeZone(d);

  // The frame hook writes the label before it tests the time, so a missing countdownText stops
  // both. TextObj is touched first in StartCountdown and StopCountdown, ahead of the sequence
  // calls. ObjTrigger comes last, so without it the time still shows and holds at zero.
  d.Needs({"countdownText"}, "the countdown never shows and running out switches nothing on")
      .Needs({"TextObj"}, "leaving and entering the zone never start, stop or reset the countdown")
      .Needs({"ObjTrigger"}, "running out of time switches nothing on");
}
void DefendCiviliansMission::Describe(Describer<DefendCiviliansMission>& d) {
  DescribeZone(d);

  d.Needs({"countdownText"}, "the countdown never shows and running out switches nothing on")
      .Needs({"TextObj"}, "leaving and entering the zone never start, stop or reset the countdown")
      .Needs({"ObjTrigger"}, "running out of time switches nothing on");
}
void DefendFoodMission::Describe(Describer<DefendFoodMission>& d) {
  DescribeZone(d);

  d.Needs({"countdownText"}, "the countdown never shows and running out switches nothing on")
      .Needs({"TextObj"}, "leaving and entering the zone never start, stop or reset the countdown")
      .Needs({"ObjTrigger"}, "running out of time switches nothing on");
}
void DefendTruckMission::Describe(Describer<DefendTruckMission>& d) {
  DescribeZone(d);

  d.Needs({"countdownText"}, "the countdown never shows and running out switches nothing on")
      .Needs({"TextObj"}, "leaving and entering the zone never start, stop or reset the countdown")
      .Needs({"ObjTrigger"}, "running out of time switches nothing on");
}
void DefendTruckTimer::Describe(Describer<DefendTruckTimer>& d) {
  DescribeZone(d);

  d.Needs({"countdownText"}, "the countdown never shows and running out switches nothing on")
      .Needs({"TextObj"}, "leaving and entering the zone never start, stop or reset the countdown")
      .Needs({"ObjTrigger"}, "running out of time switches nothing on");
}

}  // namespace fp::missions
