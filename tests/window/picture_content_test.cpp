// The picture shows what the scene holds.
#include <gtest/gtest.h>

#include "camera_fx/glitch_effect.h"
#include "tests/support/harness.h"
#include "tests/window/offscreen_stage.h"

namespace fp::test {
namespace {

using json = nlohmann::json;
constexpr int kW = OffscreenPainter::kWidth, kH = OffscreenPainter::kHeight;

// The camera gets a position and no rotation; the tests rely on it looking along +z, so an object
// at z 3 is ahead of it and one at z -3 behind.
json CameraAt(json position) {
  return Obj("eye", json::array({{{"type", "Camera"}, {"main", true}}}), {{"position", position}});
}

// True for a nearly neutral colour that is not dark: red and green less than 12 apart, green and
// blue less than 16, red above 40. So 0x808890 passes with gaps of 8 and 8, 0x6080c0 fails with a
// gap of 32, and black fails for being too dark.
bool Greyish(std::uint32_t rgb) {
  const int r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
  return std::abs(r - g) < 12 && std::abs(g - b) < 16 && r > 40;
}

TEST(ScenePicture, BoxInFrontOfTheCameraCoversTheCentreAndNotTheCorners) {
  // The box has a collider and no MeshRenderer, yet it is expected in the picture, in grey.
  Stage s({Scene("a", {CameraAt({0, 0, 0}), Obj("box", json::array({{{"type", "BoxCollider"}}}),
                                                {{"position", {0, 0, 3}}})})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  EXPECT_TRUE(Greyish(pic.At(kW / 2, kH / 2))) << std::hex << pic.At(kW / 2, kH / 2);
  // The sky shows around it.
  EXPECT_FALSE(Greyish(pic.At(2, 2))) << std::hex << pic.At(2, 2);
}

// The channels are unpacked from 0xRRGGBB; the shift binds tighter than the mask, so 0x28c828
// gives red 40, green 200 and blue 40.
int Red(std::uint32_t rgb) { return rgb >> 16 & 255; }
int Green(std::uint32_t rgb) { return rgb >> 8 & 255; }
int Blue(std::uint32_t rgb) { return rgb & 255; }

TEST(ScenePicture, RedBoxInFrontOfTheCameraColoursTheCentre) {
  Stage s({Scene(
      "a", {CameraAt({0, 0, 0}),
            Obj("box",
                json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"color", {1, 0, 0, 1}}}}),
                {{"position", {0, 0, 3}}})})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  const std::uint32_t centre = pic.At(kW / 2, kH / 2);
  // The bounds are loose because lighting may darken the pure red of the material, but green and
  // blue must stay low.
  EXPECT_GT(Red(centre), 120) << std::hex << centre;
  EXPECT_LT(Green(centre), 40) << std::hex << centre;
  EXPECT_LT(Blue(centre), 60) << std::hex << centre;
  EXPECT_GT(Blue(pic.At(2, 2)), Red(pic.At(2, 2))) << "the sky around it";
}

// The interface is laid out in units of which four make a pixel here, so the label of 160 by 90
// units takes 40 by 22.5 pixels, about the eighth of the picture counted below.
TEST(ScenePicture, LabelAnchoredTopLeftColoursThatCorner) {
  auto label = [](const char* anchor) {
    return Obj("label", json::array({{{"type", "TextLabel"}, {"text", "###"}},
                                     {{"type", "ScreenRect"},
                                      {"anchor", anchor},
                                      {"offset", {0, 0}},
                                      {"size", {160, 90}},
                                      {"fontSize", 90},
                                      {"color", {1, 0, 0, 1}}}}));
  };
  // Counts clearly red pixels in a block of 40 by 22 whose top-left corner is x0, y0. Blended
  // glyph edges may fall short of the bounds, so the caller asks for more than 10 pixels rather
  // than an exact number.
  auto redIn = [](const render::Picture& pic, int x0, int y0) {
    int red = 0;
    for (int y = y0; y < y0 + kH / 8; ++y)
      for (int x = x0; x < x0 + kW / 8; ++x)
        if (Red(pic.At(x, y)) > 150 && Green(pic.At(x, y)) < 100) ++red;
    return red;
  };
  Stage s({Scene("a", {label("TopLeft")})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  EXPECT_GT(redIn(pic, 0, 0), 10) << "text in the top-left corner";
  // The opposite corner must hold no red at all, or a label drawn in the wrong place or over the
  // whole screen would pass.
  EXPECT_EQ(redIn(pic, kW - kW / 8, kH - kH / 8), 0) << "none in the bottom-right one";
}

// The image is black with alpha 0 and stretched over the screen, so it is invisible until the
// track raises its alpha from 0 to 1 over one second.
TEST(ScenePicture, ImageFadedByAnAnimationTrackShowsTheFade) {
  Stage s({Scene(
      "a",
      {Obj("fade",
           json::array(
               {{{"type", "Image"}, {"color", {0, 0, 0, 0}}},
                {{"type", "ScreenRect"}, {"anchor", "Stretch"}},
                {{"type", "Animator"},
                 {"clips",
                  json::array({{{"name", "FadeOut"},
                                {"trigger", "FadeOut"},
                                {"length", 1.0},
                                {"tracks", json::array({{{"property", "alpha"},
                                                         {"keys", {{0, 0}, {1, 1}}}}})}}})}}}))})});
  // Every call paints the stage anew and adds the three channels of the centre pixel, giving 0 to
  // 765.
  auto brightness = [&] {
    const std::uint32_t c = OffscreenPainter::Shared().Paint(s.engine()).At(kW / 2, kH / 2);
    return Red(c) + Green(c) + Blue(c);
  };
  s.Frames(1);
  const int clear = brightness();
  s.Get<Animator>("fade").SetTrigger("FadeOut");
  // Thirty frames bring the clip to about its middle; the forty after them carry it past its end,
  // so the last reading also shows that the final alpha holds.
  s.Frames(30);
  const int half = brightness();
  s.Frames(40);
  const int black = brightness();
  // Both sides of the half-way reading are bounded: a fade that never started fails here and one
  // that jumped straight to black fails on the next line. With a clear sum of 400, the half-way
  // sum must be below 300.
  EXPECT_LT(half, clear * 3 / 4) << "half way the sky is darkened";
  EXPECT_GT(half, black + 20) << "but not yet black";
  EXPECT_LT(black, 10) << "the faded screen is black";
}

TEST(ScenePicture, InterfacePicturesAreShapesAndButtonsShowWhetherTheyRespond) {
  // The components arrive by value, so adding the rectangle changes only this element's copy. Each
  // element fills a square of 80 pixels in its own corner.
  auto element = [](const char* id, const char* anchor, json components) {
    components.push_back(
        {{"type", "ScreenRect"}, {"anchor", anchor}, {"offset", {0, 0}}, {"size", {320, 320}}});
    return Obj(id, components);
  };
  const json red = {1, 0, 0, 1}, green = {0, 0.8, 0, 1};
  Stage s({Scene(
      "a",
      {element("lock", "TopLeft", {{{"type", "Image"}, {"sprite", "lock"}, {"color", red}}}),
       element("unknown", "TopRight", {{{"type", "Image"}, {"sprite", "nosuch"}, {"color", red}}}),
       element("open", "BottomLeft", {{{"type", "Image"}, {"color", green}}, {{"type", "Button"}}}),
       element("locked", "BottomRight",
               {{{"type", "Image"}, {"color", green}},
                {{"type", "Button"}, {"interactable", false}}})})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  const int u = 8;  // 320 units are 80 pixels here; pictures are drawn on a 10 x 10 grid
  // This is pixel (24, 72), low in the padlock's square; the next check takes (4, 4), in the empty
  // corner of the same square, so a plain filled rectangle would fail there.
  EXPECT_GT(Red(pic.At(3 * u, 9 * u)), 150) << "the padlock's body";
  EXPECT_LT(Red(pic.At(u / 2, u / 2)), 150) << "the sky beside its shackle";
  EXPECT_GT(Red(pic.At(kW - u / 2, u / 2)), 150) << "no such picture: the whole rectangle";
  // The two buttons have the same green image and differ only in interactable, so the grey of the
  // second can come from nothing else.
  const std::uint32_t open = pic.At(2 * u, kH - 2 * u), locked = pic.At(kW - 2 * u, kH - 2 * u);
  EXPECT_GT(Green(open), Red(open) + 60) << std::hex << open << " wears its image's green";
  EXPECT_TRUE(Greyish(locked)) << std::hex << locked << " a button that does not respond is grey";
}

// Each rectangle spans the full width and is 50 pixels high, so rows 25 and kH - 25 run through
// the middle of the two strips. Without fitBacking the red would reach column 4, and the empty
// text would still leave a red band.
TEST(ScenePicture, AFittedBackingHugsItsTextAndAnEmptyOneIsNotDrawn) {
  auto strip = [](const char* id, const char* anchor, const char* text) {
    return Obj(id, json::array({{{"type", "ScreenRect"},
                                 {"anchor", anchor},
                                 {"offset", {0, 0}},
                                 {"size", {1280, 200}},
                                 {"fontSize", 40},
                                 {"fitBacking", true}},
                                {{"type", "Image"}, {"color", {1, 0, 0, 1}}},
                                {{"type", "TextLabel"}, {"text", text}}}));
  };
  Stage s({Scene("a", {strip("hint", "Top", "ok"), strip("quiet", "Bottom", "")})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  // Nine pixels left of the centre is just past the two short letters, so the red found here is
  // the backing and not the text.
  EXPECT_GT(Red(pic.At(kW / 2 - 9, 25)), 150) << "beside the text, inside its strip";
  EXPECT_LT(Red(pic.At(4, 25)), 150) << "the rest of the rectangle shows the sky";
  EXPECT_LT(Red(pic.At(kW / 2, kH - 25)), 150) << "no strip without a text";
}

// Either box would turn the centre grey if it were drawn, so a single pixel checks both.
TEST(ScenePicture, BoxBehindTheCameraAndTriggerVolumesAreNotDrawn) {
  Stage s({Scene(
      "a", {CameraAt({0, 0, 0}),
            Obj("behind", json::array({{{"type", "BoxCollider"}}}), {{"position", {0, 0, -3}}}),
            Obj("volume", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}}),
                {{"position", {0, 0, 3}}})})});
  s.Frames(1);
  render::Picture pic = OffscreenPainter::Shared().Paint(s.engine());
  EXPECT_FALSE(Greyish(pic.At(kW / 2, kH / 2))) << std::hex << pic.At(kW / 2, kH / 2);
}

// No frame runs between the two paints, so the engine's state is the same and any differing byte
// comes from the drawing itself. Golden pictures depend on this; the scene has both a box and a
// text so that the scene and the interface are covered.
TEST(ScenePicture, SameSceneGivesTheSameBytes) {
  Stage s(
      {Scene("a", {CameraAt({0, 1, -4}),
                   Obj("box", json::array({{{"type", "BoxCollider"}}}), {{"position", {0, 0, 3}}}),
                   Obj("title", json::array({{{"type", "TextLabel"}, {"text", "HELLO"}}}))})});
  s.Frames(1);
  render::Picture a = OffscreenPainter::Shared().Paint(s.engine());
  render::Picture b = OffscreenPainter::Shared().Paint(s.engine());
  EXPECT_EQ(a.rgba, b.rgba);
}

// Three stages show the same box: one with the effect at intensity 0, one at intensity 1 and one
// without the effect. The painter makes the given engine current at each call, so they can be
// alive together.
TEST(ScenePicture, GlitchEffectDisturbsThePictureOnlyWhileItRuns) {
  auto scene = [](float intensity) {
    return Scene(
        "a",
        {Obj("eye",
             json::array(
                 {{{"type", "Camera"}, {"main", true}},
                  {{"type", "GlitchEffect"}, {"shader", "glitch"}, {"intensity", intensity}}})),
         Obj("box", json::array({{{"type", "BoxCollider"}}}), {{"position", {0.3, 0, 3}}})});
  };
  Stage calm({scene(0)});
  calm.Frames(1);
  Stage wild({scene(1)});
  wild.Frames(1);
  // The effect's own draws decide its values; force a visible state through its material.
  render::Picture steady = OffscreenPainter::Shared().Paint(calm.engine());
  auto& effect = wild.Get<camera_fx::GlitchEffect>("eye");
  // These values are set after the stage's last frame and painted at once, so no later frame can
  // replace them.
  effect.material().SetFloat("displace", 0.5f);
  effect.material().SetFloat("scale", 0.8f);
  render::Picture glitched = OffscreenPainter::Shared().Paint(wild.engine());
  EXPECT_NE(steady.rgba, glitched.rgba);
  // At intensity 0 with undisturbed values the pass is invisible.
  Stage plain({Scene("a", {CameraAt({0, 0, 0}), Obj("box", json::array({{{"type", "BoxCollider"}}}),
                                                    {{"position", {0.3, 0, 3}}})})});
  plain.Frames(1);
  // The comparison allows 2 per channel for rounding in the extra pass, but not one pixel may go
  // beyond that.
  render::Difference d =
      render::Compare(OffscreenPainter::Shared().Paint(plain.engine()), steady, 2);
  EXPECT_EQ(d.pixelsOff, 0) << "worst " << d.worst;
}

}  // namespace
}  // namespace fp::test
