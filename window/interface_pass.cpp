#include "window/interface_pass.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/dialogs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "window/render/ui_renderer.h"
#include "window/render/veil.h"

namespace fp::window {

using engine::ElementKind;
using engine::InterfaceElement;

namespace {

// The atlas is made at one size and scaled: text sizes follow the layout's scale.
constexpr float kAtlasPixels = 40.0f;
constexpr float kPi = 3.14159265f;
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

ImU32 Colour(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 Min(const engine::PixelBox& r) { return {r.x, r.y}; }
ImVec2 Max(const engine::PixelBox& r) { return {r.x + r.w, r.y + r.h}; }

/// The interface's own pictures, drawn as shapes in a square centred on the rectangle
/// so they stay sharp at every size: the crosshair, the hand that says something can be
/// used, the padlock of a level not yet open. Returns false for a name it has no
/// picture of, which is then drawn as a plain rectangle.
bool DrawPicture(ImDrawList* draw, const engine::InterfaceElement& e) {
  const float side = std::min(e.rect.w, e.rect.h);
  if (side <= 0) return !e.picture.empty();
  const float u = side / 10;  // the pictures are drawn on a 10 x 10 grid
  const ImVec2 o(e.rect.x + (e.rect.w - side) / 2, e.rect.y + (e.rect.h - side) / 2);
  auto at = [&](float x, float y) { return ImVec2(o.x + x * u, o.y + y * u); };
  const ImU32 ink = Colour(e.fill);
  // A dark edge keeps a light picture readable over a bright sky or wall.
  const ImU32 edge = Colour(glm::vec4(0.05f, 0.05f, 0.08f, 0.6f * e.fill.a));
  if (e.picture == "crosshair") {
    const float t = std::max(1.5f, u * 0.9f);
    const std::pair<ImVec2, ImVec2> arms[] = {{at(5, 0.5f), at(5, 3.5f)},
                                              {at(5, 6.5f), at(5, 9.5f)},
                                              {at(0.5f, 5), at(3.5f, 5)},
                                              {at(6.5f, 5), at(9.5f, 5)}};
    for (const auto& [a, b] : arms) draw->AddLine(a, b, edge, t + 2);
    for (const auto& [a, b] : arms) draw->AddLine(a, b, ink, t);
    draw->AddCircleFilled(at(5, 5), t * 0.7f, ink);
    return true;
  }
  if (e.picture == "hand") {
    struct Box {
      float x0, y0, x1, y1;
    };
    // Four fingers over the palm, the thumb reaching out to the left.
    const Box parts[] = {{2.6f, 1.6f, 3.8f, 6},
                         {3.95f, 0.6f, 5.15f, 6},
                         {5.3f, 0.9f, 6.5f, 6},
                         {6.65f, 1.9f, 7.85f, 6},
                         {2.6f, 4.6f, 7.85f, 9.4f}};
    for (const Box& b : parts)
      draw->AddRectFilled(at(b.x0 - 0.35f, b.y0 - 0.35f), at(b.x1 + 0.35f, b.y1 + 0.35f), edge,
                          u * 0.9f);
    draw->AddLine(at(3.4f, 7.4f), at(1.2f, 4.7f), edge, u * 2.0f);
    for (const Box& b : parts) draw->AddRectFilled(at(b.x0, b.y0), at(b.x1, b.y1), ink, u * 0.6f);
    draw->AddLine(at(3.4f, 7.4f), at(1.2f, 4.7f), ink, u * 1.3f);
    draw->AddCircleFilled(at(1.2f, 4.7f), u * 0.65f, ink);
    return true;
  }
  if (e.picture == "lock") {
    draw->PathArcTo(at(5, 4.6f), u * 2.3f, kPi, 2 * kPi);
    draw->PathStroke(ink, 0, u * 1.1f);
    draw->AddLine(at(2.7f, 4.5f), at(2.7f, 5), ink, u * 1.1f);
    draw->AddLine(at(7.3f, 4.5f), at(7.3f, 5), ink, u * 1.1f);
    draw->AddRectFilled(at(1.6f, 4.8f), at(8.4f, 9.6f), ink, u * 0.8f);
    const ImU32 hole = Colour(glm::vec4(0.08f, 0.08f, 0.1f, e.fill.a));
    draw->AddCircleFilled(at(5, 6.7f), u * 0.8f, hole);
    draw->AddRectFilled(at(4.6f, 6.9f), at(5.4f, 8.6f), hole);
    return true;
  }
  return false;
}

/// A rectangle with rounded corners, drawn untextured. An opaque one is blended only
/// at its corners, where the edge is smoothed: a full-screen slide would otherwise
/// cost a blend of every pixel.
void Fill(ImDrawList* draw, const engine::PixelBox& r, glm::vec4 colour, float round) {
  if (colour.a <= 0) return;
  const ImU32 c = Colour(colour);
  const bool opaque = colour.a >= 1;
  if (!opaque || round < 1 || 2 * round > std::min(r.w, r.h)) {
    draw->PushTextureID(opaque && round < 0.5f ? render::UiRenderer::kOpaque
                                               : render::UiRenderer::kSolid);
    draw->AddRectFilled(Min(r), Max(r), c, round);
    draw->PopTextureID();
    return;
  }
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  draw->PushTextureID(render::UiRenderer::kOpaque);
  draw->AddRectFilled(ImVec2(x0 + round, y0), ImVec2(x1 - round, y1), c);
  draw->AddRectFilled(ImVec2(x0, y0 + round), ImVec2(x0 + round, y1 - round), c);
  draw->AddRectFilled(ImVec2(x1 - round, y0 + round), ImVec2(x1, y1 - round), c);
  draw->PopTextureID();
  draw->PushTextureID(render::UiRenderer::kSolid);
  const ImVec2 corners[4][2] = {{{x0, y0}, {x0 + round, y0 + round}},
                                {{x1 - round, y0}, {x1, y0 + round}},
                                {{x0, y1 - round}, {x0 + round, y1}},
                                {{x1 - round, y1 - round}, {x1, y1}}};
  for (const auto& [from, to] : corners) {
    draw->PushClipRect(from, to, true);
    draw->AddRectFilled(Min(r), Max(r), c, round);
    draw->PopClipRect();
  }
  draw->PopTextureID();
}

}  // namespace

Pointer PointerAfterFrame(const DeviceState& device, bool looking) {
  return {device.pointerInside && !looking, device.pointerX, device.pointerY,
          device.leftDownInFrame};
}

InterfacePass::InterfacePass() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  // Creating keeps another pass's context current when one is still alive: this one's
  // fonts and style, and the renderer made next, must be its own.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the interface is stored between runs
  io.LogFilename = nullptr;
  const char* chosen = std::getenv("FPMISSION_FONT");
  const std::string file = chosen && *chosen ? chosen : kDefaultFont;
  if (!std::filesystem::exists(file))
    throw std::runtime_error("interface font " + file +
                             " is missing (install fonts-dejavu-core or set FPMISSION_FONT)");
  font_ = io.Fonts->AddFontFromFileTTF(file.c_str(), kAtlasPixels);
  if (!font_) throw std::runtime_error("interface font " + file + " cannot be read");
  io.Fonts->Build();
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6;
  style.FrameRounding = 4;
  // Only the dialogs use ImGui's own look: dressed as the game's panels. The dimming
  // behind a dialog would be a full-screen blend: the pass folds it in as a veil
  // (render::kDialogDim) and ImGui's own is clear.
  style.Colors[ImGuiCol_PopupBg] = ImVec4(0.05f, 0.07f, 0.1f, 0.97f);
  style.Colors[ImGuiCol_TitleBgActive] = ImVec4(0.12f, 0.16f, 0.22f, 1);
  style.Colors[ImGuiCol_Button] = ImVec4(0.16f, 0.2f, 0.28f, 1);
  style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.24f, 0.29f, 0.38f, 1);
  style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0);
}

