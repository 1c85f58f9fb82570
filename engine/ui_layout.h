#pragma once
// Where interface elements sit on the screen. Layout is authored in units of a
// 1280 x 720 reference screen and scaled by min(width / 1280, height / 720), so an
// interface keeps its proportions on any phone or window; see ScreenRect.
#include "engine/world.h"

namespace fp::engine {

/// A rectangle in pixels, origin at the top-left corner of the screen.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;
/// The place of an element without a ScreenRect: centred on its parent rectangle.
inline constexpr float kDefaultElementWidth = 320.0f;  ///< reference units
inline constexpr float kDefaultElementHeight = 60.0f;

/// Pixels per reference unit on a screen of this size.
float LayoutScale(float screenWidth, float screenHeight);

/// The pixel rectangle of an element: its ScreenRect placed in the rectangle of its
/// nearest ancestor that has one (else the whole screen). An object without a
/// ScreenRect gets the default: centred, 320 x 60 reference units. A gone object
/// gets the whole screen.
PixelRect ResolveScreenRect(const World& world, ObjectId object, float screenWidth,
                            float screenHeight);

}  // namespace fp::engine
