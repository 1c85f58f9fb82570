// The game heard through the loopback device, frame by frame: a pickup's sound at
// the frame it is taken, music at the stored volume, sounds placed around the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/platform.h"
#include "tests/sound/listening.h"

namespace fp::test {
namespace {

using nlohmann::json;

json Obj(const std::string& id, json components, json extra = json::object()) {
  // The id and the components are written last, so they replace entries of the same name in extra.
  extra["id"] = id;
  extra["components"] = std::move(components);
  return extra;
}

SceneObject Named(engine::Engine& e, const std::string& id) {
  return SceneObject(e.sceneIndex().byName.at(id));
}

/// A player on open ground with an ammunition box 4 units ahead.
json PickupLevel() {
  // The ground's top is at height 0. The ammunition trigger is 1.5 wide around z = 4, so it
  // reaches from 3.25 to 4.75 and the player starting at z = 0 is outside it. The hud object is
  // there because the box's onDie event calls SaveCivilian on it.
  return {{"name", "pickup"},
          {"objects",
           json::array(
               {Obj("ground", json::array({{{"type", "BoxCollider"}, {"size", {50, 1, 50}}}}),
                    {{"position", {0, -0.5, 0}}}),
                Obj("player",
                    json::array({{{"type", "CharacterController"}}, {{"type", "CapsuleCollider"}}}),
                    {{"tag", "Player"},
                     {"position", {0, 1, 0}},
                     {"children", json::array({Obj("view", json::array({{{"type", "Camera"}}}),
                                                   {{"position", {0, 0.7, 0}}})})}}),
                Obj("hud", json::array({{{"type", "TextLabel"}}, {{"type", "AmmoMission"}}})),
                Obj("ammo",
                    json::array(
                        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1.5, 1.5, 1.5}}},
                         {{"type", "AmmoCollect"},
                          {"ammoSound", "ammo_pickup"},
                          {"onDie", json::array({{{"target", "hud"},
                                                  {"component", "AmmoMission"},
                                                  {"op", "SaveCivilian"}}})}}}),
                    {{"tag", "Ammo"}, {"position", {0, 0.75, 4}}})})}};
}

TEST(HearingAPlayThrough, PickupSoundsInTheFrameItIsTakenAfterSilence) {
  Listening run(engine::MakeBuild({PickupLevel()}));
  ASSERT_TRUE(run.hearing()) << "OpenAL has no loopback device";
  run.engine().LoadSceneNow("pickup");
  // The player is moved onto the box and Use is held from the same moment, half a second in. Until
  // then no sound may be heard.
  engine::Script script(json::parse(R"({"frame_time": 0.0166667, "steps": [
      {"at": 0.5, "teleport": "player", "to": [0, 1, 4]},
      {"at": 0.5, "hold": "Use", "for": 0.2}]})"),
                        "pickup.json");
  // 60 frames make one second, which leaves about half a second after the pickup for its clip to
  // end.
  run.Frames(60, 1.0f / 60.0f, &script);

  // The trace names the frame in which the clip was started, and only the first such event is
  // kept. -1 means that none was found.
  long taken = -1;
  for (const auto& e : run.engine().trace().events())
    if (e.kind == engine::TraceKind::Sound && e.value == "ammo_pickup" && taken < 0)
      taken = e.frame;
  // This must stop the test on failure, because a taken of -1 would turn into a huge index below.
  ASSERT_GT(taken, 25) << "the box is taken once the player stands in it with Use held";
  const auto at = static_cast<std::size_t>(taken - 1);  // heard[0] is frame 1
  // The comparison with 0.0 is exact, since nothing has been played yet and the mix must be pure
  // silence.
  for (std::size_t f = 0; f < at; ++f) ASSERT_EQ(run.heard[f].Max(), 0.0) << "frame " << f + 1;
  EXPECT_GT(run.heard[at].Max(), 0.05) << "heard in its own frame";
  // The player was put at x = 0 and z = 4, the same as the box, so the sound has no sideways
  // offset from the camera.
  EXPECT_NEAR(run.heard[at].left, run.heard[at].right, 0.01) << "at the player's feet: centred";
  EXPECT_EQ(run.heard.back().Max(), 0.0) << "a short clip is over half a second later";
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
}