InterfacePass::~InterfacePass() { ImGui::DestroyContext(context_); }

void InterfacePass::Run(engine::Engine& engine, const engine::RenderView& view,
                        const Pointer& pointer, float seconds) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(view.width), float(view.height));
  io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60.0f;
  // Fed from the game's own event state: pushed and scripted events reach it, where
  // a backend polling the window system would see nothing.
  io.MousePos = pointer.present ? ImVec2(pointer.x, pointer.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  io.MouseDown[0] = pointer.present && pointer.down;
  io.FontGlobalScale = std::max(0.4f, std::min(view.width / 1280.0f, view.height / 720.0f)) * 0.6f;
  if (!warm_) {
    // ImGui finds the window under the pointer from the windows of the last frame: one
    // empty frame first, so that the very first press lands.
    warm_ = true;
    const bool down = io.MouseDown[0];
    io.MouseDown[0] = false;
    ImGui::NewFrame();
    BeginScreen(io);
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::EndFrame();
    io.MouseDown[0] = down;
  }
  ImGui::NewFrame();

  BeginScreen(io);
  for (std::size_t i = 0; i < view.interface.size(); ++i) {
    if (render::IsVeil(view.interface[i], view.width, view.height))
      VeilDrawnSoFar(view.interface[i].fill);
    else
      DrawElement(engine, view.interface[i], int(i));
  }
  // The screen dims behind a dialog as a veil too (the dialog's own dimming is off).
  if (view.dialogOpen || view.questionOpen) VeilDrawnSoFar(render::kDialogDim);
  ImGui::End();
  ImGui::PopStyleVar(2);
  Dialogs(engine, view);
  ImGui::Render();
}

