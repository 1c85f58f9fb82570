// Scene objects: copies of templates, re-parenting, references that go stale, and
// class-wide counters that outlive scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

/// A behaviour with a class-wide counter and a reference field.
class Tally : public Behaviour {
 public:
  static constexpr const char* kTypeName = "TestTally";
  static void Describe(Describer<Tally>& d) {
    // The counter is described by the address of the static member and the value 7, which a new
    // run puts back.
    d.Field("label", &Tally::label).Counter("count", &Tally::count, 7).Op("Raise", &Tally::Raise);
  }
  static inline int count = 7;
  Ref<TextLabel> label;
  // The count rises before the label is used, so a missing label does not hold it back.
  void Raise() {
    ++count;
    label->SetText(std::to_string(count));
  }
};

// The registry is shared by the whole test program, so the class is added only when no earlier
// test has done so.
class SceneObjects : public testing::Test {
 protected:
  void SetUp() override {
    if (!GlobalRegistry().Find("TestTally")) GlobalRegistry().Add<Tally>();
  }
};

TEST_F(SceneObjects, CopiesATemplateAtAPositionWithIdentityRotation) {
  // The template is turned by 90 degrees and carries a child one unit above it, so the checks can
  // tell which parts of its pose a copy takes over.
  json crate =
      Obj("crate", json::array({{{"type", "TextLabel"}, {"text", "box"}}}),
          {{"rotation", {0, 90, 0}},
           {"tag", "Crate"},
           {"children", json::array({Obj("lid", json::array(), {{"position", {0, 1, 0}}})})}});
  Stage s({Scene("a", {Obj("anchor")})}, {}, {{"crate", crate}});
  SceneObject copy = SpawnCopy("crate", Vec3(3, 0, 0));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy.Name(), "crate#1");
  EXPECT_EQ(copy.Position(), Vec3(3, 0, 0));
  // The rotation handed out is the identity, not the 90 degrees written in the template.
  EXPECT_EQ(EulerAngles(copy.Rotation()), Vec3(0, 0, 0));
  ASSERT_EQ(copy.Children().size(), 1u);
  // The child keeps its local offset: (3, 0, 0) plus (0, 1, 0) gives (3, 1, 0).
  EXPECT_EQ(copy.Children()[0].Position(), Vec3(3, 1, 0));
  // One match means that the template itself is not found as an object of the scene.
  EXPECT_EQ(FindObjectsWithTag("Crate").size(), 1u);
  EXPECT_EQ(SpawnCopy("crate", Vec3(0)).Name(), "crate#2");
  EXPECT_FALSE(SpawnCopy("nothing", Vec3(0))) << "an unknown template is reported, not a crash";
  EXPECT_EQ(s.Count("error"), 1);
}

TEST_F(SceneObjects, SetParentKeepsTheWorldPose) {
  Stage s({Scene(
      "a", {Obj("pivot", json::array(),
                {{"position", {1, 2, 3}}, {"rotation", {0, 90, 0}}, {"scale", {2, 2, 2}}}),
            Obj("box", json::array(), {{"position", {4, 0, 0}}, {"rotation", {10, 20, 30}}})})});
  SceneObject box = s.Object("box");
  Vec3 pos = box.Position();
  Quat rot = box.Rotation();
  box.SetParent(s.Object("pivot"));
  EXPECT_LT(glm::length(box.Position() - pos), 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value: a dot product
  // near 1 or -1 means an unchanged turn.
  EXPECT_GT(std::abs(glm::dot(box.Rotation(), rot)), 0.9999f);
  EXPECT_NE(box.LocalPosition(), pos) << "the local pose changed to keep the world pose";
  // An unset object stands for the scene root. Local and world pose are the same there, so the
  // local position must come back to the first world position.
  box.SetParent(SceneObject());
  EXPECT_LT(glm::length(box.LocalPosition() - pos), 1e-4f);
}

TEST_F(SceneObjects, AComponentReferenceToADestroyedObjectReadsAsMissing) {
  Stage s({Scene("a", {Obj("label", json::array({{{"type", "TextLabel"}}})),
                       Obj("tally", json::array({{{"type", "TestTally"}, {"label", "label"}}}))})});
  auto& tally = s.Get<Tally>("tally");
  EXPECT_TRUE(tally.label);
  Destroy(s.Object("label"));
  s.Frames(1);
  EXPECT_FALSE(tally.label);
  // The message still reaches the operation. Its use of the dead reference is reported as one
  // "missing" event that names the class, the operation and the field.
  s.Object("tally").SendMessage("Raise");
  ASSERT_EQ(s.Count("missing"), 1);
  EXPECT_NE(s.Events("missing")[0].detail.find("TestTally.Raise: field label"), std::string::npos);
}

// The inner block ends the first engine before the second one starts, which separates a scene load
// within a run from a new run.
TEST_F(SceneObjects, ClassWideCountersLiveAcrossSceneLoadsAndStartFreshPerRun) {
  {
    Stage s({Scene("a", {Obj("label", json::array({{{"type", "TextLabel"}}})),
                         Obj("t", json::array({{{"type", "TestTally"}, {"label", "label"}}}))}),
             Scene("b", {})});
    EXPECT_EQ(Tally::count, 7);
    s.Object("t").SendMessage("Raise");
    Audio::SetListenerVolume(0.25f);
    Scenes::Load("b");
    s.Frames(1);
    // Raised once from 7 to 8, and still 8 although the object that raised it went with scene "a".
    EXPECT_EQ(Tally::count, 8);
    EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 0.25f);
  }
  // Building a stage is what starts the counter again, so no test has to reset it by hand.
  Stage fresh({Scene("a", {})});
  EXPECT_EQ(Tally::count, 7) << "a new run gives the counter its initial value again";
}

}  // namespace
}  // namespace fp::test

