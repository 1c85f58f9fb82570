// Golden pictures pass on the same bytes or within the tolerance, and fail otherwise.
#include <gtest/gtest.h>

#include <filesystem>

#include "window/render/picture.h"

namespace fp::render {
namespace {

Picture Flat(int w, int h, std::uint8_t v) {
  return {w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, v)};
}

// One pixel is off by 5 and another by 100, so each tolerance decides which of the two still
// count. A difference equal to the tolerance passes: 5 forgives the first pixel and 100 forgives
// both. The worst difference stays 100 whatever is tolerated.
TEST(PictureCompare, CountsPixelsBeyondTheTolerance) {
  Picture a = Flat(4, 2, 100), b = Flat(4, 2, 100);
  b.rgba[0] = 105;        // pixel 0: red off by 5
  b.rgba[4 * 3 + 2] = 0;  // pixel 3: blue off by 100
  struct Case {
    int tolerance;
    long off;
  };
  for (Case c : {Case{0, 2}, Case{5, 1}, Case{99, 1}, Case{100, 0}}) {
    const Difference d = Compare(a, b, c.tolerance);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.pixelsOff, c.off) << "tolerance " << c.tolerance;
    EXPECT_EQ(d.worst, 100);
  }
  // Both pictures hold eight pixels of one colour and 255 forgives any difference, so only the
  // shape can tell them apart.
  EXPECT_FALSE(Compare(a, Flat(2, 4, 100), 255).sameSize);
}

TEST(PictureCompare, SavedPictureReadsBackTheSame) {
  Picture a = Flat(3, 2, 40);
  // Byte 5 is the green of pixel 1, so that pixel reads 40, 200, 40, which is 0x28c828.
  a.rgba[5] = 200;
  const std::string file =
      (std::filesystem::temp_directory_path() / "fp_picture_test.png").string();
  ASSERT_TRUE(SavePng(a, file));
  const Picture b = LoadPng(file);
  EXPECT_EQ(b.rgba, a.rgba);
  EXPECT_EQ(b.At(1, 0), 0x28c828u);
  std::filesystem::remove(file);
  EXPECT_THROW(LoadPng(file), std::runtime_error) << "a missing golden is an error, not a pass";
}

}  // namespace
}  // namespace fp::render
