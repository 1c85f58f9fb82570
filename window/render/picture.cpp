/*
 * Moves pictures between the framebuffer, PNG files and memory, and measures how far two of them
 * differ. Pixels are held as four bytes with the top row first, the layout that reading, saving,
 * loading and comparing share.
 */
#include "window/render/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "window/render/gl.h"

namespace fp::render {

// Coordinates are not checked, and alpha is left out. In a picture 10 wide, (3, 2) starts at byte
// (2 * 10 + 3) * 4 = 92.
std::uint32_t Picture::At(int x, int y) const {
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

Picture ReadScreen(int width, int height) {
  Picture pic{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  std::vector<std::uint8_t> bottomUp(pic.rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const std::size_t row = std::size_t(width) * 4;
  // GL delivers the bottom row first: with height 3, picture row 0 comes from buffer row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&pic.rgba[y * row], &bottomUp[(height - 1 - y) * row], row);
  // The picture is opaque whatever alpha the blending left behind.
  for (std::size_t i = 3; i < pic.rgba.size(); i += 4) pic.rgba[i] = 255;
  return pic;
}

bool SavePng(const Picture& picture, const std::string& path) {
  return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4) != 0;
}

Picture LoadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the size below does not depend on
  // `channels`.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data)
    throw std::runtime_error(path + ": not a readable PNG (" + stbi_failure_reason() + ")");
  Picture pic{w, h, std::vector<std::uint8_t>(data, data + std::size_t(w) * h * 4)};
  stbi_image_free(data);
  return pic;
}

Difference Compare(const Picture& a, const Picture& b, int tolerance) {
  Difference d;
  // The counts stay 0 when sizes differ, so check sameSize before them.
  if (a.width != b.width || a.height != b.height) {
    d.sameSize = false;
    return d;
  }
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    // Alpha is not compared. Differences of 1, 3 and 0 give 3, which at tolerance 2 counts the
    // pixel once.
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    d.worst = std::max(d.worst, worst);
    if (worst > tolerance) ++d.pixelsOff;
  }
  return d;
}

}  // namespace fp::render
