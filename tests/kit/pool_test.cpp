// The kit's pool: sounds played at a position through pooled audio objects, impact
// decals that fade and go back to rest, arrows that stick in what they hit.
#include "kit/pool.h"

#include <gtest/gtest.h>

#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// `soundSeconds` is how long a speaker stays out before it goes back to rest, kept short so the
// test can wait for it.
json PoolObj(json children) {
  return Obj("pool", json::array({{{"type", "ObjectPool"}, {"soundSeconds", 1.0}}}),
             {{"tag", "KitPool"}, {"children", std::move(children)}});
}

// Inactive, which is how an object rests in the pool.
json Speaker() {
  return Obj("speaker", json::array({{{"type", "AudioSource"}}}), {{"active", false}});
}

// After the clip and the point come volume 0.75, spatial blend 1, pitch 1 and the distances 1 to
// 500, as the sound event below spells them out.
void PlayStep() { kit::PlayClipAtPosition({"step"}, {1, 2, 3}, 0.75f, 1, 1, 1, 500); }

TEST(PlayClipAtPosition, PlaysThroughPooledAudioObjectsThatRestAgainAfterward) {
  Stage s({Scene("level", {PoolObj(json::array({Speaker()}))})});
  s.Frames(1);
  PlayStep();
  PlayStep();  // the only resting object is out: the pool makes one more
  auto sounds = s.Events("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].object, "speaker");
  // A copy takes the original's name with a number added.
  EXPECT_EQ(sounds[1].object, "speaker#1");
  for (const auto& e : sounds)
    EXPECT_NE(e.detail.find("plays step at (1.00, 2.00, 3.00) volume 0.75, spatial blend 1, pitch "
                            "1, distance 1 to 500"),
              std::string::npos)
        << e.detail;
  EXPECT_TRUE(s.Active("speaker"));
  EXPECT_EQ(s.Object("speaker#1").Parent(), s.Object("pool"));

  // Just past soundSeconds = 1, so both speakers are back at rest.
  s.Seconds(1.05);
  EXPECT_FALSE(s.Active("speaker"));
  EXPECT_FALSE(s.Active("speaker#1"));
  PlayStep();
  EXPECT_EQ(s.Events("sound").back().object, "speaker") << "a resting object is used again";
  // The third sound made no new object, so the one spawn is the copy made for the second.
  EXPECT_EQ(s.Count("spawn"), 1);
}

TEST(PlayClipAtPosition, WithoutAPoolPlaysAtThePointAndAPoolWithoutSpeakersIsAFault) {
  {
    // Without a pool in the level the sound is still played, at the same point and volume.
    Stage s({Scene("level", {Obj("floor")})});
    PlayStep();
    ASSERT_EQ(s.Count("sound"), 1);
    EXPECT_NE(s.Events("sound")[0].detail.find("step at (1.00, 2.00, 3.00) volume 0.75"),
              std::string::npos);
  }
  {
    Stage s({Scene("level", {PoolObj(json::array())})});
    // A pool that has no speaker to lend or copy throws before any sound is heard.
    EXPECT_THROW(PlayStep(), MissingReference);
    EXPECT_EQ(s.Count("sound"), 0);
  }
}

TEST(ImpactDecal, FadesOverItsLifetimeThenRestsInThePool) {
  // The decal names itself as the object to put back, and it starts out active under a crate, so
  // its lifetime runs from the start.
  json mark =
      Obj("mark",
          json::array({{{"type", "Image"}},
                       {{"type", "ImpactDecal"}, {"pooledParent", "mark"}, {"lifetime", 1.0}}}));
  Stage s({Scene("level", {PoolObj(json::array()),
                           Obj("crate", json::array(), {{"children", json::array({mark})}})})});
  s.Seconds(0.5);
  // Half of a 1 s lifetime leaves half the alpha. The tolerance of 0.02 is a little more than one
  // frame, 1/60 = 0.017.
  EXPECT_NEAR(s.Get<Image>("mark").color().a, 0.5f, 0.02f);
  EXPECT_TRUE(s.Active("mark"));
  s.Seconds(0.55);
  EXPECT_FALSE(s.Active("mark"));
  // It goes to the pool although it started under the crate, so the pool does not need to have
  // lent it.
  EXPECT_EQ(s.Object("mark").Parent(), s.Object("pool"));
  EXPECT_NEAR(s.Get<Image>("mark").color().a, 0.0f, 1e-6f);
}

TEST(Arrow, SticksInATargetKeepingWhereItIs) {
  Stage s({Scene(
      "level",
      {Obj("crate", json::array(), {{"position", {4, 0, 0}}}),
       Obj("arrow",
           json::array({{{"type", "RigidBody"}}, {{"type", "BoxCollider"}}, {{"type", "Arrow"}}}),
           {{"position", {3, 1, 0}}})})});
  s.Frames(1);
  // The crate has no collider here, so the arrow can only be stuck by this message and not by a
  // hit.
  s.Object("arrow").SendMessage("StickInto", Arg::Object(s.Object("crate")));
  EXPECT_TRUE(s.Get<RigidBody>("arrow").isKinematic());
  EXPECT_TRUE(s.Get<BoxCollider>("arrow").isTrigger());
  EXPECT_EQ(s.Object("arrow").Parent(), s.Object("crate"));
  // The world position must survive the new parent: under a crate at (4, 0, 0) the arrow's local
  // position becomes (-1, 1, 0).
  EXPECT_NEAR(glm::length(s.Object("arrow").Position() - Vec3(3, 1, 0)), 0.0f, 1e-5f);
}

TEST(Arrow, InFlightSticksInWhatItHitsUnlessItFallsFree) {
  for (bool falling : {false, true}) {
    SCOPED_TRACE(falling ? "falling free" : "in flight");
    // Pointing down, dropped onto a crate standing on the floor.
    json arrow = Obj("arrow",
                     json::array({{{"type", "RigidBody"}},
                                  {{"type", "BoxCollider"}, {"size", {0.1, 0.1, 0.8}}},
                                  {{"type", "Arrow"}, {"falling", falling}}}),
                     {{"position", {0, 4, 0}}, {"rotation", {90, 0, 0}}});
    Stage s(
        {Scene("level",
               {Obj("floor", json::array({{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}),
                    {{"position", {0, -0.5, 0}}}),
                Obj("crate", json::array({{{"type", "BoxCollider"}}}), {{"position", {0, 0.5, 0}}}),
                arrow})});
    s.Seconds(2);
    // Sticking makes the body kinematic and its collider a trigger, so it neither falls nor pushes
    // anything. An arrow that falls free keeps both off and stays a solid body.
    EXPECT_EQ(s.Get<RigidBody>("arrow").isKinematic(), !falling);
    EXPECT_EQ(s.Get<BoxCollider>("arrow").isTrigger(), !falling);
    // An empty SceneObject stands for no parent.
    EXPECT_EQ(s.Object("arrow").Parent(), falling ? SceneObject() : s.Object("crate"));
    if (!falling) {
      // The crate's top is at y = 1 and the arrow is 0.8 long, so with its tip there the centre is
      // at 1 + 0.4 = 1.4.
      EXPECT_NEAR(s.Object("arrow").Position().y, 1.4f, 0.05f) << "its tip on the crate";
    }
  }
}

}  // namespace
}  // namespace fp::test
