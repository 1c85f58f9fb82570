// The frame loop's order and timing rules, seen through probe behaviours.
#include <gtest/gtest.h>

#include "tests/engine/probe_behaviours.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Runs small scenes frame by frame and checks the order of hooks, sequences, destruction, faults
// and scene loads. The probe behaviours write lines into one global journal, which SetUp empties
// before each test and which tests empty again once their preparations are done, so that only the
// lines of interest are compared. Faults are read from the engine's trace and its fault counts
// instead.
class FrameLoop : public testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    Journal().clear();
  }
  static json ProbeObj(const std::string& id, json extra = json::object(),
                       json fields = json::object()) {
    json c = fields;
    c["type"] = "Probe";
    return Obj(id, json::array({c}), extra);
  }
  // Matches a substring anywhere in a line, the object's id included, and keeps journal order.
  // "wait ends" therefore also finds "int wait ends", so tests must clear the journal or choose
  // ids with that in mind.
  static std::vector<std::string> Only(const std::string& word) {
    std::vector<std::string> out;
    for (const auto& j : Journal())
      if (j.find(word) != std::string::npos) out.push_back(j);
    return out;
  }
};

TEST_F(FrameLoop, WakesEveryObjectBeforeAnyStarts) {
  Stage s({Scene("a", {ProbeObj("p1"), ProbeObj("p2")})});
  s.Frames(1);
  // Only the first four lines matter here, as the same frame goes on to write steps and frames
  // after them.
  std::vector<std::string> first(Journal().begin(), Journal().begin() + 4);
  EXPECT_EQ(first, (std::vector<std::string>{"p1 wake", "p2 wake", "p1 start", "p2 start"}));
}

TEST_F(FrameLoop, RunsStepsThenFramesThenAfterFramesThenDrawing) {
  Stage s({Scene("a", {ProbeObj("p")})});
  // Waking happens while the stage is built, so this drops "p wake"; starting waits for the first
  // frame and is still to come.
  Journal().clear();
  s.Frames(1, 0.02f);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"p start", "p step", "p frame", "p after", "p draw"}));
}

TEST_F(FrameLoop, InactiveObjectWakesOnActivationAndStartsBeforeItsNextFrame) {
  Stage s({Scene("a", {ProbeObj("late", {{"active", false}})})});
  s.Frames(2);
  EXPECT_TRUE(Journal().empty());
  s.Object("late").SetActive(true);
  EXPECT_EQ(Journal(), std::vector<std::string>{"late wake"});
  s.Frames(1);
  // Index 0 still holds "late wake", since the two frames before the activation wrote nothing.
  EXPECT_EQ(Journal()[1], "late start");
  s.Object("late").SetActive(false);
  s.Object("late").SetActive(true);
  EXPECT_EQ(Only("wake").size(), 1u) << "a second activation does not wake again";
}

TEST_F(FrameLoop, PauseStopsPhysicsSecondWaitsAndTheClockButNotFrames) {
  Stage s({Scene("a", {ProbeObj("p", {}, {{"wait", 0.1}})})});
  s.Frames(1);
  s.Get<Probe>("p").StartSequence("Waiter");
  s.Get<Probe>("p").StartSequence("EveryFrame");
  // With the scale at 0 game time stands still, so a wait in seconds makes no progress, while a
  // wait for the next frame does not depend on the clock.
  Time::SetScale(0);
  Journal().clear();
  s.Frames(30);
  EXPECT_EQ(Only("step").size(), 0u);
  EXPECT_EQ(Only("frame").size(), 30u);
  EXPECT_EQ(Only("tick").size(), 30u) << "frame waits resume while paused";
  EXPECT_EQ(Only("wait ends").size(), 0u);
  EXPECT_FLOAT_EQ(Time::Delta(), 0.0f);
  Time::SetScale(1);
  // At about a sixtieth of a second per frame, seven frames make roughly 0.117 s, just past the
  // 0.1 s wait. The thirty paused frames added nothing to it.
  s.Frames(7);
  EXPECT_EQ(Only("wait ends").size(), 1u);
}