void InterfacePass::VeilDrawnSoFar(glm::vec4 veil) {
  // What the interface drew before the veil is seen through it: its colours mix
  // towards the veil's as a blend would have mixed its pixels. The world mixes alike
  // in its own drawing (render::WorldVeil).
  const render::Veil v = render::Veil().Under(veil);
  for (ImDrawVert& vertex : ImGui::GetWindowDrawList()->VtxBuffer) {
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(vertex.col);
    const glm::vec3 mixed = v.On({c.x, c.y, c.z});
    vertex.col = ImGui::ColorConvertFloat4ToU32(ImVec4(mixed.r, mixed.g, mixed.b, c.w));
  }
}

void InterfacePass::BeginScreen(const ImGuiIO& io) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##interface", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing);
}

void InterfacePass::Text(const InterfaceElement& e, ImU32 color) {
  if (e.text.empty()) return;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const TextPlace place = Place(e);
  const ImVec4 clip(e.rect.x, e.rect.y, e.rect.x + e.rect.w, e.rect.y + e.rect.h);
  // Text over the world gets a dark shadow, so it reads on a bright sky or wall.
  if (e.kind == ElementKind::Label || e.kind == ElementKind::ImmediateLabel) {
    const float d = std::max(1.0f, place.size / 16);
    const ImU32 shadow = Colour(glm::vec4(0, 0, 0, 0.7f * e.color.a));
    draw->AddText(font_, place.size, ImVec2(place.at.x + d, place.at.y + d), shadow, e.text.c_str(),
                  nullptr, e.rect.w, &clip);
  }
  draw->AddText(font_, place.size, place.at, color, e.text.c_str(), nullptr, e.rect.w, &clip);
}

