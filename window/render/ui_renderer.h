#pragma once
// Draws Dear ImGui's draw lists with the renderer's own GL code (GLES 3.0 subset), so
// the interface needs no second GL loader and looks the same in the window and in the
// browser. The font atlas is uploaded once, at construction.
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "window/render/gl.h"

namespace fp::render {

class UiRenderer {
 public:
  /// Texture ids an interface pass gives plain rectangles (PushTextureID): drawn
  /// untextured, and without blending when opaque. A software rasteriser pays for a
  /// texture read and a blend on every pixel of a full-screen fade or slide.
  static inline const ImTextureID kSolid = reinterpret_cast<ImTextureID>(~std::uintptr_t(0));
  static inline const ImTextureID kOpaque = reinterpret_cast<ImTextureID>(~std::uintptr_t(1));

  /// Builds the current ImGui context's font atlas into a texture.
  explicit UiRenderer(GlFlavor flavor);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(const ImDrawData* data, int width, int height);

 private:
  /// How a triangle of the font atlas's draws can be drawn: reading the atlas, or
  /// plain (only the atlas's white texel), with or without blending.
  enum class Fill { Textured, Solid, Opaque };
  /// Sets `area` (in pixels) for a plain triangle.
  Fill Classify(const ImDrawVert* vertices, const ImDrawIdx* triangle, float& area) const;
  struct Run {
    Fill fill;
    unsigned start, end;  ///< indices of the draw command
    float area;
  };
  std::vector<Run> runs_;

  ImVec2 white_;  ///< where the atlas is white
  GLuint program_ = 0, solid_ = 0, font_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
};

}  // namespace fp::render