namespace fp::test {
namespace {

TEST_F(SceneObjects, ACopyThatCannotBeMadeLeavesNothingBehind) {
  // The child is made before its bad field is read: a half-built copy would stay tagged.
  json bad =
      Obj("crate", json::array(),
          {{"tag", "Crate"},
           {"children", json::array({Obj("lid", json::array({{{"type", "TextLabel"}, {"text", 5}}}),
                                         {{"tag", "Crate"}})})}});
  Stage s({Scene("a", {Obj("anchor")})}, {}, {{"crate", bad}});
  // Taken before the attempt, so a leftover parent or child would show as a larger world.
  const std::size_t before = s.engine().world().size();
  EXPECT_FALSE(SpawnCopy("crate", Vec3(0)));
  EXPECT_EQ(s.engine().world().size(), before);
  EXPECT_TRUE(FindObjectsWithTag("Crate").empty());
  ASSERT_EQ(s.Count("error"), 1);
  EXPECT_NE(s.Events("error")[0].detail.find("object 'lid', TextLabel, field 'text'"),
            std::string::npos)
      << s.Events("error")[0].detail;
  // Two more frames show that nothing put off until later changes the size either.
  s.Frames(2);
  EXPECT_EQ(s.engine().world().size(), before);
}

// Object x is valid and stands before the broken y, so a load that put objects into the playing
// scene as it read them would leave x behind.
TEST_F(SceneObjects, ABadSceneAskedForInPlayLeavesTheSceneThatPlays) {
  json broken = Scene("broken", {Obj("x"), Obj("y", json::array({{{"type", "Nope"}}}))});
  Stage s({Scene("a", {Obj("anchor", json::array({{{"type", "TextLabel"}, {"text", "hi"}}}))}),
           broken});
  // The request is only noted here and is carried out during the next frame, so the error is
  // looked for after it.
  s.engine().RequestLoad("broken");
  s.Frames(1);
  EXPECT_EQ(s.engine().activeSceneName(), "a");
  EXPECT_EQ(s.Text("anchor"), "hi");
  EXPECT_FALSE(s.Exists("x"));
  ASSERT_EQ(s.Count("error"), 1);
  EXPECT_NE(s.Events("error")[0].detail.find("object 'y': unknown component \"Nope\""),
            std::string::npos);
  EXPECT_NE(s.Events("error")[0].detail.find("staying in 'a'"), std::string::npos);
  s.Frames(2);
  EXPECT_EQ(s.Count("error"), 1) << "the refused load is not tried again";
}

}  // namespace
}  // namespace fp::test

