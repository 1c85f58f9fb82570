// Trigger volumes in a real Bullet world: enter, stay every step, leave, and when no
// call comes at all. Frames are one physics step long (0.02 s), so frame = step.
#include <functional>

#include "engine/engine.h"
#include "tests/physics/physics_fixture.h"

namespace fp::test {
namespace {

using nlohmann::json;
using test::PrintTo;
constexpr float kStep = 0.02f;

// ---------------------------------------------------------------- walking through

/// A body crossing a unit box volume at the origin, 0.25 units a step, from x = -3.1.
/// Bodies are 0.5 wide, so they overlap the volume at x = -0.6 ... 0.65: six steps.
struct Crossing {
  const char* name;
  std::vector<json> objects;                   ///< the body (and what it needs)
  std::function<void(Stage&)> beforeEach;      ///< moves the body before each frame
  std::function<void(Stage&)> once = nullptr;  ///< before the first frame
  std::string reported;                        ///< the object named as the other collider
};

std::vector<Crossing> Crossings() {
  const Vec3 start(-3.1f, 0, 0);
  const Vec3 stride(0.25f, 0, 0);
  return {
      {"CharacterController",
       {Obj("walker", json::array({Capsule(0.25f, 1.0f), Controller()}), At(start))},
       [=](Stage& s) { s.Get<CharacterController>("walker").Move(stride); },
       nullptr,
       "walker"},
      {"KinematicBody",
       {Obj("ball", json::array({Sphere(0.25f), Body({{"isKinematic", true}})}), At(start))},
       [=](Stage& s) { s.Object("ball").SetPosition(s.Object("ball").Position() + stride); },
       nullptr,
       "ball"},
      {"DynamicBody",
       {Obj("ball", json::array({Sphere(0.25f), Body({{"useGravity", false}})}), At(start))},
       [](Stage&) {},
       [=](Stage& s) { s.Get<RigidBody>("ball").SetVelocity(stride / kStep); },
       "ball"},
      {"ColliderOnAChildOfABody",
       {Obj("cart", json::array({Body({{"isKinematic", true}})}),
            At(start, {{"children", json::array({Obj("wheel", json::array({Sphere(0.25f)}))})}}))},
       [=](Stage& s) { s.Object("cart").SetPosition(s.Object("cart").Position() + stride); },
       nullptr,
       "wheel"},
  };
}

class WalkingThrough : public PhysicsTest, public testing::WithParamInterface<Crossing> {};

TEST_P(WalkingThrough, EntersStaysEachStepInsideAndLeaves) {
  const Crossing& c = GetParam();
  std::vector<json> objects = {
      Obj("volume", json::array({Box(Vec3(1), {{"isTrigger", true}}), Log()}))};
  objects.insert(objects.end(), c.objects.begin(), c.objects.end());
  Stage s({Scene("a", objects)});
  if (c.once) c.once(s);
  for (int i = 0; i < 24; ++i) {
    c.beforeEach(s);
    s.Frames(1, kStep);
  }

  const std::vector<std::string> expected = {"enter", "stay", "stay", "stay",
                                             "stay",  "stay", "stay", "leave"};
  ASSERT_EQ(TriggerEvents(), expected);
  const auto& calls = TriggerCalls();
  EXPECT_EQ(calls[0].frame, calls[1].frame) << "the entering step also has a stay";
  for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(calls[i].frame, calls[i - 1].frame + 1);
  EXPECT_EQ(calls[7].frame, calls[6].frame + 1);
  for (const TriggerCall& call : calls) {
    EXPECT_EQ(call.volume, "volume");
    EXPECT_EQ(call.other, c.reported);
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, WalkingThrough, testing::ValuesIn(Crossings()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- what is a body

using TriggerVolumes = PhysicsTest;

TEST_F(TriggerVolumes, StaticCollidersDoNotTriggerEachOtherButAVolumeOnABodySeesThem) {
  Stage s({Scene("a", {
                          Obj("volume", json::array({Box(Vec3(2), {{"isTrigger", true}}), Log()})),
                          Obj("crate", json::array({Box(Vec3(1))})),
                          Obj("otherVolume", json::array({Box(Vec3(1), {{"isTrigger", true}})})),
                          Obj("arrow",
                              json::array({Box(Vec3(0.2f), {{"isTrigger", true}}),
                                           Body({{"isKinematic", true}}), Log()}),
                              At(Vec3(0.4f, 0, 0))),
                      })});
  s.Frames(3, kStep);
  std::set<std::pair<std::string, std::string>> seen;
  for (const TriggerCall& c : TriggerCalls()) seen.insert({c.volume, c.other});
  // The arrow rides on a body: it meets the static crate and both static volumes, and
  // the static volume sees the arrow. Static against static says nothing.
  const std::set<std::pair<std::string, std::string>> expected = {
      {"arrow", "crate"}, {"arrow", "volume"}, {"arrow", "otherVolume"}, {"volume", "arrow"}};
  EXPECT_EQ(seen, expected);
}

TEST_F(TriggerVolumes, BoundsThatMeetOrShapesAHairApartAreNoContact) {
  // Both balls' bounding boxes overlap the volume's; neither ball touches it.
  Stage s(
      {Scene("a", {Obj("volume", json::array({Box(Vec3(1), {{"isTrigger", true}}), Log()})),
                   Obj("byTheCorner", json::array({Sphere(0.5f), Body({{"isKinematic", true}})}),
                       At(Vec3(0.9f, 0.9f, 0))),
                   Obj("justOff", json::array({Sphere(0.5f), Body({{"isKinematic", true}})}),
                       At(Vec3(0, 0, 1.005f)))})});
  s.Frames(3, kStep);
  EXPECT_TRUE(TriggerCalls().empty());
  s.Object("justOff").SetPosition(Vec3(0, 0, 0.995f));
  s.Frames(1, kStep);
  EXPECT_EQ(TriggerEvents(), (std::vector<std::string>{"enter", "stay"}));
}

TEST_F(TriggerVolumes, OneStepCallsLeavesThenEntersThenStaysInTheOrderCollidersJoined) {
  auto volume = [](const std::string& id, Vec3 at) {
    return Obj(id, json::array({Box(Vec3(1), {{"isTrigger", true}}), Log()}), At(at));
  };
  auto ball = [](const std::string& id, Vec3 at) {
    return Obj(id, json::array({Sphere(0.2f), Body({{"isKinematic", true}})}), At(at));
  };
  // The bodies come first in the scene; c and b overlap around x = 5.
  Stage s({Scene(
      "a", {ball("mover", Vec3(0)), ball("sitter", Vec3(4.8f, 0, 0)), volume("c", Vec3(5.6f, 0, 0)),
            volume("a", Vec3(0)), volume("b", Vec3(5, 0, 0))})});
  s.Frames(2, kStep);
  TriggerCalls().clear();
  s.Object("mover").SetPosition(Vec3(5.4f, 0, 0));
  s.Frames(1, kStep);
  std::vector<std::string> order;
  for (const TriggerCall& c : TriggerCalls())
    order.push_back(c.event + " " + c.volume + " " + c.other);
  EXPECT_EQ(order, (std::vector<std::string>{"leave a mover", "enter c mover", "enter b mover",
                                             "stay c mover", "stay b mover", "stay b sitter"}));
}

TEST_F(TriggerVolumes, NoCallsWhilePaused) {
  Stage s({Scene("a", {Obj("volume", json::array({Box(Vec3(1), {{"isTrigger", true}}), Log()})),
                       Obj("ball", json::array({Sphere(0.2f), Body({{"isKinematic", true}})}))})});
  s.Frames(2, kStep);
  Time::SetScale(0);
  TriggerCalls().clear();
  s.Object("ball").SetPosition(Vec3(10, 0, 0));  // gone and back while nothing steps
  s.Frames(5, kStep);
  s.Object("ball").SetPosition(Vec3(0, 0, 0));
  s.Frames(5, kStep);
  EXPECT_TRUE(TriggerCalls().empty());
  Time::SetScale(1);
  s.Frames(1, kStep);
  EXPECT_EQ(TriggerEvents(), std::vector<std::string>{"stay"});
}

// ---------------------------------------------------------------- leaving the world

struct WayOut {
  const char* name;
  std::function<void(Stage&)> out;
  std::function<void(Stage&)> back;  ///< null when there is no way back
};

class OutOfTheWorld : public PhysicsTest, public testing::WithParamInterface<WayOut> {};

TEST_P(OutOfTheWorld, GetsNoFurtherCallsNotEvenLeaveAndEntersAgainWhenBack) {
  Stage s({Scene("a", {Obj("volume", json::array({Box(Vec3(1), {{"isTrigger", true}}), Log()})),
                       Obj("ball", json::array({Sphere(0.2f), Body({{"isKinematic", true}})}))})});
  s.Frames(2, kStep);
  ASSERT_EQ(TriggerEvents(), (std::vector<std::string>{"enter", "stay", "stay"}));
  TriggerCalls().clear();
  GetParam().out(s);
  s.Frames(5, kStep);
  EXPECT_TRUE(TriggerCalls().empty());
  if (!GetParam().back) return;
  GetParam().back(s);
  s.Frames(1, kStep);
  EXPECT_EQ(TriggerEvents(), (std::vector<std::string>{"enter", "stay"}));
}

void Switch(Stage& s, const std::string& id, bool on) {
  s.Object(id).GetComponent<Collider>()->SetEnabled(on);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OutOfTheWorld,
    testing::Values(WayOut{"VolumeSwitchedOff", [](Stage& s) { Switch(s, "volume", false); },
                           [](Stage& s) { Switch(s, "volume", true); }},
                    WayOut{"BodySwitchedOff", [](Stage& s) { Switch(s, "ball", false); },
                           [](Stage& s) { Switch(s, "ball", true); }},
                    WayOut{"VolumeDeactivated",
                           [](Stage& s) { s.Object("volume").SetActive(false); },
                           [](Stage& s) { s.Object("volume").SetActive(true); }},
                    WayOut{"BodyDeactivated", [](Stage& s) { s.Object("ball").SetActive(false); },
                           [](Stage& s) { s.Object("ball").SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerVolumes, ADestroyedObjectIsStillReportedUntilItsFrameEndsNeverAfter) {
  for (const char* destroyed : {"ball", "volume"}) {
    SCOPED_TRACE(destroyed);
    TriggerCalls().clear();
    Stage s(
        {Scene("a", {Obj("volume", json::array({Box(Vec3(1), {{"isTrigger", true}}), Log()})),
                     Obj("ball", json::array({Sphere(0.2f), Body({{"isKinematic", true}})}))})});
    s.Frames(1, kStep);
    TriggerCalls().clear();
    Destroy(s.Object(destroyed));
    s.Frames(1, 3 * kStep);  // one frame of three steps: it is there for all three
    EXPECT_EQ(TriggerEvents(), (std::vector<std::string>{"stay", "stay", "stay"}));
    TriggerCalls().clear();
    s.Frames(3, kStep);
    EXPECT_TRUE(TriggerCalls().empty()) << "gone with its frame, without a leave";
  }
}

/// Switches its own volume off on the first body that enters, as a collectible does.
class TakeOnce : public Behaviour {
 public:
  static constexpr const char* kTypeName = "TakeOnce";
  static void Describe(Describer<TakeOnce>&) {}
  void OnTriggerEnter(Collider&) override {
    ++taken;
    object().GetComponent<Collider>()->SetEnabled(false);
  }
  static inline int taken = 0;
};

TEST_F(TriggerVolumes, AVolumeSwitchedOffInItsOwnCallGetsNoMoreCallsThatStep) {
  if (!GlobalRegistry().Find(TakeOnce::kTypeName)) GlobalRegistry().Add<TakeOnce>();
  TakeOnce::taken = 0;
  Stage s({Scene("a", {Obj("item", json::array({Box(Vec3(1), {{"isTrigger", true}}),
                                                json{{"type", "TakeOnce"}}, Log()})),
                       Obj("one", json::array({Sphere(0.2f), Body({{"isKinematic", true}})})),
                       Obj("two", json::array({Sphere(0.2f), Body({{"isKinematic", true}})}))})});
  s.Frames(3, kStep);
  EXPECT_EQ(TakeOnce::taken, 1);
  // TriggerLog sits after TakeOnce on the item: the call it shares with TakeOnce
  // still reaches it, nothing after does.
  EXPECT_EQ(TriggerEvents(), std::vector<std::string>{"enter"});
}

}  // namespace
}  // namespace fp::test