TEST(HearingAPlayThrough, TitleMusicPlaysAtTheStoredVolume) {
  const engine::Build demo = engine::ReadBuild(SourceDir() / "content" / "build.json");
  // Each call starts a new run and measures one volume. Without a loopback device it returns -1,
  // which the check on the full volume below then rejects.
  auto musicAt = [&](std::optional<float> stored) {
    Listening run(demo);
    if (!run.hearing()) return -1.0;
    // Stored before the scene is loaded, so that the title music finds it from its first frame.
    if (stored) run.engine().settings().SetFloat("MusicVolume", *stored);
    run.engine().LoadSceneNow("level0");
    run.Frames(120);
    // The first frames are left out, so that the start of the music does not weigh on the mean.
    return run.Mean(10, 120).Max();
  };
  const double full = musicAt(1.0f);
  ASSERT_GT(full, 0.05) << "the title theme plays from the first frame";
  // Dividing by the full-volume run cancels the loudness of the music itself. What is left is the
  // stored factor, here 0.25.
  EXPECT_NEAR(musicAt(0.25f) / full, 0.25, 0.01);
  EXPECT_NEAR(musicAt(std::nullopt) / full, 0.75, 0.01) << "nothing stored reads as 0.75";
  EXPECT_EQ(musicAt(0.0f), 0.0);
}

// The campaign as a player hears it, title to the last level select: every clip it
// plays has a file that decodes, and the game is heard through most of it.
TEST(HearingAPlayThrough, TheWholeCampaignWithoutASilentClip) {
  Listening run(engine::ReadBuild(SourceDir() / "content" / "build.json"));
  ASSERT_TRUE(run.hearing());
  engine::Script script =
      engine::Script::FromFile((SourceDir() / "content" / "scripts" / "campaign.json").string());
  // The script is attached before the first scene loads, so that it can also see events from the
  // load.
  script.WatchTrace(run.engine().trace());
  run.engine().LoadSceneNow(script.scene());
  std::set<std::string> clips;
  // The script normally ends the loop. The limit of 20000 frames, counted by the one entry that
  // heard gains per frame, ends it if the script gets stuck.
  while (!script.stopRequested() && run.heard.size() < 20000) {
    // One frame at a time, so that the clips of each frame can be collected before its events are
    // dropped.
    run.Frames(1, script.frameTime(), &script);
    for (const auto& e : run.engine().trace().events())
      if (e.kind == engine::TraceKind::Sound) clips.insert(e.value);
    // Without this the loop above would go through all earlier events again on every frame of a
    // long run.
    run.engine().trace().DropEvents();
  }
  EXPECT_TRUE(script.failures().empty()) << script.failures().front();
  EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
  EXPECT_GE(clips.size(), 25u) << "the campaign's pickups, doors, guns and music";
  // A frame counts as sounding above 0.001, so a trace of noise is not taken for sound. The
  // conversion to double below keeps the share from being cut to 0 by integer division.
  const auto sounding = std::count_if(run.heard.begin(), run.heard.end(),
                                      [](const Loudness& l) { return l.Max() > 0.001; });
  EXPECT_GT(double(sounding) / double(run.heard.size()), 0.5);
}

/// A main camera at the origin looking along +z, and a humming speaker.
json SpeakerRoom(json speaker) {
  json source = {{"type", "AudioSource"},
                 {"clip", "power_hum"},
                 {"loop", true},
                 {"playOnWake", true},
                 {"spatialBlend", 1.0}};
  // Entries of the caller's "source" replace the defaults above or add to them, so a spatialBlend
  // of 0.0 turns the positional speaker into a flat one. The "at" position has no default and must
  // be given.
  source.update(speaker.value("source", json::object()));
  return {{"name", "room"},
          {"objects",
           json::array({Obj("eye", json::array({{{"type", "Camera"}}})),
                        Obj("speaker", json::array({source}), {{"position", speaker["at"]}})})}};
}

Loudness Listen(Listening& run, int frames = 20) {
  // The list of heard frames grows over the whole run, so the window starts at its present end.
  // That way a second call on the same run measures only what happened since the first.
  const std::size_t from = run.heard.size();
  run.Frames(frames);
  // The first 5 frames are skipped, so frames must be more than 5.
  return run.Mean(from + 5, from + frames);  // past the gain's smoothing
}

