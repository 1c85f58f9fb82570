/*
 * Turns an element's anchor, offset and size into pixels by working from the outermost ScreenRect
 * inwards. Resolve climbs the parent links, recursing at the nearest ancestor with a ScreenRect,
 * and Place then fits each rectangle inside the one found before it. Nothing is cached, so each
 * call walks the chain again.
 */
#include "engine/ui_layout.h"

#include <algorithm>

#include "platform/ui.h"

namespace fp::engine {

namespace {

// The first ScreenRect in authored order wins; null when the object has none.
const ScreenRect* RectOf(const ObjectData& o) {
  for (const Component* c : o.components)
    if (auto* r = dynamic_cast<const ScreenRect*>(c)) return r;
  return nullptr;
}

// Fractions across and down the parent of each anchor's point; the rectangle's own
// matching point sits there (plus the offset).
Vec2 AnchorPoint(ScreenAnchor a) {
  switch (a) {
    case ScreenAnchor::TopLeft:
      return {0.0f, 0.0f};
    case ScreenAnchor::Top:
      return {0.5f, 0.0f};
    case ScreenAnchor::TopRight:
      return {1.0f, 0.0f};
    case ScreenAnchor::Left:
      return {0.0f, 0.5f};
    case ScreenAnchor::Right:
      return {1.0f, 0.5f};
    case ScreenAnchor::BottomLeft:
      return {0.0f, 1.0f};
    case ScreenAnchor::Bottom:
      return {0.5f, 1.0f};
    case ScreenAnchor::BottomRight:
      return {1.0f, 1.0f};
    default:
      // Center lands here; Stretch does not, as Place returns before asking.
      return {0.5f, 0.5f};
  }
}

PixelRect Place(const PixelRect& parent, ScreenAnchor anchor, Vec2 offset, Vec2 size, float scale) {
  if (anchor == ScreenAnchor::Stretch) {
    // offset: [left, top] insets; size: [right, bottom] insets.
    const float x = parent.x + offset.x * scale;
    const float y = parent.y + offset.y * scale;
    // Insets wider than the parent give zero, not a negative size: 200 wide with insets 150 and
    // 100 at scale 1 would be -50.
    return {x, y, std::max(0.0f, parent.w - (offset.x + size.x) * scale),
            std::max(0.0f, parent.h - (offset.y + size.y) * scale)};
  }
  const Vec2 f = AnchorPoint(anchor);
  const float w = std::max(0.0f, size.x * scale);
  const float h = std::max(0.0f, size.y * scale);
  // BottomRight in 1280 x 720 at scale 1, offset (-20, -10), size 100 x 50: x = 1280 - 20 - 100 =
  // 1160, y = 720 - 10 - 50 = 660.
  return {parent.x + f.x * parent.w + offset.x * scale - f.x * w,
          parent.y + f.y * parent.h + offset.y * scale - f.y * h, w, h};
}

PixelRect Resolve(const World& world, const ObjectData& o, const PixelRect& screen, float scale) {
  PixelRect parent = screen;
  // Ancestors without a ScreenRect are passed over, so their default box never frames a child. The
  // climb ends only if the parent links form no loop, which World::SetParent ensures by refusing
  // one.
  for (const ObjectData* p = world.Get(o.parent); p; p = world.Get(p->parent))
    if (RectOf(*p)) {
      parent = Resolve(world, *p, screen, scale);
      break;
    }
  if (const ScreenRect* r = RectOf(o)) return Place(parent, r->anchor, r->offset, r->size, scale);
  return Place(parent, ScreenAnchor::Center, {0.0f, 0.0f},
               {kDefaultElementWidth, kDefaultElementHeight}, scale);
}

}  // namespace

float LayoutScale(float screenWidth, float screenHeight) {
  // The tighter axis decides: 1920 x 720 gives min(1.5, 1) = 1, leaving spare width.
  return std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
}

PixelRect ResolveScreenRect(const World& world, ObjectId object, float screenWidth,
                            float screenHeight) {
  const PixelRect screen{0, 0, screenWidth, screenHeight};
  const ObjectData* o = world.Get(object);
  if (!o) return screen;
  return Resolve(world, *o, screen, LayoutScale(screenWidth, screenHeight));
}

}  // namespace fp::engine
