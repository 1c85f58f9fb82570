// The configurable trigger box: its count and tag filter, its six actions, the
// subtitle box, and what it does while a level is open unplayed.
#include "triggers/trigger_box2.h"

#include <gtest/gtest.h>

#include "tests/triggers/trigger_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;
using triggers::TriggerBox2;

/// A box with an audio source, the player, an enemy, an untagged crate and a door
/// that the box switches on when it fires.
json BoxLevel(json fields, std::vector<json> more = {}) {
  // Set after the caller's fields, so these two values win. The door starts switched off and is
  // the last action of a firing, so finding it on shows that the firing ran to its end.
  fields["targetgameObject"] = "door";
  fields["isEnabled"] = true;
  std::vector<json> objects = {Volume("box", {Comp("TriggerBox2", fields), Comp("AudioSource")}),
                               Body("player", "Player"), Body("zombie", "Enemy"),
                               Body("crate", "Untagged"), Thing("door", false)};
  for (json& o : more) objects.push_back(std::move(o));
  return Scene("level", objects);
}

const std::vector<engine::DrawnLabel>& Labels(Stage& s) { return s.engine().ui().labels(); }

TEST(TriggerBox2, CountZeroRemovesTheBoxAtTheFirstEntryAndFiresNothing) {
  // Sound and subtitle are both filled in, and 5 s is far longer than the test runs, so either
  // would leave a trace if the box fired before it was removed.
  Stage s({BoxLevel(
      {{"triggerCount", 0}, {"playAudio", "thud"}, {"showText", "Boo"}, {"textTime", 5}})});
  s.Frames(1);
  Enter(s, "box", "player");
  s.Frames(1);
  EXPECT_FALSE(s.Exists("box"));
  EXPECT_FALSE(s.Active("door"));
  EXPECT_EQ(s.Count("sound"), 0);
  EXPECT_TRUE(Labels(s).empty());
}

TEST(TriggerBox2, FiresForEitherTagAndAnyOtherBodyEndsTheBox) {
  struct Case {
    const char* tag2;
    const char* body;
    bool fires;
  };
  // The second tag adds to the player's and does not replace it: in the last row the player still
  // fires a box whose second tag is "Enemy".
  for (const Case& c :
       {Case{"", "player", true}, Case{"", "zombie", false}, Case{"", "crate", false},
        Case{"Enemy", "zombie", true}, Case{"Enemy", "player", true}}) {
    SCOPED_TRACE(std::string(c.body) + " with second tag '" + c.tag2 + "'");
    // A count of 5 is far from used up by one entry, so when the box disappears here the body's
    // tag is the reason, not the count.
    Stage s({BoxLevel({{"triggerByTag2", c.tag2}, {"triggerCount", 5}})});
    s.Frames(1);
    Enter(s, "box", c.body);
    s.Frames(1);
    EXPECT_EQ(s.Active("door"), c.fires);
    // The same flag answers both questions: a matching body fires the box and leaves it in place,
    // any other body in the table fires nothing and removes it.
    EXPECT_EQ(s.Exists("box"), c.fires);
  }
}

TEST(TriggerBox2, CountThreeFiresThreeTimesAndTheSubtitleHidesTextTimeAfterTheFirst) {
  // The lamp is in the scene to receive the message, while the rat is handed to the Stage
  // separately as something to spawn and is not in the scene beforehand.
  Stage s({BoxLevel({{"triggerCount", 3},
                     {"playAudio", "whisper"},
                     {"audioVolume", 0.5},
                     {"showText", "Who's there?"},
                     {"textTime", 1.0},
                     {"sendMessage", "Flicker"},
                     {"messageTarget", "lamp"},
                     {"spawnGameobject", "rat"},
                     {"spawnPosition", {1, 0, 2}}},
                    {Thing("lamp")})},
          {}, {{"rat", Obj("rat")}});
  s.Frames(1);
  // Entries fall at 0, 0.3 and 0.6 s, and the loop ends at 0.9 s, just inside the 1 s the first
  // subtitle lasts.
  for (int entry = 0; entry < 3; ++entry) {
    Enter(s, "box", "player");
    s.Frames(18);  // 0.3 s between entries
  }
  EXPECT_EQ(s.Count("sound"), 3);
  EXPECT_EQ(s.Count("message"), 3);
  EXPECT_EQ(s.Count("spawn"), 3);
  EXPECT_NE(s.Events("sound")[0].detail.find("volume 0.5"), std::string::npos);
  // Spawned copies are numbered, so "rat#3" is the one from the third entry.
  EXPECT_EQ(s.Object("rat#3").Position(), Vec3(1, 0, 2));
  ASSERT_EQ(Labels(s).size(), 1u) << "0.9 s after the first entry";
  EXPECT_EQ(Labels(s)[0].text, "Who's there?");
  // Twelve more frames make 66, or 1.1 s. The first entry's wait hides the subtitle at 1.0 s; had
  // the third entry restarted it, it would show until 1.6 s.
  s.Frames(12);
  EXPECT_TRUE(Labels(s).empty()) << "1.1 s after the first entry, though the third was at 0.6 s";

  Enter(s, "box", "player");
  s.Frames(1);
  EXPECT_FALSE(s.Exists("box")) << "a fourth entry spends more than allowed";
  // Still three sounds: the entry that goes over the count removes the box without firing it
  // again.
  EXPECT_EQ(s.Count("sound"), 3);
}

