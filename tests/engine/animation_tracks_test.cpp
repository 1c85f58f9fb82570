// Clip tracks: sampling between keys, and what a playing clip does to the objects and
// interface elements it names, frame by frame.
#include "engine/animation_tracks.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Checks keyframe tracks at three levels: sampling a track directly, playing clips on objects in a
// stage, and refusing malformed tracks at load. FadeScene wraps the given tracks in a one-second
// clip on an object that has an image and a child door, so a track without a path acts on that
// object and one with the path "door" on the child. The clip plays only once its trigger is set.
// The playing cases step frames of a sixtieth of a second, so 15 frames are a quarter of the clip.
AnimationTrack Track(TrackProperty p, std::vector<AnimationKey> keys) {
  return {"", p, std::move(keys)};
}

TEST(TrackSampling, InterpolatesBetweenKeysAndHoldsOutside) {
  // Each key is a time followed by four values. At 1.25 the track is a quarter of the way from the
  // first key to the second: x is 2.5 and z is -4 + 8/4 = -2. At 3 it is halfway between the keys
  // at 2 and 4, giving 5, 5, 2.
  const AnimationTrack ramp =
      Track(TrackProperty::Position, {{1, {0, 10, -4, 0}}, {2, {10, 10, 4, 0}}, {4, {0, 0, 0, 0}}});
  const AnimationTrack single = Track(TrackProperty::Alpha, {{0.5f, {0.7f, 0, 0, 0}}});
  // Two keys share time 1. Sampling at exactly 1 still gives the earlier value and 1.001 gives the
  // later one, without dividing by the zero gap between them.
  const AnimationTrack step = Track(TrackProperty::Alpha, {{1, {0, 0, 0, 0}}, {1, {1, 0, 0, 0}}});
  struct Case {
    const char* what;
    const AnimationTrack* track;
    float time;
    std::array<float, 3> want;
  };
  const Case cases[] = {
      {"before the first key: held", &ramp, 0.0f, {0, 10, -4}},
      {"on the first key", &ramp, 1.0f, {0, 10, -4}},
      {"a quarter of the way", &ramp, 1.25f, {2.5f, 10, -2}},
      {"on a middle key", &ramp, 2.0f, {10, 10, 4}},
      {"between later keys", &ramp, 3.0f, {5, 5, 2}},
      {"after the last key: held", &ramp, 9.0f, {0, 0, 0}},
      {"one key, before it", &single, 0.0f, {0.7f, 0, 0}},
      {"one key, after it", &single, 3.0f, {0.7f, 0, 0}},
      {"two keys at one time: a jump, the later value from then on", &step, 1.0f, {0, 0, 0}},
      {"just after a jump", &step, 1.001f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto v = engine::SampleTrack(*c.track, c.time);
    // Only the first three of the four values are compared.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.want[i], 1e-5f) << c.what << ", value " << i;
  }
}

json FadeScene(json tracks, json extraObjects = json::array()) {
  std::vector<json> objects = {
      Obj("fade",
          json::array({{{"type", "Image"}, {"color", {0, 0, 0, 0}}},
                       {{"type", "Animator"},
                        {"clips", json::array({{{"name", "FadeOut"},
                                                {"trigger", "FadeOut"},
                                                {"length", 1.0},
                                                {"tracks", tracks}}})}}}),
          {{"children", json::array({Obj("door", json::array(), {{"position", {5, 0, 0}}})})}})};
  // Extra objects go after the fade object, which stays at index 0 for tests that edit the scene's
  // JSON.
  for (const json& o : extraObjects) objects.push_back(o);
  return Scene("fading", objects);
}

TEST(ClipTracks, AFadeTrackDarkensTheImageOverTheClipAndHoldsAtTheEnd) {
  Stage s({FadeScene(json::array({{{"property", "alpha"}, {"keys", {{0, 0}, {1, 1}}}}}))});
  s.Frames(2);
  EXPECT_EQ(s.Get<Image>("fade").color().a, 0.0f) << "no trigger yet";
  s.Get<Animator>("fade").SetTrigger("FadeOut");
  std::vector<float> alpha;
  for (int i = 0; i < 4; ++i) {
    s.Frames(15);  // a quarter second each
    alpha.push_back(s.Get<Image>("fade").color().a);
  }
  // The tolerance of 0.02 is just over one frame's change of 1/60, so it does not matter whether
  // the clip advances in the frame after the trigger or one later.
  EXPECT_NEAR(alpha[0], 0.25f, 0.02f);
  EXPECT_NEAR(alpha[1], 0.5f, 0.02f);
  EXPECT_NEAR(alpha[3], 1.0f, 1e-6f);
  s.Frames(30);
  EXPECT_EQ(s.Get<Image>("fade").color().a, 1.0f) << "held after the clip ends";
  EXPECT_EQ(s.Count("image-color"), 0) << "a track's writes are not game effects in the trace";
}

TEST(ClipTracks, APoseTrackMovesANamedChildAndPhysicsFollowsIt) {
  // The rotation and scale tracks have a single key, whose value is held at all times, while the
  // position moves until 0.5 seconds.
  json tracks = json::array(
      {{{"path", "door"}, {"property", "position"}, {"keys", {{0, 5, 0, 0}, {0.5, 0, 0, 3}}}},
       {{"path", "door"}, {"property", "rotation"}, {"keys", {{0.5, 0, 90, 0}}}},
       {{"path", "door"}, {"property", "scale"}, {"keys", {{0.5, 2, 2, 2}}}}});
  json scene = FadeScene(tracks);
  // The collider is added to the JSON before the stage is built from it.
  scene["objects"][0]["children"][0]["components"] = json::array({{{"type", "BoxCollider"}}});
  Stage s({scene});
  s.Get<Animator>("fade").SetTrigger("FadeOut");
  // Forty frames are 0.67 seconds, past the last key but still within the clip.
  s.Frames(40);
  SceneObject door = s.Object("door");
  EXPECT_NEAR(glm::distance(door.Position(), Vec3(0, 0, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(EulerAngles(door.Rotation()).y, 90.0f, 1e-3f);
  EXPECT_NEAR(door.LocalScale().x, 2.0f, 1e-6f);
  RaycastHit hit;
  // The door began at x = 5, where this ray along z would miss it, so a hit shows that the
  // collider moved. A unit box scaled to 2 has its near face at 3 - 1 = 2, and the quarter turn
  // does not change that.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -5), kForward, 20, &hit)) << "the collider moved with it";
  EXPECT_EQ(hit.object.Name(), "door");
  EXPECT_NEAR(hit.point.z, 2.0f, 1e-3f) << "scaled to 2 around z = 3";
}

TEST(ClipTracks, AMissingTargetIsReportedOnceAndTheOtherTracksStillPlay) {
  json tracks =
      json::array({{{"path", "nobody"}, {"property", "position"}, {"keys", {{0, 1, 1, 1}}}},
                   {{"property", "color"}, {"keys", {{0, 1, 0, 0, 1}}}}});
  Stage s({FadeScene(tracks)});
  s.Get<Animator>("fade").SetTrigger("FadeOut");
  s.Frames(10);
  // Ten frames were played, so a report made on each frame would give more than one.
  ASSERT_EQ(s.Count("error"), 1);
  const std::string line = s.Events("error")[0].detail;
  EXPECT_NE(line.find("object 'fade'"), std::string::npos) << line;
  EXPECT_NE(line.find("Animator"), std::string::npos) << line;
  EXPECT_NE(line.find("field 'clips'"), std::string::npos) << line;
  EXPECT_NE(line.find("'nobody'"), std::string::npos) << line;
  // The colour track's only key is held, so the image is red whatever the clip's time.
  EXPECT_EQ(s.Get<Image>("fade").color(), (Color{1, 0, 0, 1}));
}

TEST(ClipTracks, AnAutoPlayClipStartsEachTimeItsObjectComesOnAndCanLoop) {
  json ghost = Obj(
      "ghost",
      json::array({{{"type", "Animator"},
                    {"clips",
                     json::array({{{"name", "Loom"},
                                   {"autoPlay", true},
                                   {"loop", true},
                                   {"length", 1.0},
                                   {"tracks",
                                    json::array({{{"property", "position"},
                                                  {"keys", {{0, 0, 0, 0}, {1, 0, 1, 0}}}}})}}})}}}),
      {{"active", false}});
  Stage s({Scene("night", {ghost})});
  // Half a second passes while the object is off; had the clip been running, the height would now
  // be about 0.5.
  s.Frames(30);
  EXPECT_EQ(s.Object("ghost").Position().y, 0.0f) << "nothing plays while the object is off";
  s.Object("ghost").SetActive(true);
  s.Frames(30);
  EXPECT_NEAR(s.Object("ghost").Position().y, 0.5f, 0.02f);
  s.Frames(45);
  // By now 75 frames, or 1.25 seconds, have played, which wraps to 0.25 in the one-second loop.
  EXPECT_NEAR(s.Object("ghost").Position().y, 0.25f, 0.02f) << "started over after one second";
  s.Object("ghost").SetActive(false);
  s.Frames(1);
  s.Object("ghost").SetActive(true);
  s.Frames(6);
  // Six frames from the beginning give 0.1, whereas resuming at the old time would give about
  // 0.35.
  EXPECT_NEAR(s.Object("ghost").Position().y, 0.1f, 0.02f) << "from its beginning again";
  EXPECT_EQ(s.Count("animation"), 0) << "a clip of the look is not a game effect";
}

TEST(ClipTracks, BadTracksNameTheClipKeyAtLoad) {
  struct Case {
    const char* what;
    json track;
    const char* expected;
  };
  const Case cases[] = {
      {"unknown property", {{"property", "size"}, {"keys", {{0, 1}}}}, "\"property\" must be"},
      {"no keys", {{"property", "alpha"}, {"keys", json::array()}}, "needs \"keys\""},
      {"a colour key of three values",
       {{"property", "color"}, {"keys", {{0, 1, 1, 1}}}},
       "a color key is [time, 4 numbers]"},
      {"keys out of time order",
       {{"property", "alpha"}, {"keys", {{1, 0}, {0.5, 1}}}},
       "time order"},
      {"an unknown key", {{"property", "alpha"}, {"keys", {{0, 1}}}, {"ease", "in"}}, "\"ease\""},
  };
  for (const Case& c : cases) {
    try {
      // The engine is built directly so that the load error can be caught here. Building and
      // loading both sit inside the try, so the error may come from either step.
      engine::Engine e(engine::MakeBuild({FadeScene(json::array({c.track}))}));
      e.LoadSceneNow(0);
      // Reached only when no error was thrown, meaning the bad track was accepted.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const engine::LoadError& err) {
      EXPECT_NE(err.message.find(c.expected), std::string::npos) << c.what << ": " << err.message;
      // Besides the specific reason, each message has to name the object, component and field, so
      // that an author can find the faulty entry.
      EXPECT_NE(err.message.find("object 'fade', Animator, field 'clips'"), std::string::npos)
          << err.message;
    }
  }
}

}  // namespace
}  // namespace fp::test