InterfacePass::TextPlace InterfacePass::Place(const InterfaceElement& e) const {
  const float size = std::max(1.0f, e.fontSize);
  const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, e.rect.w, e.text.c_str());
  float x = e.rect.x;
  if (e.align == engine::TextAlign::Center) x += (e.rect.w - extent.x) / 2;
  if (e.align == engine::TextAlign::Right) x += e.rect.w - extent.x;
  // A behaviour's label sits at the top of its box unless it asks to be centred both ways
  // (the subtitle of a trigger box); the scene's own labels are centred in height.
  const bool fromTop =
      e.kind == ElementKind::ImmediateLabel && e.align != engine::TextAlign::Center;
  const float y = fromTop ? e.rect.y : e.rect.y + (e.rect.h - extent.y) / 2;
  return {ImVec2(x, y), extent, size};
}

void InterfacePass::DrawElement(engine::Engine& engine, const InterfaceElement& e, int index) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // A slide over the whole screen keeps square corners; boxes and buttons are rounded.
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const bool whole = e.rect.w >= screen.x && e.rect.h >= screen.y;
  const float round = whole ? 0.0f : std::min(e.rect.h, e.rect.w) * 0.12f;
  switch (e.kind) {
    case ElementKind::Image:
      // A clear image (a fade at rest) costs a full-screen blend for nothing, a veil is
      // folded into what lies beneath (Run), and a plain rectangle is drawn untextured:
      // without a blend when opaque.
      if (e.fill.a > 0 && !DrawPicture(draw, e)) Fill(draw, e.rect, e.fill, 0.0f);
      break;
    case ElementKind::Label:
    case ElementKind::ImmediateLabel:
      if (e.fitBacking) {
        if (!e.text.empty()) {
          const TextPlace t = Place(e);
          const float padX = t.size * 0.6f, padY = t.size * 0.25f;
          const float x0 = std::max(e.rect.x, t.at.x - padX),
                      y0 = std::max(e.rect.y, t.at.y - padY);
          const float x1 = std::min(e.rect.x + e.rect.w, t.at.x + t.extent.x + padX);
          const float y1 = std::min(e.rect.y + e.rect.h, t.at.y + t.extent.y + padY);
          Fill(draw, {x0, y0, x1 - x0, y1 - y0}, e.fill, t.size * 0.3f);
        }
      } else {
        Fill(draw, e.rect, e.fill, round);
      }
      Text(e, Colour(e.color));
      break;
    case ElementKind::Button: {
      ImGui::SetCursorScreenPos(Min(e.rect));
      ImGui::PushID(index);
      const bool clicked = ImGui::InvisibleButton(e.object.c_str(), ImVec2(e.rect.w, e.rect.h));
      const bool hot = ImGui::IsItemHovered() && e.interactable;
      ImGui::PopID();
      glm::vec4 face = e.fill;
      if (hot) face = glm::min(face + glm::vec4(0.12f, 0.12f, 0.12f, 0.05f), glm::vec4(1.0f));
      Fill(draw, e.rect, face, round);
      Text(e, Colour(e.color));
      if (clicked && e.interactable) {
        const ObjectId id = e.id;
        engine.ui().Queue([id] {
          if (Ref<Button> b = SceneObject(id).GetComponent<Button>()) b->Click();
        });
        engine.ui().NoteInput({{"click", e.object}});
      }
      break;
    }
    case ElementKind::Slider: {
      ImGui::SetCursorScreenPos(Min(e.rect));
      ImGui::PushID(index);
      ImGui::InvisibleButton(e.object.c_str(), ImVec2(e.rect.w, e.rect.h));
      const bool dragging = ImGui::IsItemActive() && e.interactable;
      ImGui::PopID();
      const float span = e.maxValue - e.minValue;
      float value = e.value;
      if (dragging && e.rect.w > 0) {
        const float t = std::clamp((ImGui::GetIO().MousePos.x - e.rect.x) / e.rect.w, 0.0f, 1.0f);
        value = e.minValue + t * span;
        if (value != e.value) {
          const ObjectId id = e.id;
          engine.ui().Queue([id, value] {
            if (Ref<Slider> s = SceneObject(id).GetComponent<Slider>()) s->SetValue(value);
          });
          engine.ui().NoteInput({{"slide", e.object}, {"value", value}});
        }
      }
      const float t = span != 0 ? std::clamp((value - e.minValue) / span, 0.0f, 1.0f) : 0.0f;
      const float midY = e.rect.y + e.rect.h / 2, track = std::max(2.0f, e.rect.h * 0.15f);
      draw->AddRectFilled(ImVec2(e.rect.x, midY - track), ImVec2(e.rect.x + e.rect.w, midY + track),
                          Colour(e.fill), track);
      draw->AddRectFilled(ImVec2(e.rect.x, midY - track),
                          ImVec2(e.rect.x + e.rect.w * t, midY + track),
                          Colour(glm::vec4(0.85f, 0.65f, 0.2f, 1)), track);
      draw->AddCircleFilled(ImVec2(e.rect.x + e.rect.w * t, midY), e.rect.h * 0.35f,
                            Colour(glm::vec4(0.95f, 0.95f, 0.95f, 1)));
      break;
    }
  }
}

