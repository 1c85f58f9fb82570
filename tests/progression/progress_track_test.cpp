// The load and raise rules every track user follows, and a mirror that is older than
// the stored track.
#include "progression/progress_track.h"

#include <gtest/gtest.h>

#include "tests/progression/progression_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;
using progression::LoadTrack;
using progression::RaiseTrack;

// Loading copies in one direction only and compares nothing. The 9 shows that a missing key is not
// read as zero, and the 2 shows that the store wins even over a higher mirror.
TEST(ProgressTrack, LoadTakesTheStoredValueWhenThereIsOne) {
  Stage s({Scene("boot", {})});
  int mirror = 9;
  LoadTrack("Level", mirror);
  EXPECT_EQ(mirror, 9) << "no key: the mirror keeps what it has";
  Settings::SetInt("Level", 2);
  LoadTrack("Level", mirror);
  EXPECT_EQ(mirror, 2) << "a stored value is taken even when it is lower";
}

TEST(ProgressTrack, RaiseNeverLowersTheMirrorOrTheStoredValue) {
  struct Case {
    const char* what;
    std::optional<int> stored;
    int mirror, level;
    int mirrorAfter;
    std::optional<int> storedAfter;
  };
  // A raise acts when the number is at least the mirror and also at least the stored value, if
  // there is one. It then sets both, and otherwise it changes neither. With 6 stored and a mirror
  // of 3, the number 4 passes the mirror but not the store, so both stay. The number 6 passes
  // both, and both become 6.
  const Case cases[] = {
      {"fresh installation, first level", std::nullopt, 1, 1, 1, 1},
      {"higher number", 3, 3, 5, 5, 5},
      {"lower number", 7, 7, 5, 7, 7},
      {"equal number writes again", 4, 4, 4, 4, 4},
      {"mirror older than the stored value", 6, 3, 4, 3, 6},
      {"mirror older, number reaches the stored value", 6, 3, 6, 6, 6},
      {"keys deleted, mirror kept", std::nullopt, 6, 4, 6, std::nullopt},
      {"no range check", std::nullopt, -10, -5, -5, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s({Scene("boot", {})});
    // The value is stored without a load, which lets the mirror differ from it as it does when
    // another class has written the key.
    if (c.stored) Settings::SetInt("LevelNew", *c.stored);
    int mirror = c.mirror;
    RaiseTrack("LevelNew", mirror, c.level);
    EXPECT_EQ(mirror, c.mirrorAfter);
    EXPECT_EQ(Stored(s, "LevelNew"), c.storedAfter);
  }
}

// Two track-1 writers of different classes in one level: the lift exit raises "Level"
// to 6, then the old door exit, whose mirror still holds the 3 loaded at wake, fires
// with its number 4. The track must stay 6.
TEST(ProgressTrack, AWriterWithAnOlderMirrorCannotLowerTheTrack) {
  Stage s({Scene("boot", {}),
           Scene("level", {Body("player"),
                           Obj("lift", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                                    {{"type", "EnterUnlockLevel"},
                                                     {"releasedLevel", 6},
                                                     {"nextLevel", "boot"},
                                                     {"animator", "lift"}},
                                                    FadeAnimator()})),
                           Obj("door", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                                    {{"type", "EndUnlockLevel"},
                                                     {"releasedLevel", 4},
                                                     {"nextLevel", "boot"},
                                                     {"animator", "door"}},
                                                    FadeAnimator()}))})});
  // Stored before the level wakes, so both exit classes begin with a mirror of 3.
  Settings::SetInt("Level", 3);
  Enter(s, "level");
  s.Frames(1);
  // The lift raises the stored level and the mirror of its own class only. The door's class is not
  // told.
  Touch(s, "lift", "player", TriggerEvent::Enter);
  EXPECT_EQ(Stored(s, "Level"), 6);
  EXPECT_EQ(Mirror("EndUnlockLevel", "releasedLevelStatic"), 3)
      << "the other class keeps the value it loaded when its object woke";

  s.Hold("Use");
  // The door's number 4 is above its mirror of 3, so a check against the mirror alone would write
  // 4 over the 6. The stored value is compared too, and the refused raise leaves the old mirror in
  // place.
  Touch(s, "door", "player", TriggerEvent::Stay);
  EXPECT_EQ(Stored(s, "Level"), 6);
  EXPECT_EQ(Mirror("EndUnlockLevel", "releasedLevelStatic"), 3);
  // One frame lets the door's animator start its clip. It is far too short for the lift's
  // one-second fade to end and take the level away.
  s.Frames(1);
  EXPECT_EQ(s.Get<Animator>("door").playing(), "FadeOut") << "the door still ends the level";
}

}  // namespace
}  // namespace fp::test
