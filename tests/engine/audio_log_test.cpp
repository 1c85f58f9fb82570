// The runtime's record of sounds, as a sound front end reads it after each frame.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Checks the engine's record of sounds by driving two sources in one small scene and comparing
// what TakeAudio returns after each round. Each take hands over the starts and ends gathered since
// the take before, so the order of plays, stops and takes decides what each block of expectations
// sees.
json Room() {
  return Scene("room", {Obj("eye", json::array({{{"type", "Camera"}}}), {{"position", {1, 2, 3}}}),
                        Obj("music",
                            json::array({{{"type", "AudioSource"},
                                          {"clip", "theme"},
                                          {"loop", true},
                                          {"playOnWake", true}}}),
                            {{"active", false}}),
                        Obj("radio", json::array({{{"type", "AudioSource"}, {"clip", "song"}}}),
                            {{"position", {0, 0, 5}}})});
}

TEST(AudioRecord, SourcesStartOverStopAndFallSilentWithTheirObject) {
  Stage s({Room()});
  s.engine().audio().Listen(true);
  AudioSource& radio = s.Get<AudioSource>("radio");

  // Setting playOnWake makes this call play the theme, so it comes before the radio's sounds in
  // f.started.
  s.Object("music").SetActive(true);
  radio.Play();
  radio.PlayOneShot({"click"}, 0.5f);
  s.Frames(1);
  engine::AudioFrame f = s.engine().TakeAudio();
  EXPECT_EQ(f.listenerPosition, Vec3(1, 2, 3)) << "the listener is on the main camera";
  ASSERT_EQ(f.started.size(), 3u);
  EXPECT_EQ(f.started[0].clip, "theme") << "played on activation, as set to";
  EXPECT_TRUE(f.started[0].loop);
  EXPECT_EQ(f.started[1].clip, "song");
  EXPECT_TRUE(f.started[1].own);
  EXPECT_EQ(f.started[2].clip, "click");
  EXPECT_FALSE(f.started[2].own);
  EXPECT_FLOAT_EQ(f.started[2].volume, 0.5f);
  const engine::SoundSourceKey radioKey = f.started[1].source;
  EXPECT_EQ(f.started[2].source, radioKey);
  EXPECT_EQ(f.sources.size(), 2u) << "both sources report where they are";

  // No frame is stepped before the next take: the calls themselves fill the record.
  radio.Play();
  f = s.engine().TakeAudio();
  ASSERT_EQ(f.ended.size(), 1u);
  EXPECT_TRUE(f.ended[0].ownOnly) << "playing again starts the own clip over; one-shots go on";

  // The ends come in call order, music then radio, and ownOnly is false for both because the whole
  // source falls silent.
  s.Object("music").SetActive(false);
  radio.Stop();
  f = s.engine().TakeAudio();
  ASSERT_EQ(f.ended.size(), 2u);
  EXPECT_FALSE(f.ended[0].ownOnly);
  EXPECT_EQ(f.ended[1].source, radioKey);
  EXPECT_FALSE(f.ended[1].ownOnly);
  EXPECT_TRUE(f.sources.empty());

  s.engine().audio().Listen(false);
  radio.Play();
  EXPECT_TRUE(s.engine().TakeAudio().started.empty()) << "nothing is kept while nobody listens";
  // The five are theme, song, click, the song played again, and the song played after listening
  // was switched off.
  EXPECT_EQ(s.Events("sound").size(), 5u) << "the trace tells every sound all the same";
}

}  // namespace
}  // namespace fp::test
