/*
 * Draws the stick and buttons as plain shapes in a separate ImGui context and hands back the draw
 * data. ImGui works on one current context at a time, so the constructor and Build both switch to
 * their own and then put the interface's back. Positions come from the same layout that
 * TouchControls tests fingers against.
 */
#include "web/page/touch_overlay.h"

#include <algorithm>

namespace fp::web {

namespace {

void Button(ImDrawList* d, const Circle& c, const char* label, bool held) {
  d->AddCircleFilled(ImVec2(c.x, c.y), c.r,
                     held ? IM_COL32(255, 255, 255, 110) : IM_COL32(20, 20, 20, 90), 48);
  // The outline grows with the button but stays at least 2 pixels: radius 80 gives 4, and anything
  // under 40 gives 2.
  d->AddCircle(ImVec2(c.x, c.y), c.r, IM_COL32(255, 255, 255, 170), 48,
               std::max(2.0f, c.r * 0.05f));
  const float size = c.r * 0.55f;
  ImFont* font = ImGui::GetFont();
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, label);
  d->AddText(font, size, ImVec2(c.x - extent.x / 2, c.y - extent.y / 2),
             IM_COL32(255, 255, 255, 230), label);
}

}  // namespace

TouchOverlay::TouchOverlay() {
  ImGuiContext* interface = ImGui::GetCurrentContext();
  // A context given an atlas does not own it: destroying this one leaves the fonts alone, and the
  // atlas must outlive it.
  context_ = ImGui::CreateContext(ImGui::GetIO().Fonts);
  ImGui::SetCurrentContext(context_);
  // Keeps ImGui from saving a settings file for this context.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::SetCurrentContext(interface);
}

TouchOverlay::~TouchOverlay() { ImGui::DestroyContext(context_); }

const ImDrawData* TouchOverlay::Build(const TouchControls& touch, int width, int height) {
  if (!touch.shown()) return nullptr;
  ImGuiContext* interface = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(width), float(height));
  // Nothing drawn here depends on time; ImGui only needs a positive step.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  ImDrawList* d = ImGui::GetBackgroundDrawList();
  const TouchLayout& l = touch.layout();
  d->AddCircleFilled(ImVec2(l.stick.x, l.stick.y), l.stick.r, IM_COL32(20, 20, 20, 70), 64);
  d->AddCircle(ImVec2(l.stick.x, l.stick.y), l.stick.r, IM_COL32(255, 255, 255, 140), 64,
               std::max(2.0f, l.stick.r * 0.03f));
  // Stick y points up and picture y down, hence the minus: full forward at 1280 x 720 puts the
  // knob at 530 - 120 = 410.
  const ImVec2 knob(l.stick.x + touch.stickX() * l.stick.r, l.stick.y - touch.stickY() * l.stick.r);
  d->AddCircleFilled(knob, l.stick.r * 0.42f, IM_COL32(255, 255, 255, 150), 48);
  Button(d, l.use, "Use", touch.useHeld());
  Button(d, l.fire, "Fire", touch.fireHeld());
  Button(d, l.pause, "II", false);
  ImGui::Render();
  // Fetched before switching back, since it belongs to this context. It stays valid until the next
  // Build starts a new frame.
  const ImDrawData* data = ImGui::GetDrawData();
  ImGui::SetCurrentContext(interface);
  return data;
}

}  // namespace fp::web