namespace fp::test {
namespace {

/// Hangs `child` under `under` (the scene root when unset) when told to.
class Hanger : public Behaviour {
 public:
  static constexpr const char* kTypeName = "TestHanger";
  static void Describe(Describer<Hanger>& d) {
    d.Field("child", &Hanger::child).Field("under", &Hanger::under).Op("Hang", &Hanger::Hang);
  }
  ObjectRef child;
  ObjectRef under;
  bool hung = false;
  // The flag is set only if SetParent returns. A refusal leaves the hook at that call, so hung
  // stays false and tells the test that the rest was skipped.
  void Hang() {
    child->SetParent(under.raw());
    hung = true;
  }
};

// Each case gets a fresh stage, since one successful hanging would change the depths the next one
// relies on.
TEST_F(SceneObjects, HangingInPlayIsRefusedWhenItWouldLoopOrGoTooDeep) {
  if (!GlobalRegistry().Find("TestHanger")) GlobalRegistry().Add<Hanger>();
  // c0 at the root, c63 at 63 levels below it: as deep as a scene file may go but one.
  std::vector<json> objects{Obj("c0")};
  // Every object names the one before it as its parent, which makes a single chain of 64 objects.
  for (int i = 1; i < 64; ++i)
    objects.push_back(
        Obj("c" + std::to_string(i), json::array(), {{"parent", "c" + std::to_string(i - 1)}}));
  // The box brings a child along, so the limit has to be checked for the deepest object below it.
  // Under c62 the box stands at 62 + 1 = 63 and the lid at 64, which is allowed; under c63 the lid
  // would stand at 65.
  objects.push_back(Obj("box", json::array(), {{"children", json::array({Obj("lid")})}}));
  objects.push_back(Obj("hanger", json::array({{{"type", "TestHanger"}}})));
  struct Case {
    const char* child;
    const char* under;
    const char* refusal;  ///< empty: hung
  } cases[] = {
      {"box", "c62", ""},  // the lid lands at 64 levels: the limit itself
      {"box", "c63",
       "cannot hang 'box' under 'c63': 'lid' would stand 65 levels below the "
       "scene root, more than the limit of 64"},
      {"lid", "c63", ""},
      {"c0", "c5", "cannot hang 'c0' under 'c5': 'c5' hangs below 'c0'"},
      {"box", "box", "cannot hang 'box' under 'box': an object cannot be its own parent"},
      {"c5", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.child) + " under " + (c.under ? c.under : "the root"));
    Stage s({Scene("a", objects)});
    Hanger& hanger = s.Get<Hanger>("hanger");
    hanger.child = s.Object(c.child);
    // With no parent named the reference stays unset, and Hang then moves the child to the root.
    if (c.under) hanger.under = s.Object(c.under);
    // Remembered so that a refused hanging can be shown to have left the old parent in place.
    const SceneObject before = s.Object(c.child).Parent();
    s.Object("hanger").SendMessage("Hang");
    if (*c.refusal == '\0') {
      EXPECT_TRUE(hanger.hung);
      EXPECT_EQ(s.Object(c.child).Parent(), c.under ? s.Object(c.under) : SceneObject());
      EXPECT_EQ(s.Count("error"), 0);
      continue;
    }
    EXPECT_FALSE(hanger.hung) << "the hook stops at the refusal";
    EXPECT_EQ(s.Object(c.child).Parent(), before);
    ASSERT_EQ(s.Count("error"), 1);
    const std::string line = s.Events("error")[0].detail;
    EXPECT_NE(line.find("object 'hanger', TestHanger.Hang: "), std::string::npos) << line;
    EXPECT_NE(line.find(c.refusal), std::string::npos) << line;
    s.Frames(2);  // the game goes on
    EXPECT_TRUE(s.Exists(c.child));
  }
}

TEST_F(SceneObjects, DestroyedCopiesLeaveNoNamesBehind) {
  Stage s({Scene("a", {Obj("anchor")})}, {},
          {{"crate", Obj("crate", json::array(), {{"children", json::array({Obj("lid")})}})}});
  // Counted once the scene is loaded, so the names it has of its own are not taken for leftovers.
  const std::size_t names = s.engine().sceneIndex().byName.size();
  // A copy brings two objects, the crate and its lid. If names stayed behind, 50 rounds would
  // leave up to 100 of them.
  for (int i = 0; i < 50; ++i) {
    SceneObject copy = SpawnCopy("crate", Vec3(0));
    ASSERT_TRUE(copy);
    Destroy(copy);
    s.Frames(1);
  }
  EXPECT_EQ(s.engine().sceneIndex().byName.size(), names)
      << "a level that spawns for ever keeps no name per copy it ever made";
  // Guards against the opposite mistake, where names are dropped while their object still lives.
  SceneObject kept = SpawnCopy("crate", Vec3(0));
  s.Frames(1);
  EXPECT_EQ(s.Object(kept.Name()), kept) << "a live copy is still found by its name";
}

// Components of every shape a class may have: each keeps what it holds while others
// around it are made and freed, and each ends exactly once, whatever its size or
// alignment, or where its component part sits in it.
template <class Self, std::size_t kBytes, std::size_t kAlign>
class Shaped : public Behaviour {
 public:
  // Counts the objects of one shape. Self is in the template's parameters so that two shapes of
  // equal size and alignment still have separate counters.
  Shaped() { ++alive; }
  ~Shaped() override { --alive; }
  // Checks that the storage given to the component honours its alignment, then fills the payload
  // with the object's mark for Intact to compare later.
  void OnStart() override {
    aligned = reinterpret_cast<std::uintptr_t>(payload.data()) % kAlign == 0;
    payload.fill(Mark());
  }
  // False until OnStart has run, because aligned begins as false. Later it is false if even one
  // byte differs from the mark.
  bool Intact() const {
    return aligned &&
           std::all_of(payload.begin(), payload.end(), [&](auto b) { return b == Mark(); });
  }
  static inline int alive = 0;

