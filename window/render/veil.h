#pragma once
// A veil is a plain colour laid over the whole picture with some of the picture still
// showing: a fade on its way in or out, a grey mark, the dimming behind a dialog.
// Drawn as it is, it costs a software rasteriser a blend of every pixel of the screen.
// Instead it is folded into what lies beneath: the world's shader and sky mix towards
// the veil's colour, and the interface drawn before it has its colours mixed alike.
// Blending "over" is linear, so the picture is the same but for rounding.
#include <glm/glm.hpp>

#include "engine/render_view.h"

namespace fp::render {

struct Veil {
  glm::vec3 color{0.0f};
  float amount = 0;  ///< 0: the picture as it is; 1: the colour alone

  /// This veil with `layer` (colour and opacity) laid over it.
  Veil Under(glm::vec4 layer) const;
  /// `c` seen through the veil.
  glm::vec3 On(glm::vec3 c) const { return c + (color - c) * amount; }
};

/// How the screen is dimmed behind a dialog.
inline constexpr glm::vec4 kDialogDim{0.0f, 0.0f, 0.0f, 0.35f};

/// An interface element that is a veil over a `width` x `height` picture: a plain
/// image covering all of it, neither clear nor opaque.
bool IsVeil(const engine::InterfaceElement& e, int width, int height);
/// Whether `e` is a plain image (a colour, no picture) over the whole picture.
bool CoversPicture(const engine::InterfaceElement& e, int width, int height);

/// Every veil over the world of `view`, the dimming behind an open dialog included.
Veil WorldVeil(const engine::RenderView& view);

}  // namespace fp::render
