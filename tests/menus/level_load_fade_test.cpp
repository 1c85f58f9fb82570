// The fade controller as the player drives it: the level start, death and restart.
#include "menus/level_load_fade.h"

#include <gtest/gtest.h>

#include "kit/player.h"
#include "menus/pause_menu.h"
#include "tests/menus/menu_scenes.h"

namespace fp::test {
namespace {

using menus::LevelLoadFade;
// The tolerances below are fractions or multiples of this step, about 0.0167 s.
constexpr float kFrame = 1.0f / 60.0f;
constexpr Color kBlack{0, 0, 0, 1};

float Alpha(Stage& s) { return s.Get<Image>("fader").color().a; }
// The count includes the first load, so an untouched stage gives 1 and one reload gives 2, as long
// as the trace has not been cleared.
int ScenesLoaded(Stage& s) { return s.Count("scene"); }

TEST(LevelLoadFade, LevelStartStaysBlackForPointEightSecondsThenClearsOverOnePointFive) {
  Stage s({LevelScene()});
  bool cleared = false;
  // 200 frames are about 3.3 s, well past the 2.3 s of waiting and fading. If the fade never ends,
  // the loop runs out and `cleared` stays false.
  for (int frame = 1; frame <= 200; ++frame) {
    s.Frames(1);
    const float since = Time::SinceSceneLoad();
    if (!s.Active("fader")) {
      // Deactivated one frame after the fade reached its length.
      EXPECT_NEAR(since, 0.8f + 1.5f + kFrame, 1.5f * kFrame) << "frame " << frame;
      EXPECT_FLOAT_EQ(Alpha(s), 0.0f);
      cleared = true;
      break;
    }
    // Summed frame times can fall on either side of 0.8 s, so half a frame around it is left
    // unchecked. Past that the alpha falls evenly: at 1.55 s it is 1 - 0.75 / 1.5 = 0.5, give or
    // take one frame's step of about 0.011.
    if (since < 0.8f - 0.5f * kFrame) {
      EXPECT_FLOAT_EQ(Alpha(s), 1.0f) << "still black at " << since << " s";
    } else if (since > 0.8f + 0.5f * kFrame) {
      // The frame that lands on 0.8 s itself may already count as past it.
      EXPECT_NEAR(Alpha(s), std::max(0.0f, 1.0f - (since - 0.8f) / 1.5f), kFrame / 1.5f + 1e-4f)
          << "linear at " << since << " s";
    }
  }
  EXPECT_TRUE(cleared);
  EXPECT_EQ(s.Object("fader").Layer(), 14);
  const Color c = s.Get<Image>("fader").color();
  // The alpha is 0 by now, so it is replaced with 1 and only the other three channels are compared
  // with black.
  EXPECT_EQ((Color{c.r, c.g, c.b, 1}), kBlack) << "only the alpha changes";
}

TEST(LevelLoadFade, TheFadeObjectGoesOneFrameAfterTheScreenIsClearAtAnyFrameRate) {
  for (int rate : {60, 50, 30}) {
    SCOPED_TRACE(std::to_string(rate) + " frames a second");
    const float dt = 1.0f / static_cast<float>(rate);
    const int black = static_cast<int>(0.8 * rate + 0.5);  // frames that end at or before 0.8 s
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one.
    const int fading = static_cast<int>(1.5 * rate + 0.5);
    Stage s({LevelScene()});
    // Zero means not seen yet. An event that never happens leaves its zero behind and fails the
    // comparison after the loop.
    int firstFading = 0, firstClear = 0, off = 0;
    for (int frame = 1; frame <= 4 * rate && !off; ++frame) {
      s.Frames(1, dt);
      if (!s.Active("fader")) off = frame;
      if (!firstFading && Alpha(s) < 1.0f) firstFading = frame;
      if (!firstClear && Alpha(s) == 0.0f) firstClear = frame;
    }
    // At 60 frames a second black is 48 and fading is 90, so the fade shows first in frame 49, the
    // screen is clear in frame 138 and the object goes in frame 139. At 30 the same events fall in
    // frames 25, 69 and 70.
    EXPECT_EQ(firstFading, black + 1) << "the frame ending at 0.8 s is still black";
    EXPECT_EQ(firstClear, black + fading);
    EXPECT_EQ(off, firstClear + 1);
  }
}

TEST(LevelLoadFade, AFadeOfZeroOrLessEndsWithinTheCall) {
  for (float length : {0.0f, -1.0f}) {
    Stage s({LevelScene()});
    // Three seconds outlast the level's own opening fade, so the object is inactive and the call
    // below starts from rest.
    s.Seconds(3);
    ASSERT_FALSE(s.Active("fader"));
    s.engine().trace().Clear();
    s.Get<LevelLoadFade>("fader").FadeAndLoadLevel(kBlack, length, true);
    // No frame is played after the call, so both switches and the end of the sequence have to
    // happen inside it.
    EXPECT_FALSE(s.Active("fader")) << length;
    EXPECT_EQ(s.Count("active"), 2) << "activated, then deactivated, for " << length;
    EXPECT_EQ(s.engine().sequences().running(), 0u);
  }
}

// How the player leaves the restart panel: every way reloads the level.
struct LeaveRestartPanel {
  const char* how;
  // A plain function pointer is enough because the lambdas below capture nothing and receive the
  // stage as an argument.
  void (*act)(Stage&);
};

TEST(LevelLoadFade, DeathShowsTheRestartPanelFrozenAndNearlyClearThenReloads) {
  const LeaveRestartPanel ways[] = {
      {"the kit's restart action", [](Stage& s) { s.Get<kit::Player>("player").Restart(); }},
      {"SendRestart from the panel", [](Stage& s) { s.Get<LevelLoadFade>("fader").SendRestart(); }},
      {"RetGame from the panel", [](Stage& s) { s.Get<LevelLoadFade>("fader").RetGame(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Stage s({LevelScene()});
    s.Seconds(3);
    s.Get<kit::Player>("player").Kill();

    // No frame is played between Kill and these checks: the panel, the freeze and the first step
    // of the fade all happen within the call.
    EXPECT_TRUE(s.Get<LevelLoadFade>("fader").isPaused);
    EXPECT_TRUE(s.Active("restartPanel"));
    EXPECT_TRUE(s.Active("fader"));
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
    // The fade to black takes 1.2 s, so one frame of it gives an alpha of about 0.0139.
    const float nearlyClear = kFrame / 1.2f;  // one frame of fade before the freeze
    EXPECT_NEAR(Alpha(s), nearlyClear, 1e-4f);
    s.Seconds(5);
    EXPECT_NEAR(Alpha(s), nearlyClear, 1e-4f) << "frozen: the fade and its wait stand still";
    EXPECT_TRUE(s.Active("fader"));
    ASSERT_EQ(ScenesLoaded(s), 1);

    way.act(s);
    // The reload is carried out in the next frame. The checks after it look each object up again
    // by name, and so see the new level's objects.
    s.Frames(1);
    EXPECT_EQ(ScenesLoaded(s), 2) << "the level was loaded again";
    EXPECT_EQ(Scenes::ActiveName(), "level1");
    EXPECT_FALSE(s.Get<LevelLoadFade>("fader").isPaused) << "a fresh controller";
    EXPECT_FALSE(s.Active("restartPanel"));
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  }
}

TEST(LevelLoadFade, AFadeOutFinishesWhenTheGameResumesInTheSameLevel) {
  Stage s({LevelScene()});
  s.Seconds(3);
  s.Get<kit::Player>("player").Kill();
  // This level has no camera naming the player, and resuming sets time going again. In the pause
  // menu tests such a camera is added, and there the level stays frozen behind the restart panel.
  s.Get<menus::PauseMenu>("pause").ResumeGame();
  // The fade is full after 1.2 s and is then held for one second, up to 2.2 s. The first check
  // falls at 1.3 s, inside the hold, and the second at 2.3 s, just after it.
  s.Seconds(1.2 + 0.1);
  EXPECT_FLOAT_EQ(Alpha(s), 1.0f);
  EXPECT_TRUE(s.Active("fader")) << "held opaque for a second";
  s.Seconds(1.0);
  EXPECT_FALSE(s.Active("fader"));
  EXPECT_EQ(ScenesLoaded(s), 1) << "a fade-out loads no scene itself";
}

TEST(LevelLoadFade, MusicIsMutedAndUnmutedByNameFromAnimationEvents) {
  Stage s({LevelScene()});
  s.Frames(1);
  s.Object("fader").SendMessage("muteMusic");
  EXPECT_FALSE(s.Active("levelSound"));
  s.Object("fader").SendMessage("unMuteMusic");
  EXPECT_TRUE(s.Active("levelSound"));
  // The trace was not cleared, so the line logged when the level's pause menu woke comes first.
  EXPECT_EQ(s.Log(), (std::vector<std::string>{"ShowAdMobAds", "Muting music", "Unmuting music"}));
}

}  // namespace
}  // namespace fp::test