 private:
  // One byte cut from the hash of the object's name. Different objects mostly get different marks,
  // so a neighbour writing into this payload would usually show.
  unsigned char Mark() const {
    return static_cast<unsigned char>(std::hash<std::string>{}(object().Name()));
  }
  alignas(kAlign) std::array<unsigned char, kBytes> payload{};
  bool aligned = false;
};

class SmallShape : public Shaped<SmallShape, 8, 8> {
 public:
  static constexpr const char* kTypeName = "TestSmallShape";
  static void Describe(Describer<SmallShape>&) {}
};
class WideShape : public Shaped<WideShape, 64, 64> {
 public:
  static constexpr const char* kTypeName = "TestWideShape";
  static void Describe(Describer<WideShape>&) {}
};
class HugeShape : public Shaped<HugeShape, 6000, 8> {
 public:
  static constexpr const char* kTypeName = "TestHugeShape";
  static void Describe(Describer<HugeShape>&) {}
};
// Has a virtual destructor and a data member so that, as the first base of LaterShape, it takes up
// room at the front. In the usual layout the component part then begins further in, and its
// address is not that of the whole object.
struct Before {
  virtual ~Before() = default;
  long word = 0;
};
class LaterShape : public Before, public Shaped<LaterShape, 24, 8> {
 public:
  static constexpr const char* kTypeName = "TestLaterShape";
  static void Describe(Describer<LaterShape>&) {}
};

template <class T>
json Shape() {
  return {{"type", T::kTypeName}};
}

TEST_F(SceneObjects, ComponentsOfEveryShapeKeepTheirDataAndEndOnceWithTheirObjects) {
  // The four shapes are registered together, so finding the first stands for all of them.
  if (!GlobalRegistry().Find(SmallShape::kTypeName)) {
    GlobalRegistry().Add<SmallShape>();
    GlobalRegistry().Add<WideShape>();
    GlobalRegistry().Add<HugeShape>();
    GlobalRegistry().Add<LaterShape>();
  }
  // Every object gets all four shapes, so that small, large and strictly aligned components are
  // made and freed among each other.
  const json parts = json::array(
      {Shape<LaterShape>(), Shape<SmallShape>(), Shape<HugeShape>(), Shape<WideShape>()});
  std::vector<json> objects;
  for (int i = 0; i < 40; ++i) objects.push_back(Obj("thing" + std::to_string(i), parts));
  // Reads the counters anew at each call, always in the same order.
  auto alive = [] {
    return std::vector<int>{SmallShape::alive, WideShape::alive, HugeShape::alive,
                            LaterShape::alive};
  };
  {
    Stage s({Scene("a", objects), Scene("empty", {})}, {}, {{"thing", Obj("thing", parts)}});
    s.Frames(1);
    std::vector<SceneObject> live;
    for (int i = 0; i < 40; ++i) {
      SceneObject o = s.Object("thing" + std::to_string(i));
      // Every second object goes, which leaves gaps between living components before the copies
      // are made.
      if (i % 2 == 0)
        Destroy(o);
      else
        live.push_back(o);
    }
    s.Frames(1);
    for (int i = 0; i < 30; ++i) live.push_back(SpawnCopy("thing", Vec3(0)));
    s.Frames(2);
    // 40 objects less 20 destroyed plus 30 copies makes 50 of each of the four shapes.
    EXPECT_EQ(alive(), std::vector<int>(4, 50));
    for (SceneObject& o : live) {
      ASSERT_TRUE(o.Alive());
      EXPECT_TRUE(o.GetComponent<SmallShape>()->Intact()) << o.Name();
      EXPECT_TRUE(o.GetComponent<WideShape>()->Intact()) << o.Name();
      EXPECT_TRUE(o.GetComponent<HugeShape>()->Intact()) << o.Name();
      EXPECT_TRUE(o.GetComponent<LaterShape>()->Intact()) << o.Name();
    }
    // Scene 1 is the empty one. The handles in live still exist here, but they do not keep any
    // component alive.
    s.engine().RequestLoad(1);
    s.Frames(1);
    EXPECT_EQ(alive(), std::vector<int>(4, 0)) << "a scene replaced ends every component";
    s.engine().RequestLoad(0);
    s.Frames(1);
    // Back to the 40 objects of the scene file: neither the destroyed ones nor the copies of the
    // earlier visit carry over.
    EXPECT_EQ(alive(), std::vector<int>(4, 40));
  }
  EXPECT_EQ(alive(), std::vector<int>(4, 0)) << "so does the engine ending";
}

}  // namespace
}  // namespace fp::test
