// A scripted run of a scene whose fade image is driven by an alpha track: the image
// darkens over the clip's second and stays dark, as the script's expectations see it.
#include <gtest/gtest.h>

#include "tests/apps/one_scene_run.h"

namespace fp::app::test {
namespace {

TEST(FadeTrackRun, TheImageDarkensOverTheClipInAScriptedRun) {
  const Played p = PlayOneScene(R"({"name": "fading", "objects": [
      {"id": "fade", "components": [
        {"type": "ScreenRect", "anchor": "Stretch", "offset": [0, 0], "size": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0]},
        {"type": "Animator", "clips": [{"name": "FadeOut", "autoPlay": true, "length": 1.0,
          "tracks": [{"property": "alpha", "keys": [[0, 0], [1, 1]]}]}]}]}]})",
                                R"({"steps": [
      {"at": 0.25, "expect": {"image_color": {"fade": {"at": [0, 0, 0, 0.25], "tolerance": 0.03}}}},
      {"at": 0.5, "expect": {"image_color": {"fade": {"at": [0, 0, 0, 0.5], "tolerance": 0.03}}}},
      {"at": 1.5, "expect": {"image_color": {"fade": [0, 0, 0, 1]}}},
      {"at": 2.0, "expect": {"image_color": {"fade": [0, 0, 0, 1]}}},
      {"at": 2.1, "stop": true}]})");
  EXPECT_EQ(p.status, 0) << p.err;
}

TEST(FadeTrackRun, AWrongColourIsAFailedExpectation) {
  const Played p = PlayOneScene(R"({"name": "still", "objects": [
      {"id": "fade", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]})",
                                R"({"steps": [
      {"frame": 2, "expect": {"image_color": {"fade": [0, 0, 0, 1]}}},
      {"frame": 3, "stop": true}]})");
  EXPECT_EQ(p.status, 1);
  EXPECT_NE(p.err.find("image of 'fade' coloured [0,0,0,1] (within 0.01), it is [0.000, 0.000, "
                       "0.000, 0.000]"),
            std::string::npos)
      << p.err;
}

}  // namespace
}  // namespace fp::app::test
