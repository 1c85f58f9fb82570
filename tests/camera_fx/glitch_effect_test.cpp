// The glitch effects' shader inputs: which properties each frame writes, in which
// order, and which draws of the shared generator they take. Expectations come from the
// same seeded draws the effect sees.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Steps a camera with one glitch effect for a set number of frames and checks the shader values it
// wrote against draws predicted from the same seed. A case builds the stage, seeds the generator,
// plays the frames, then flattens the trace into a list of writes that the fixture's helpers
// narrow by frame or by property. The generator is shared by the whole program, so seeding has to
// come after the stage is built and directly before the frames; one extra draw in between would
// shift every expected value.
constexpr float kFrame = 0.03f;  // seconds per frame in these cases

struct Write {
  long frame;
  std::string property;
  float value;
};

class Glitch : public testing::Test {
 protected:
  /// A camera carrying one effect; every property write is traced, changed or not.
  static std::unique_ptr<Stage> CameraWith(const std::string& effect, float intensity) {
    // The effect is the second component, after the camera, so a test reaches it as
    // Components()[1].
    auto s = std::make_unique<Stage>(std::initializer_list<json>{
        Scene("fx", {Obj("eye", json::array({{{"type", "Camera"}},
                                             {{"type", effect},
                                              {"shader", "glitch"},
                                              {"displacementMap", "noise"},
                                              {"intensity", intensity}}}))})});
    s->engine().trace().SetTraceAll(true);
    return s;
  }

  /// The first `n` draws of the shared generator from `seed`, which is then re-seeded
  /// so the effect sees the same draws.
  static std::vector<float> Draws(std::uint64_t seed, int n) {
    Random::Seed(seed);
    std::vector<float> d(n);
    for (float& v : d) v = Random::Value();
    Random::Seed(seed);
    return d;
  }

  static std::vector<Write> Writes(Stage& s) {
    std::vector<Write> out;
    // Events are read in trace order, and that order is what the name lists check. Inside a single
    // event the JSON object yields its keys alphabetically, not in the order they were set.
    for (const auto& e : s.Events("material-float"))
      for (const auto& [property, value] : e.value.items())
        out.push_back({e.frame, property, value.get<float>()});
    return out;
  }
  // Keeps the order of the writes, so Names(On(all, f)) is the exact write sequence of frame f.
  static std::vector<Write> On(const std::vector<Write>& all, long frame) {
    std::vector<Write> out;
    for (const Write& w : all)
      if (w.frame == frame) out.push_back(w);
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Write>& writes) {
    std::vector<std::string> out;
    for (const Write& w : writes) out.push_back(w.property);
    return out;
  }
  // Gives -1 when the property was never written, which cannot be mistaken for a frame because the
  // cases count frames from 1.
  static long FirstFrameOf(const std::vector<Write>& all, const std::string& property) {
    for (const Write& w : all)
      if (w.property == property) return w.frame;
    return -1;
  }
  static int CountOf(const std::vector<Write>& all, const std::string& property) {
    int n = 0;
    for (const Write& w : all) n += w.property == property;
    return n;
  }
};

TEST_F(Glitch, AtIntensityZeroOnlyTheSteadyInputsAreWrittenAndOneDrawIsTakenPerFrame) {
  for (const char* effect : {"GlitchEffect", "GlitchEffect_Cam"}) {
    SCOPED_TRACE(effect);
    auto s = CameraWith(effect, 0.0f);
    // One draw for each of the 100 frames plus d[100], the value the generator must yield next if
    // the effect took exactly one per frame.
    std::vector<float> d = Draws(7, 101);
    s->Frames(100, kFrame);
    std::vector<Write> all = Writes(*s);
    for (long f = 1; f <= 100; ++f) {
      std::vector<Write> w = On(all, f);
      // Comparing the whole list rules out extra writes as well as a wrong order, and stopping
      // here on a mismatch keeps w[0] and w[1] within bounds.
      ASSERT_EQ(Names(w), (std::vector<std::string>{"_Intensity", "displace"})) << "frame " << f;
      EXPECT_EQ(w[0].value, 0.0f);
      EXPECT_EQ(w[1].value, 0.0f);
    }
    EXPECT_EQ(s->Count("material-texture"), 100) << "the displacement map goes in every frame";
    EXPECT_EQ(Random::Value(), d[100]) << "only the displacement draw, once per frame";

    Component& fx = *s->Object("eye").Components()[1];
    // The hook is called by hand with made-up images, and the target then holds the name of the
    // last shader it was drawn with.
    RenderImage src{1280, 720, ""}, dst;
    fx.OnPostProcess(src, dst);
    EXPECT_EQ(dst.lastPass, "glitch") << "the picture goes through the effect's shader";
  }
}

