#pragma once
// The window proof's "11 lit boxes" frame, drawn as the proof drew it: a ground block
// and ten unit boxes, each its own draw, lit per pixel by a sun and one lamp. The
// frame-time goal of the renderer was set on the machine of the proof, where this
// frame took 1.4 - 1.8 ms (median) and 2.0 - 2.9 ms (90th percentile) on two cores;
// drawn in the same run as a level, it says how fast the machine of that run is.
#include <vector>

#include "window/render/gl.h"

namespace fp::bench {

class ReferenceLevel {
 public:
  explicit ReferenceLevel(render::GlFlavor flavor);
  ~ReferenceLevel();
  ReferenceLevel(const ReferenceLevel&) = delete;
  ReferenceLevel& operator=(const ReferenceLevel&) = delete;

  /// Clears the bound picture and draws the eleven boxes into it, `width` x `height`.
  void Draw(int width, int height) const;

 private:
  struct Box {
    float x, y, z, size, r, g, b;
  };
  /// The ground block and the ten boxes, where the proof placed them.
  static std::vector<Box> Boxes();

  std::vector<Box> boxes_;
  GLuint program_ = 0, vao_ = 0, cube_ = 0;
  GLint viewProjection_ = -1, box_ = -1, color_ = -1;
};

}  // namespace fp::bench