TEST_F(FrameLoop, SequenceStepsAfterAWaitRunAfterTheFramesPerFrameHooks) {
  // Even a wait of zero seconds gives way until the next frame, where it ends between the frame
  // hooks and the after-frame hooks.
  Stage s({Scene("a", {ProbeObj("p", {}, {{"wait", 0.0}})})});
  s.Frames(1);
  s.Get<Probe>("p").StartSequence("Waiter");
  EXPECT_EQ(Journal().back(), "p wait begins") << "starting runs up to the first wait";
  Journal().clear();
  s.Frames(1);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"p step", "p frame", "p wait ends", "p after", "p draw"}));
}

TEST_F(FrameLoop, IntegerWaitsAreWholeSecondsAndSequencesStopByName) {
  Stage s({Scene("a", {ProbeObj("p", {}, {{"intWait", 1}})})});
  s.Frames(1);
  auto& p = s.Get<Probe>("p");
  p.StartSequence("IntWaiter");
  p.StartSequence("IntWaiter");
  // 59 frames come to about 0.983 s, short of the whole second; two more make about 1.017 s, which
  // leaves room for rounding in the summed time.
  s.Frames(59);
  EXPECT_EQ(Only("int wait ends").size(), 0u);
  s.Frames(2);
  EXPECT_EQ(Only("int wait ends").size(), 2u) << "two started alike run independently";
  p.StartSequence("EveryFrame");
  // The scene sets only intWait, so this sequence uses the probe's default wait, which the 60
  // frames below outlast.
  p.StartSequence("Waiter");
  p.StopSequence("EveryFrame");
  Journal().clear();
  s.Frames(60);
  EXPECT_EQ(Only("tick").size(), 0u);
  EXPECT_EQ(Only("wait ends").size(), 1u) << "stopping by name leaves other sequences";
}

TEST_F(FrameLoop, DeactivatingEndsSequencesAndStopsHooks) {
  Stage s({Scene("a", {ProbeObj("p")})});
  s.Frames(1);
  s.Get<Probe>("p").StartSequence("EveryFrame");
  s.Object("p").SetActive(false);
  Journal().clear();
  s.Frames(3);
  EXPECT_TRUE(Journal().empty());
  s.Object("p").SetActive(true);
  s.Frames(1);
  EXPECT_EQ(Only("tick").size(), 0u) << "the sequence does not come back";
}

TEST_F(FrameLoop, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesGoStale) {
  Stage s({Scene("a", {ProbeObj("p", {{"tag", "Ammo"}}), ProbeObj("q", {{"tag", "Ammo"}})})});
  s.Frames(1);
  // The handle is taken before the destruction and kept across it: a stale handle can still be
  // asked whether it is alive, but using it for anything like its name throws.
  SceneObject p = s.Object("p");
  Destroy(p);
  EXPECT_TRUE(p.Alive());
  EXPECT_EQ(FindObjectsWithTag("Ammo").size(), 2u) << "still found in the frame it was destroyed";
  s.Frames(1);
  EXPECT_FALSE(p.Alive());
  EXPECT_EQ(FindObjectsWithTag("Ammo").size(), 1u);
  EXPECT_THROW(p.Name(), MissingReference);
  s.Object("q").SetActive(false);
  EXPECT_TRUE(FindObjectsWithTag("Ammo").empty()) << "only active objects are found";
}

TEST_F(FrameLoop, DestroyingManyInOneFrameEndsTheirSequencesInTheOrderDestroyed) {
  std::vector<json> objects;
  for (const char* id : {"a", "b", "c", "d", "e", "f"}) objects.push_back(ProbeObj(id));
  Stage s({Scene("a", objects)});
  s.Frames(1);
  // Sequences start in the order a to f, with a second one for b and a ticking one for d. The
  // objects are destroyed as e, b, d, so a clean-up that followed the start order would give a
  // different list.
  for (const char* id : {"a", "b", "c", "d", "e", "f"}) s.Get<Probe>(id).StartSequence("Holding");
  s.Get<Probe>("b").StartSequence("Holding");
  s.Get<Probe>("d").StartSequence("EveryFrame");
  Journal().clear();
  for (const char* id : {"e", "b", "d"}) {
    SceneObject o = s.Object(id);
    Destroy(o);
  }
  s.Frames(1);
  // b appears twice because it held two sequences; d appears once because its EveryFrame sequence
  // writes no such line.
  EXPECT_EQ(Only("let go"),
            (std::vector<std::string>{"e let go", "b let go", "b let go", "d let go"}));
  Journal().clear();
  s.Frames(2);
  EXPECT_EQ(Only("tick").size(), 0u);
  SceneObject a = s.Object("a");
  Destroy(a);
  s.Frames(1);
  EXPECT_EQ(Only("let go"), std::vector<std::string>{"a let go"}) << "c and f still hold theirs";
}