TEST_F(Glitch, FirstFlipsComeOnTheSecondFrameAndTheFirstFlickerOnTheSeventeenth) {
  auto s = CameraWith("GlitchEffect", 1.0f);
  // Seed chosen so frame 1 displaces and frame 2 flips up but not down.
  std::vector<float> d = Draws(494, 12);
  // Frame 1 takes d[0] as the displacement chance, d[1] as its size and d[2] for the scale. Frame
  // 2 takes d[3] as the flip-up chance, d[4] as its size and d[5] for its next due time, then d[6]
  // and d[7] as flip-down's chance and due time, and d[8] as the displacement chance.
  ASSERT_LT(d[0], 0.05f);
  ASSERT_LT(d[3], 0.1f);
  ASSERT_GE(d[6], 0.1f);
  ASSERT_GE(d[8], 0.05f);
  s->Frames(20, kFrame);
  std::vector<Write> all = Writes(*s);

  std::vector<Write> f1 = On(all, 1);
  ASSERT_EQ(Names(f1), (std::vector<std::string>{"_Intensity", "displace", "scale"}));
  EXPECT_FLOAT_EQ(f1[1].value, d[1]);
  EXPECT_FLOAT_EQ(f1[2].value, 1.0f - d[2]);

  std::vector<Write> f2 = On(all, 2);
  ASSERT_EQ(Names(f2),
            (std::vector<std::string>{"_Intensity", "flip_up", "flip_down", "displace"}));
  EXPECT_FLOAT_EQ(f2[1].value, d[4]) << "the flip-up size is the draw after its chance";
  EXPECT_EQ(f2[2].value, 1.0f) << "flip-down's chance failed: the picture is put back";
  EXPECT_EQ(f2[3].value, 0.0f);

  // The fresh due times are draws 5 and 7, divided by 10.
  ASSERT_LT(d[5] / 10, kFrame);
  // After the reset in frame 2 a timer reads 0.03 in frame 3 and 0.06 in frame 4. A due time under
  // 0.03 therefore comes up in frame 3, and one between 0.03 and 0.06 in frame 4. The counts hold
  // whether the new chance succeeds or fails, since both outcomes write the property.
  ASSERT_GT(d[7] / 10, kFrame);
  ASSERT_LT(d[7] / 10, 2 * kFrame);
  EXPECT_EQ(CountOf(On(all, 3), "flip_up"), 1);
  EXPECT_EQ(CountOf(On(all, 3), "flip_down"), 0);
  EXPECT_EQ(CountOf(On(all, 4), "flip_down"), 1);

  // Sixteen frames make 0.48 seconds and seventeen make 0.51, the first total above 0.5.
  EXPECT_EQ(FirstFrameOf(all, "filterRadius"), 17) << "the flicker timer must exceed 0.5";
}

TEST_F(Glitch, ReducedEffectFlickersAlikeButNeverDrawsOrWritesFlips) {
  auto s = CameraWith("GlitchEffect_Cam", 1.0f);
  // Seed chosen so only frame 2 displaces: its draws follow frame 1's with none between.
  std::vector<float> d = Draws(5, 4);
  // Frame 1 uses only d[0], because a failed chance takes no size or scale. Frame 2 then starts at
  // d[1]; a flip draw in either frame would push the size and scale off d[2] and d[3].
  ASSERT_GE(d[0], 0.05f);
  ASSERT_LT(d[1], 0.05f);
  s->Frames(400, kFrame);
  std::vector<Write> all = Writes(*s);
  std::vector<Write> f2 = On(all, 2);
  ASSERT_EQ(Names(f2), (std::vector<std::string>{"_Intensity", "displace", "scale"}));
  EXPECT_FLOAT_EQ(f2[1].value, d[2]);
  EXPECT_FLOAT_EQ(f2[2].value, 1.0f - d[3]);
  EXPECT_EQ(CountOf(all, "flip_up") + CountOf(all, "flip_down"), 0);
  EXPECT_EQ(FirstFrameOf(all, "filterRadius"), 17);
}

TEST_F(Glitch, WhilePausedTheTimersStandButTheDisplacementIsStillDrawn) {
  for (const char* effect : {"GlitchEffect", "GlitchEffect_Cam"}) {
    SCOPED_TRACE(effect);
    auto s = CameraWith(effect, 1.0f);
    Random::Seed(11);
    s->Frames(40, kFrame);
    Time::SetScale(0);
    s->Frames(300, kFrame);
    std::vector<Write> paused;
    // The first 40 frames ran at normal speed, so later frame numbers are the paused ones.
    for (const Write& w : Writes(*s))
      if (w.frame > 40) paused.push_back(w);
    EXPECT_EQ(
        CountOf(paused, "filterRadius") + CountOf(paused, "flip_up") + CountOf(paused, "flip_down"),
        0);
    EXPECT_EQ(CountOf(paused, "displace"), 300);
    int displaced = 0;
    for (const Write& w : paused) displaced += w.property == "displace" && w.value != 0.0f;
    // With a chance of 0.05 per frame, 300 frames give about 15 displacements, and the fixed seed
    // makes the outcome the same on each run.
    EXPECT_GT(displaced, 0);
    EXPECT_EQ(CountOf(paused, "scale"), displaced) << "scale changes only with a displacement";
  }
}

}  // namespace
}  // namespace fp::test