namespace {

/// The dialogs' spacing follows the layout's scale, so a phone gets fingertip-sized
/// buttons.
class DialogLook {
 public:
  explicit DialogLook(const engine::RenderView& view) {
    const float k = std::max(0.4f, std::min(view.width / 1280.0f, view.height / 720.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(28 * k, 22 * k));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(18 * k, 12 * k));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(14 * k, 14 * k));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8 * k);
  }
  ~DialogLook() { ImGui::PopStyleVar(4); }
  DialogLook(const DialogLook&) = delete;
  DialogLook& operator=(const DialogLook&) = delete;
};

/// A button in the colour of the way on (accept, keep playing).
bool GoButton(const char* label, ImVec2 size) {
  ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.17f, 0.44f, 0.25f, 1));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.22f, 0.54f, 0.31f, 1));
  const bool pressed = ImGui::Button(label, size);
  ImGui::PopStyleColor(2);
  return pressed;
}

}  // namespace

void InterfacePass::Dialogs(engine::Engine& engine, const engine::RenderView& view) {
  const ImVec2 centre(view.width / 2.0f, view.height / 2.0f);
  auto& svc = engine.services();
  const DialogLook look(view);
  if (svc.dialogOpen) {
    ImGui::OpenPopup("Terms of service");
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal("Terms of service", nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) {
      ImGui::TextUnformatted("Please read and accept our terms of service");
      ImGui::TextUnformatted("and privacy policy before you play.");
      ImGui::Spacing();
      if (!svc.dialogTerms.empty() && ImGui::Button("Terms of service"))
        System::OpenAddress(svc.dialogTerms);
      ImGui::SameLine();
      if (!svc.dialogPrivacy.empty() && ImGui::Button("Privacy policy"))
        System::OpenAddress(svc.dialogPrivacy);
      ImGui::Spacing();
      // Closing runs the game's callback at once, as the dialog's own close would.
      if (GoButton("Accept", ImVec2(-FLT_MIN, 0))) {
        engine::CloseConsentDialog(engine);
        ImGui::CloseCurrentPopup();
      }
      ImGui::EndPopup();
    }
  } else if (svc.deleteAllAsked) {
    ImGui::OpenPopup("Reset progress?");
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal("Reset progress?", nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) {
      ImGui::TextUnformatted("Delete all progress, the consent answer and the volume?");
      ImGui::Spacing();
      if (ImGui::Button("Yes, delete", ImVec2(160, 0))) {
        engine::AnswerDeleteAll(engine, true);
        ImGui::CloseCurrentPopup();
      }
      ImGui::SameLine();
      if (ImGui::Button("No, keep", ImVec2(160, 0))) {
        engine::AnswerDeleteAll(engine, false);
        ImGui::CloseCurrentPopup();
      }
      ImGui::EndPopup();
    }
  }
}

}  // namespace fp::window
