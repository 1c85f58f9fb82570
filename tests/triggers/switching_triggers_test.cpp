// Object-switching triggers: the twelve members of the family against their table,
// their waits, and the five general-purpose switches.
#include <gtest/gtest.h>

#include "tests/triggers/trigger_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Details of the "active" events recorded after the first `from` of them, such as "ObjTrigger on",
// in the order they happened. A caller takes the event count before acting and passes it here,
// which leaves out changes made while the level was starting.
std::vector<std::string> ActiveChangesSince(Stage& s, std::size_t from) {
  std::vector<std::string> out;
  auto events = s.Events("active");
  for (std::size_t i = from; i < events.size(); ++i) out.push_back(events[i].detail);
  return out;
}

// What becomes of the trigger itself once it has fired: it stays, goes at once, or goes when its
// waitTime is over.
enum class After { Nothing, DestroyAtOnce, Wait };

// One row of the family's table. The last two fields have defaults, so rows without a wait can
// leave them out; a null waitTime keeps that field out of the component's JSON.
struct Member {
  const char* type;
  FiredBy firedBy;
  std::vector<std::pair<const char*, bool>> switches;  ///< field, flag it gets, in order
  After after;
  json waitTime = nullptr;  ///< seconds, for the timed members
  const char* hiddenAtEnd = nullptr;
};

// Each switched field names an object of the same id, authored in the opposite state.
json MemberLevel(const Member& m) {
  json fields = json::object();
  std::vector<json> objects = {Body("player", "Player"), Body("zombie", "Enemy")};
  for (const auto& [field, on] : m.switches) {
    // The field's name serves as the object's id too, so "ObjTrigger" in the table is the field to
    // fill, the object it points to and the name expected in the trace.
    fields[field] = field;
    // Starting from the opposite flag makes each listed switch a real change.
    objects.push_back(Thing(field, !on));
  }
  if (!m.waitTime.is_null()) fields["waitTime"] = m.waitTime;
  objects.push_back(Volume("trigger", {Comp(m.type, fields)}));
  return Scene("level", objects);
}

// Each row gets a stage of its own and goes through two phases. First come the actions that must
// not fire it, then the one that must, after which the trace is compared with the row and the
// trigger's end is checked. A new member needs only a row here, with its switches in the order the
// component makes them.
TEST(NewTriggerFamily, EachMemberSwitchesItsObjectsInOrderAndEndsAsListed) {
  using P = FiredBy;
  const std::vector<Member> members = {
      {"NewTrigger",
       P::PlayerEnters,
       {{"ObjTriggerF1", false},
        {"ObjTriggerF2", false},
        {"ObjTriggerT1", true},
        {"ObjTriggerT2", true}},
       After::DestroyAtOnce},
      {"NewTrigger2",
       P::PlayerHoldsUse,
       {{"ObjTrigger", true}, {"ObjTrigger1", true}, {"ObjTrigger2", true}, {"ObjTrigger3", false}},
       After::Wait,
       0.5},
      {"NewTrigger2a",
       P::PlayerHoldsUse,
       {{"ObjTrigger", true}, {"ObjTrigger2", false}},
       After::Nothing},
      {"NewTrigger3",
       P::AnyBodyEnters,
       {{"ObjTrigger", true}, {"ObjTrigger2", true}, {"ObjTrigger3", true}},
       After::Nothing},
      {"NewTriggerCivilian", P::PlayerHoldsUse, {{"ObjTrigger", true}}, After::Wait, 1.5},
      {"NewTriggerExp",
       P::AnyBodyHoldsUse,
       {{"ObjTrigger", false},
        {"ObjTrigger1", true},
        {"ObjTrigger2", true},
        {"ObjTrigger3", true},
        {"ObjTrigger4", true}},
       After::Nothing},
      {"NewTriggerFinal",
       P::PlayerHoldsUse,
       {{"ObjTrigger", false}, {"ObjTrigger1", true}, {"ObjTrigger2", true}},
       After::Nothing},
      {"NewTriggerKey1",
       P::AnyBodyHoldsUse,
       {{"ObjTrigger", true}, {"ObjTrigger1", true}},
       After::Nothing},
      {"NewTriggerPhoto",
       P::PlayerHoldsUse,
       {{"ObjTrigger1", true}, {"ObjTrigger2", true}, {"ObjTrigger3", true}, {"ObjTrigger4", true}},
       After::Wait,
       2},
      {"NewTriggerPhotoEnd",
       P::PlayerHoldsUse,
       {{"PhotoTrigger", false}, {"EndTrigger", true}, {"TextObj", true}},
       After::Wait,
       1,
       "TextObj"},
      {"NewTriggerSoldier", P::PlayerHoldsUse, {{"ObjTrigger", true}}, After::Wait, 3},
      {"New2TriggerSoldier",
       P::AnyBodyEnters,
       {{"ObjTrigger", false}, {"ObjTrigger2", true}, {"ObjTrigger3", true}},
       After::DestroyAtOnce},
  };
  for (const Member& m : members) {
    SCOPED_TRACE(m.type);
    Stage s({MemberLevel(m)});
    s.Frames(1);
    // Taken after the first frame, so that whatever the objects' starts switch is not counted
    // against the trigger.
    const std::size_t before = s.Events("active").size();
    // The wrong body does the right thing here, and on the next line the right body stays inside
    // without pressing. A member fired by any body's entry gets neither step, as it has no wrong
    // condition to try.
    if (PlayerOnly(m.firedBy)) Fire(s, m.firedBy, "trigger", "zombie");
    if (ByUse(m.firedBy)) Stay(s, "trigger", "player");  // inside without "Use"
    EXPECT_TRUE(ActiveChangesSince(s, before).empty()) << "nothing fires it but its own condition";

    // Members without the player check answer to an enemy just as well.
    Fire(s, m.firedBy, "trigger", PlayerOnly(m.firedBy) ? "player" : "zombie");
    std::vector<std::string> expected;
    for (const auto& [field, on] : m.switches)
      expected.push_back(std::string(field) + (on ? " on" : " off"));
    // Comparing whole lists checks the order too, and fails on any extra switch.
    EXPECT_EQ(ActiveChangesSince(s, before), expected);

    // A tap is all it takes: the player is gone long before the wait ends.
    if (m.after == After::Wait) {
      // Looks at both sides of the deadline: with a waitTime of 0.5 the trigger must exist at 0.4
      // s and be gone at 0.6 s.
      Steps(s, m.waitTime.get<double>() - 0.1);
      EXPECT_TRUE(s.Exists("trigger")) << "0.1 s before the wait ends";
      if (m.hiddenAtEnd) {
        // The text has to stay visible for the whole wait and disappear only with the trigger.
        EXPECT_TRUE(s.Active(m.hiddenAtEnd));
      }
      Steps(s, 0.2);
    } else {
      // For members that stay, 2 s without a change shows that no hidden wait removes them later.
      // Those destroyed at once are long gone by then.
      Steps(s, 2.0);
    }
    EXPECT_EQ(s.Exists("trigger"), m.after == After::Nothing);
    if (m.hiddenAtEnd) {
      EXPECT_FALSE(s.Active(m.hiddenAtEnd));
    }
  }
}

