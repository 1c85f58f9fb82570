/*
 * Folds flat full-screen layers into a single colour and amount. The fold starts clear and takes
 * the interface elements in list order with the dialog's dimming last, so later layers cover
 * earlier ones.
 */
#include "window/render/veil.h"

namespace fp::render {

Veil Veil::Under(glm::vec4 layer) const {
  const float a = glm::clamp(layer.a, 0.0f, 1.0f);
  Veil v;
  v.amount = 1 - (1 - amount) * (1 - a);
  // Each colour weighs by its share of the result: 0.5 over 0.5 gives amount 0.75, two thirds the
  // new layer. Amount 0 would divide by zero.
  if (v.amount > 0) v.color = (glm::vec3(layer) * a + color * amount * (1 - a)) / v.amount;
  return v;
}

bool CoversPicture(const engine::InterfaceElement& e, int width, int height) {
  return e.kind == engine::ElementKind::Image && e.picture.empty() && e.rect.x <= 0 &&
         e.rect.y <= 0 && e.rect.x + e.rect.w >= float(width) &&
         e.rect.y + e.rect.h >= float(height);
}

bool IsVeil(const engine::InterfaceElement& e, int width, int height) {
  return e.fill.a > 0 && e.fill.a < 1 && CoversPicture(e, width, height);
}

Veil WorldVeil(const engine::RenderView& view) {
  Veil v;
  for (const engine::InterfaceElement& e : view.interface)
    if (IsVeil(e, view.width, view.height)) v = v.Under(e.fill);
  if (view.dialogOpen || view.questionOpen) v = v.Under(kDialogDim);
  return v;
}

}  // namespace fp::render