TEST_F(FrameLoop, SwitchingOffAGroupEndsItsSequencesObjectByObjectDownTheTree) {
  // The group holds g1 (with g1a below it), g2 and g3; "out" stays on.
  json g1 = ProbeObj("g1", {{"children", json::array({ProbeObj("g1a")})}});
  json group = ProbeObj("group", {{"children", json::array({g1, ProbeObj("g2"), ProbeObj("g3")})}});
  Stage s({Scene("a", {ProbeObj("out"), group})});
  s.Frames(1);
  // The start order differs from the order in the tree, so the expected list can only come from
  // walking the tree.
  for (const char* id : {"g3", "out", "g1a", "g2", "g1"}) s.Get<Probe>(id).StartSequence("Holding");
  s.Get<Probe>("g2").StartSequence("Holding");
  s.Get<Probe>("g3").StartSequence("EveryFrame");
  Journal().clear();
  s.Object("group").SetActive(false);
  // Unlike Destroy, switching off acts within the call, as no frame has been stepped yet. The walk
  // goes depth first: g1, then its child g1a, and only then the sibling g2.
  EXPECT_EQ(Only("let go"), (std::vector<std::string>{"g1 let go", "g1a let go", "g2 let go",
                                                      "g2 let go", "g3 let go"}));
  // Seven sequences were started and six of them belonged to the group: one each on g1 and g1a,
  // two each on g2 and g3.
  EXPECT_EQ(s.engine().sequences().running(), 1u) << "only out's is left";
  s.Frames(2);
  EXPECT_EQ(Only("tick").size(), 0u);
  s.Object("out").SetActive(false);
  EXPECT_EQ(Only("let go").back(), "out let go");
}

TEST_F(FrameLoop, MessagesReachEveryOperationOfThatNameAndDropTheArgument) {
  Stage s({Scene("a", {ProbeObj("p")})});
  s.Frames(1);
  Journal().clear();
  s.Object("p").SendMessage("Ping", Arg::String("dropped"));
  s.Object("p").SendMessage("Named", Arg::String("x"));
  // A name that no operation answers to is passed over: it adds no line and throws nothing to the
  // caller.
  s.Object("p").SendMessage("Nobody");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p ping", "p named x"}));
}

TEST_F(FrameLoop, AMissingReferenceStopsTheOperationThereAndIsReportedOnce) {
  Stage s({Scene("a", {ProbeObj("p")})});
  s.Frames(1);
  Journal().clear();
  // The scene leaves the reference empty. The line written before its use stays in the journal,
  // and the fault does not reach the caller of SendMessage.
  s.Object("p").SendMessage("UseOther");
  EXPECT_EQ(Journal(), std::vector<std::string>{"p before other"});
  auto missing = s.Events("missing");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_NE(missing[0].detail.find("object 'p', Probe.UseOther: field other"), std::string::npos)
      << missing[0].detail;
  s.Frames(1);
  EXPECT_EQ(Only("frame").size(), 1u) << "the game goes on";
}

TEST_F(FrameLoop, ARepeatedFaultIsReportedOncePerSceneLoadAndCountedEveryTime) {
  // Two counters without their labels: two distinct faults, met in every frame.
  auto counter = [](const std::string& id) {
    return Obj(id, json::array({{{"type", "AmmoMission"}}}));
  };
  Stage s({Scene("a", {counter("hud1"), counter("hud2")})});
  s.Frames(60);
  EXPECT_EQ(s.Count("missing"), 2) << "one line per fault, not one per frame";
  Scenes::Load("a");
  // The load takes effect at the end of the first of these frames, so the old scene runs 61 frames
  // and the new one 9, which makes the 70 counted below. The counts carry on across the load,
  // while the trace lines start afresh: 2 + 2 = 4.
  s.Frames(10);
  EXPECT_EQ(s.Count("missing"), 4) << "a fresh load of the scene reports them again";
  const auto& counts = s.engine().faultCounts();
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0].count, 70);
  EXPECT_NE(counts[0].report.find("object 'hud1', AmmoMission.OnFrame: field text"),
            std::string::npos)
      << counts[0].report;
  EXPECT_NE(counts[1].report.find("object 'hud2'"), std::string::npos);
}