// Deactivating the trigger drops its pending wait for good. Both 1.5 s stretches, inactive and
// active again, are longer than the 1 s wait, so a wait that went on or resumed would destroy the
// trigger. The object it switched stays on, because that happened when it fired.
TEST(NewTriggerFamily, SwitchingOffTheTriggerBeforeItsWaitEndsKeepsIt) {
  Member soldier{
      "NewTriggerSoldier", FiredBy::PlayerHoldsUse, {{"ObjTrigger", true}}, After::Wait, 1};
  Stage s({MemberLevel(soldier)});
  s.Frames(1);
  Fire(s, soldier.firedBy, "trigger", "player");
  s.Object("trigger").SetActive(false);
  Steps(s, 1.5);
  s.Object("trigger").SetActive(true);
  Steps(s, 1.5);
  EXPECT_TRUE(s.Exists("trigger"));
  EXPECT_TRUE(s.Active("ObjTrigger"));
}

// Without settings the component hides its object, while "active": true leaves it shown. The late
// object tells a start from an activation: its first activation runs the start, which hides it,
// and the second does not run it again.
TEST(SetActiveOnAwake, HidesItsObjectOnItsFirstActivationOnly) {
  Stage s(
      {Scene("level", {Obj("late", json::array({Comp("setActiveOnAwake")}), {{"active", false}}),
                       Obj("early", json::array({Comp("setActiveOnAwake")})),
                       Obj("kept", json::array({Comp("setActiveOnAwake", {{"active", true}})}))})});
  s.Frames(1);
  EXPECT_FALSE(s.Active("early"));
  EXPECT_TRUE(s.Active("kept"));
  s.Object("late").SetActive(true);
  s.Frames(1);
  EXPECT_FALSE(s.Active("late")) << "its start runs before its first frame and hides it again";
  s.Object("late").SetActive(true);
  // Two frames give a repeated start time to show itself.
  s.Frames(2);
  EXPECT_TRUE(s.Active("late")) << "an object starts once";
}

