#pragma once
// Pictures of the screen for tests and `fpmission shot`: read back, saved as PNG,
// compared with a golden picture.
#include <cstdint>
#include <string>
#include <vector>

namespace fp::render {

/// RGBA bytes, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  /// The pixel at (x, y), top-left origin, as 0xRRGGBB.
  std::uint32_t At(int x, int y) const;
};

/// Reads the bound framebuffer (call before the swap: GL keeps no promise after it).
Picture ReadScreen(int width, int height);
/// Writes `picture` as PNG; returns false when the file cannot be written.
bool SavePng(const Picture& picture, const std::string& path);
/// Reads a PNG; throws std::runtime_error naming the file when it cannot.
Picture LoadPng(const std::string& path);

struct Difference {
  bool sameSize = true;
  long pixelsOff = 0;  ///< pixels where a channel differs by more than the tolerance
  int worst = 0;       ///< largest channel difference, 0..255
};
/// Compares two pictures channel by channel; `tolerance` is the channel difference
/// (0..255) still counted as equal.
Difference Compare(const Picture& a, const Picture& b, int tolerance);

}  // namespace fp::render