/// Notes its frame, then meets the fault it is told to: an empty reference, or a
/// bad argument.
class FaultingHook : public Behaviour {
 public:
  static constexpr const char* kTypeName = "FaultingHook";
  static void Describe(Describer<FaultingHook>& d) { d.Field("fault", &FaultingHook::fault); }
  std::string fault;
  // Left out of Describe, so no scene file can set it and it stays empty for the "missing" case.
  ObjectRef other;
  void OnFrame() override {
    Journal().push_back(object().Name() + " frame");
    if (fault == "missing") other->SetActive(false);
    // This kind of fault is reported as an "error" event, where the empty reference gives a
    // "missing" one.
    if (fault == "argument") throw FieldError{"expects a string"};
    Journal().push_back(object().Name() + " done");
  }
};

TEST_F(FrameLoop, AFaultingHookStopsItselfOnlyAndThePassGoesOnWithTheNext) {
  GlobalRegistry().Add<FaultingHook>();
  auto hook = [](const std::string& id, const std::string& fault) {
    return Obj(id, json::array({{{"type", "FaultingHook"}, {"fault", fault}}}));
  };
  Stage s({Scene("a", {hook("first", "missing"), hook("second", "argument"), hook("third", "")})});
  s.Frames(1);
  Journal().clear();
  s.Frames(2);
  // The first two hooks never reach their "done" line, yet the hooks after them run, and both are
  // called again in the next frame.
  const std::vector<std::string> frame{"first frame", "second frame", "third frame", "third done"};
  std::vector<std::string> twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(Journal(), twice);
  const auto missing = s.Events("missing");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_NE(missing[0].detail.find("object 'first', FaultingHook.OnFrame"), std::string::npos)
      << missing[0].detail;
  const auto errors = s.Events("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].detail.find("object 'second', FaultingHook.OnFrame: expects a string"),
            std::string::npos)
      << errors[0].detail;
  EXPECT_EQ(s.engine().faultCounts().size(), 2u);
  // One frame ran before the journal was cleared and two after it, so 1 + 2 = 3; clearing the
  // journal does not touch the counts.
  EXPECT_EQ(s.engine().faultCounts()[0].count, 3) << "met in every frame";
}

TEST_F(FrameLoop, ABadArgumentIsAFaultOfTheObjectThatMetIt) {
  Stage s({Scene("a", {ProbeObj("p1"), ProbeObj("p2")})});
  s.Frames(1);
  // Named wants a string, so each of these three calls is a fault, but the second one on p1 adds
  // no trace line.
  for (const char* id : {"p1", "p2", "p1"}) s.Object(id).SendMessage("Named", Arg::Int(3));
  const auto errors = s.Events("error");
  ASSERT_EQ(errors.size(), 2u) << "one per object, the repeat counted only";
  EXPECT_NE(errors[0].detail.find("object 'p1', Probe.Named: expects a string"), std::string::npos)
      << errors[0].detail;
  EXPECT_NE(errors[1].detail.find("object 'p2'"), std::string::npos) << errors[1].detail;
}

TEST_F(FrameLoop, ASceneLoadReplacesObjectsAfterTheFrameAndKeepsGlobals) {
  Stage s({Scene("a", {ProbeObj("p")}), Scene("b", {ProbeObj("q")})});
  s.Frames(1);
  Time::SetScale(0.5f);
  // This only asks for the load; the active scene changes at the end of the next frame.
  Scenes::Load("b");
  EXPECT_EQ(Scenes::ActiveName(), "a");
  // An unknown name is reported at once and does not cancel the load of "b" already asked for.
  Scenes::Load("nowhere");
  EXPECT_EQ(s.Count("error"), 1);
  s.Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), "b");
  // Looking up an object of the replaced scene gives a handle that is not alive, not an exception.
  EXPECT_FALSE(s.Object("p").Alive());
  EXPECT_TRUE(s.Object("q").Alive());
  EXPECT_FLOAT_EQ(Time::Scale(), 0.5f);
}

}  // namespace
}  // namespace fp::test