TEST(SetActiveOnTriggerEnter, SwitchesTheListInOrderAndAnUnsetEntryStopsItThere) {
  // One list to switch, with the changes expected in the trace and whether the trigger outlives
  // them.
  struct Case {
    const char* what;
    json list;
    bool selfDestroy;
    std::vector<std::string> switched;
    bool triggerRemains;
  };
  // In the unset case "a" goes off, then the null entry ends the run before "b" and before the
  // self-destruction, so the trigger remains although selfDestroy is set. An empty list has
  // nothing to stop at and the trigger goes. It is spelled json::array() because {} would give
  // null.
  const std::vector<Case> cases = {
      {"whole list", {"a", "b"}, true, {"a off", "b off"}, false},
      {"unset entry", {"a", nullptr, "b"}, true, {"a off"}, true},
      {"empty list", json::array(), true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s({Scene(
        "level",
        {Volume("trigger", {Comp("setActiveOnTriggerEnter", {{"objectsToSet", c.list},
                                                             {"active", false},
                                                             {"selfDestroy", c.selfDestroy}})}),
         Thing("a"), Thing("b"), Body("player", "Player"), Body("zombie", "Enemy")})});
    s.Frames(1);
    const std::size_t before = s.Events("active").size();
    Enter(s, "trigger", "zombie");
    Enter(s, "trigger", "player");
    // Covers both entries at once: had the zombie fired the trigger too, the list would not match.
    EXPECT_EQ(ActiveChangesSince(s, before), c.switched);
    s.Frames(1);
    EXPECT_EQ(s.Exists("trigger"), c.triggerRemains);
  }
  // Without selfDestroy it stays armed and switches again at every entry.
  Stage s(
      {Scene("level", {Volume("trigger", {Comp("setActiveOnTriggerEnter",
                                               {{"objectsToSet", {"a"}}, {"selfDestroy", false}})}),
                       Thing("a", false), Body("player", "Player")})});
  s.Frames(1);
  Enter(s, "trigger", "player");
  // Undone by hand, so that only a second firing can turn it on again. No "active" is given in
  // this level, and the object is switched on.
  s.Object("a").SetActive(false);
  Enter(s, "trigger", "player");
  EXPECT_TRUE(s.Active("a"));
  s.Frames(1);
  EXPECT_TRUE(s.Exists("trigger"));
}

// The lantern hangs under a shelf that is moved, turned and scaled by 2, so keeping its local
// numbers under a new parent would shift it. Its world pose is noted before the entry and compared
// afterwards.
TEST(SetParentOnTriggerEnter, ReparentsWithoutMovingTheObjectInTheWorld) {
  // A null parentTo leaves the lantern with no parent at all.
  for (const json& parentTo : {json("holder"), json(nullptr)}) {
    SCOPED_TRACE(parentTo.dump());
    Stage s(
        {Scene("level",
               {Volume("trigger", {Comp("setParentOnTriggerEnter",
                                        {{"parentObject", "lantern"}, {"parentTo", parentTo}})}),
                Obj("shelf", json::array(),
                    {{"position", {1, 2, 3}}, {"rotation", {0, 30, 0}}, {"scale", {2, 2, 2}}}),
                Obj("lantern", json::array(),
                    {{"parent", "shelf"}, {"position", {0.5, 0, 1}}, {"rotation", {10, 0, 0}}}),
                Obj("holder", json::array(), {{"position", {-4, 0, 7}}, {"rotation", {0, 90, 0}}}),
                Body("player", "Player")})});
    s.Frames(1);
    SceneObject lantern = s.Object("lantern");
    const Vec3 where = lantern.Position();
    const Quat facing = lantern.Rotation();
    Enter(s, "trigger", "player");
    EXPECT_EQ(lantern.Parent(), parentTo.is_null() ? SceneObject() : s.Object("holder"));
    EXPECT_LT(Distance(lantern.Position(), where), 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; it is 1 when the two agree.
    EXPECT_GT(std::abs(glm::dot(lantern.Rotation(), facing)), 1 - 1e-5f);
    s.Frames(1);
    EXPECT_FALSE(s.Exists("trigger"));
  }
}

// Each kind of switch is tried with the body that tells it apart: the zombie must leave the floors
// alone, yet it is enough for the edge.
TEST(GeneralSwitches, FloorsSwapOnEveryPlayerEntryAndTheEdgeComesBackForAnyBody) {
  Stage s({Scene(
      "level",
      {Volume("floors", {Comp("toggleFloorLights",
                              {{"floorToActivate", "lit"}, {"floorToDeactivate", "dark"}})}),
       Volume("edgeTrigger", {Comp("EdgeClimbTriggerActivate", {{"triggerToActivate", "edge"}})}),
       Obj("edge", json::array({Comp("BoxCollider", {{"isTrigger", true}, {"enabled", false}})})),
       Thing("lit", false), Thing("dark"), Body("player", "Player"), Body("zombie", "Enemy")})});
  s.Frames(1);
  Enter(s, "floors", "zombie");
  EXPECT_FALSE(s.Active("lit"));
  for (int entry = 0; entry < 2; ++entry) {
    // Both floors are set back by hand before each entry, so the second round passes only if the
    // trigger fires again.
    s.Object("lit").SetActive(false);
    s.Object("dark").SetActive(true);
    Enter(s, "floors", "player");
    EXPECT_TRUE(s.Active("lit"));
    EXPECT_FALSE(s.Active("dark"));
  }
  Enter(s, "edgeTrigger", "zombie");
  // The edge object is active throughout; it is its collider, authored as disabled, that the
  // trigger enables.
  EXPECT_TRUE(s.Get<BoxCollider>("edge").enabled());
}

}  // namespace
}  // namespace fp::test