TEST(TriggerBox2, SubtitleBoxRestsOnTheBottomEdgeCentredInWholePixels) {
  struct Case {
    int width, height;
    float left, top;
  };
  // The box is 200 by 100, so left is (width - 200) / 2 with the half pixel dropped and top is
  // height - 100. For 1281 x 720 that gives 540.5, cut to 540, and 620; for 1279 x 600 it gives
  // 539.5, cut to 539, and 500.
  for (const Case& c :
       {Case{1280, 720, 540, 620}, Case{1281, 720, 540, 620}, Case{1279, 600, 539, 500}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    engine::BuildConfig screen;
    screen.screenWidth = c.width;
    screen.screenHeight = c.height;
    Stage s({BoxLevel({{"showText", "Run"},
                       {"textTime", 2.0},
                       {"textSize", 24},
                       {"textColor", {1, 0, 0, 1}},
                       {"textFontStyle", "Bold"},
                       {"textFont", "Serif"}})},
            screen);
    s.Frames(1);
    Enter(s, "box", "player");
    s.Frames(1);
    ASSERT_EQ(Labels(s).size(), 1u);
    const engine::DrawnLabel& label = Labels(s)[0];
    EXPECT_EQ(label.rect, (Rect{c.left, c.top, 200, 100}));
    EXPECT_EQ(label.style.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label.style.fontSize, 24);
    EXPECT_EQ(label.style.textColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(label.style.fontStyle, FontStyle::Bold);
    EXPECT_EQ(label.style.font.name, "Serif");
  }
}

TEST(TriggerBox2, DefaultBoxFiresOnceForThePlayerAndTheNextEntryTakesItsSubtitleAway) {
  // No triggerCount is given, so this pins the default of one firing. The 10 s subtitle cannot run
  // out in the three frames after the first entry, so only the removal of the box can end it.
  Stage s({BoxLevel({{"showText", "Hello"}, {"textTime", 10.0}})});
  s.Frames(1);
  Enter(s, "box", "player");
  s.Frames(1);
  EXPECT_TRUE(s.Active("door"));
  ASSERT_EQ(Labels(s).size(), 1u);
  Enter(s, "box", "player");
  s.Frames(2);
  EXPECT_FALSE(s.Exists("box"));
  EXPECT_TRUE(Labels(s).empty()) << "destroying the box ends its subtitle at once";
}

TEST(TriggerBox2, UntouchedSubtitleShowsNothingWhateverItsTime) {
  Stage s({BoxLevel({{"textTime", 5.0}})});
  s.Frames(1);
  Enter(s, "box", "player");
  s.Frames(1);
  EXPECT_TRUE(s.Active("door"));
  EXPECT_TRUE(Labels(s).empty());
  // Without a text no wait is started either, so nothing is left running in the background.
  EXPECT_EQ(s.engine().sequences().running(), 0u);
}

TEST(TriggerBox2, ActionsRunInOrderAndAMissingComponentEndsTheFiringThere) {
  // Reduces the trace to the kinds of the box's own actions, in the order they happened. Switching
  // counts only for the door, since other objects may be switched on or off too.
  auto kinds = [](Stage& s) {
    std::vector<std::string> out;
    using engine::TraceKind;
    for (const auto& e : s.Events())
      if (e.kind == TraceKind::Sound || e.kind == TraceKind::Message ||
          e.kind == TraceKind::CrossFade || e.kind == TraceKind::Spawn ||
          (e.kind == TraceKind::Active && e.object == "door") || e.kind == TraceKind::Missing)
        out.emplace_back(engine::TraceKindName(e.kind));
    return out;
  };
  // Every action but the animation's target, which each stage below sets for itself; the door
  // comes from BoxLevel.
  const json all = {{"playAudio", "scream"},
                    {"sendMessage", "Flicker"},
                    {"messageTarget", "lamp"},
                    {"playAnimation", "Scare"},
                    {"spawnGameobject", "rat"}};
  const std::map<std::string, json> rat = {{"rat", Obj("rat")}};
  const json ghost =
      Obj("ghost", json::array({Comp("ClipAnimation", {{"clips", {{{"name", "Scare"}}}}})}));

  json withGhost = all;
  withGhost["animationTarget"] = "ghost";
  Stage s({BoxLevel(withGhost, {Thing("lamp"), ghost})}, {}, rat);
  s.Frames(1);
  Enter(s, "box", "player");
  // Read without running a frame: the whole firing happens inside the Enter call.
  EXPECT_EQ(kinds(s),
            (std::vector<std::string>{"sound", "message", "cross-fade", "spawn", "active"}));
  EXPECT_EQ(s.Get<ClipAnimation>("ghost").playing(), "Scare");
  EXPECT_NE(s.Events("cross-fade")[0].detail.find("over 0.3 s"), std::string::npos);

  json withStatue = all;
  withStatue["animationTarget"] = "lamp";  // no clip player on it
  Stage noClips({BoxLevel(withStatue, {Thing("lamp")})}, {}, rat);
  noClips.Frames(1);
  Enter(noClips, "box", "player");
  // Sound and message came before the failing step and stand; the spawn and the door, which come
  // after it, never happen.
  EXPECT_EQ(kinds(noClips), (std::vector<std::string>{"sound", "message", "missing"}));

  // Without its audio source the box stops at the sound: nothing after it happens.
  json fields = all;
  // BoxLevel adds an audio source to each box, so this box is put together by hand and has to
  // repeat the door and enabled fields.
  fields["type"] = "TriggerBox2";
  fields["targetgameObject"] = "door";
  fields["isEnabled"] = true;
  Stage silent({Scene("level", {Volume("box", {fields}), Body("player", "Player"),
                                Thing("door", false), Thing("lamp")})},
               {}, rat);
  silent.Frames(1);
  Enter(silent, "box", "player");
  EXPECT_EQ(kinds(silent), std::vector<std::string>{"missing"});
}

TEST(TriggerBox2, InEditModePresetsTheSpawnAndDrawsItsVolumeInItsColour) {
  // The authored spawn point lies far from the box, so a preset value cannot be mistaken for it.
  // The second volume and its ghost are there to compare with a behaviour that stays idle in edit
  // mode.
  const json level = Scene(
      "level", {Obj("box",
                    json::array({Comp("BoxCollider", {{"isTrigger", true}, {"size", {4, 2, 6}}}),
                                 Comp("TriggerBox2", {{"spawnGameobject", "rat"},
                                                      {"spawnPosition", {9, 9, 9}},
                                                      {"triggerboxColor", {0, 1, 0, 0.5}}})}),
                    {{"position", {2, 0, 3}}}),
                Obj("rat"), Volume("scare", {Comp("JumpTrigger", {{"JumpscareOBJ", "ghost"}})}),
                Thing("ghost")});

  engine::Engine editor(engine::MakeBuild({level}));
  // Edit mode is set before the scene loads, so the objects are in it from their first hook on.
  editor.SetEditMode(true);
  editor.LoadSceneNow(0);
  editor.Step(1.0f / 60.0f);
  auto box = [&](engine::Engine& e) -> TriggerBox2& {
    return *SceneObject(e.sceneIndex().byName.at("box")).GetComponent<TriggerBox2>();
  };
  EXPECT_FALSE(Editor::IsPlaying());
  EXPECT_EQ(box(editor).spawnPosition, Vec3(2, 0, 4)) << "one unit in front of the box";
  EXPECT_TRUE(SceneObject(editor.sceneIndex().byName.at("ghost")).ActiveSelf())
      << "behaviours not flagged for edit mode do not start";
  std::vector<engine::Gizmo> gizmos = editor.DrawGizmos();
  // Two trigger volumes are in the scene but only one gizmo comes back, so the other volume draws
  // none.
  ASSERT_EQ(gizmos.size(), 1u);
  EXPECT_EQ(gizmos[0].color, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(gizmos[0].center, Vec3(2, 0, 3));
  EXPECT_EQ(gizmos[0].size, Vec3(4, 2, 6));

  // The same level in play: if the preset ran here as well, the spawn point would have become (2,
  // 0, 4).
  Stage play({level});
  play.Frames(3);
  EXPECT_EQ(play.Get<TriggerBox2>("box").spawnPosition, Vec3(9, 9, 9))
      << "in play the authored one stands";
}

}  // namespace
}  // namespace fp::test