// With the camera looking along +z, a speaker at x = 3 is on its right. One run is used
// throughout, and each step changes a single thing before listening again.
TEST(PositionalSound, ComesFromWhereItIsSeenFromTheCamera) {
  Listening run(engine::MakeBuild({SpeakerRoom({{"at", {3, 0, 0}}})}));
  ASSERT_TRUE(run.hearing());
  run.engine().LoadSceneNow("room");
  const Loudness right = Listen(run);
  EXPECT_GT(right.right, 0.02);
  EXPECT_LT(right.left, right.right * 0.05) << "to the right of the camera";

  // Only the camera turns and the speaker stays where it is, so the change of side must come from
  // the camera's rotation.
  Named(run.engine(), "eye").SetRotation(Euler(0, 180, 0));
  const Loudness turned = Listen(run);
  EXPECT_LT(turned.right, turned.left * 0.05) << "the camera turned round: now on the left";

  Audio::SetListenerVolume(0);
  EXPECT_EQ(Listen(run).Max(), 0.0) << "the listener volume silences everything";
  // The volume is restored before the speaker is switched off. Otherwise the next silence could
  // still be due to the listener.
  Audio::SetListenerVolume(1);
  Named(run.engine(), "speaker").SetActive(false);
  EXPECT_EQ(Listen(run).Max(), 0.0) << "a deactivated source is silent";
  Named(run.engine(), "speaker").SetActive(true);
  EXPECT_GT(Listen(run).Max(), 0.02) << "and plays again on activation, as set to";
}

// The level follows minimum / distance, with the distance held between the minimum and the
// maximum. With a minimum of 1, a speaker at 0.5 counts as 1 and plays at full level, one at 2
// gives 1/2 and one at 8 gives 1/8. With a maximum of 4, the speaker at 8 counts as 4 and gives
// 1/4.
TEST(PositionalSound, FadesBeyondItsMinimumDistanceAndNotBeyondItsMaximum) {
  auto heardAt = [](float z, float maxDistance) {
    Listening run(engine::MakeBuild({SpeakerRoom(
        {{"at", {0, 0, z}}, {"source", {{"minDistance", 1}, {"maxDistance", maxDistance}}}})}));
    // If every run returned -1, the ratios below would all be 1 and miss their expected values, so
    // a missing device can't pass unnoticed.
    if (!run.hearing()) return -1.0;
    run.engine().LoadSceneNow("room");
    const Loudness l = Listen(run);
    EXPECT_NEAR(l.left, l.right, 1e-4) << "straight ahead";
    return l.Max();
  };
  // The speaker at 0.5 is inside the minimum distance and serves as the reference that the other
  // levels are divided by.
  const double near = heardAt(0.5f, 100), two = heardAt(2, 100), eight = heardAt(8, 100);
  EXPECT_NEAR(two / near, 0.5, 0.02) << "min/distance";
  EXPECT_NEAR(eight / near, 0.125, 0.01);
  EXPECT_NEAR(heardAt(8, 4) / near, 0.25, 0.01) << "held at its level at the maximum distance";
}

// The speaker stands at x = 3, where the positional one is almost absent from the left side. With
// a blend of 0 both sides must be equal.
TEST(PositionalSound, SpatialBlendZeroIsHeardAlikeWhereverItIs) {
  Listening run(
      engine::MakeBuild({SpeakerRoom({{"at", {3, 0, 0}}, {"source", {{"spatialBlend", 0.0}}}})}));
  ASSERT_TRUE(run.hearing());
  run.engine().LoadSceneNow("room");
  const Loudness l = Listen(run);
  EXPECT_GT(l.left, 0.02);
  EXPECT_NEAR(l.left, l.right, 1e-4);
}

TEST(ClipFiles, AClipWithoutAFileIsNamedOnceAndPlaysSilent) {
  Listening run(engine::MakeBuild({SpeakerRoom({{"at", {0, 0, 1}}})}));
  ASSERT_TRUE(run.hearing());
  run.engine().LoadSceneNow("room");
  run.Frames(1);
  // Two bad names asked for three times make six requests. Only the first request for each name
  // may warn, which gives two warnings in the order of first use.
  for (int i = 0; i < 3; ++i) {
    Audio::PlayClipAtPoint({"no_such_clip"}, {0, 0, 1});
    // This name is refused because of its path parts and has its own message, different from that
    // of a plain name without a file.
    Audio::PlayClipAtPoint({"../build"}, {0, 0, 1});
    run.Frames(1);
  }
  // The count must hold before the two entries are read by index below.
  ASSERT_EQ(run.warnings.size(), 2u);
  EXPECT_NE(run.warnings[0].find("no file for clip 'no_such_clip'"), std::string::npos)
      << run.warnings[0];
  EXPECT_NE(run.warnings[1].find("clip '../build' is not a plain name"), std::string::npos)
      << run.warnings[1];
}

}  // namespace
}  // namespace fp::test
