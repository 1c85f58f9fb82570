#include "window/interface_pass.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/dialogs.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace fp::window {

using engine::ElementKind;
using engine::InterfaceElement;

namespace {

// The atlas is made at one size and scaled: text sizes follow the layout's scale.
constexpr float kAtlasPixels = 40.0f;
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

ImU32 Colour(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 Min(const engine::PixelBox& r) { return {r.x, r.y}; }
ImVec2 Max(const engine::PixelBox& r) { return {r.x + r.w, r.y + r.h}; }

}  // namespace

InterfacePass::InterfacePass() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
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
  for (std::size_t i = 0; i < view.interface.size(); ++i)
    DrawElement(engine, view.interface[i], int(i));
  ImGui::End();
  ImGui::PopStyleVar(2);
  Dialogs(engine, view);
  ImGui::Render();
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
  const float size = std::max(1.0f, e.fontSize);
  const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, e.rect.w, e.text.c_str());
  float x = e.rect.x;
  if (e.align == engine::TextAlign::Center) x += (e.rect.w - extent.x) / 2;
  if (e.align == engine::TextAlign::Right) x += e.rect.w - extent.x;
  const float y =
      e.kind == ElementKind::ImmediateLabel ? e.rect.y : e.rect.y + (e.rect.h - extent.y) / 2;
  const ImVec4 clip(e.rect.x, e.rect.y, e.rect.x + e.rect.w, e.rect.y + e.rect.h);
  draw->AddText(font_, size, ImVec2(x, y), color, e.text.c_str(), nullptr, e.rect.w, &clip);
}

void InterfacePass::DrawElement(engine::Engine& engine, const InterfaceElement& e, int index) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float round = std::min(e.rect.h, e.rect.w) * 0.12f;
  switch (e.kind) {
    case ElementKind::Image:
      // A clear image (a fade at rest) costs a full-screen blend for nothing.
      if (e.fill.a > 0) draw->AddRectFilled(Min(e.rect), Max(e.rect), Colour(e.fill));
      break;
    case ElementKind::Label:
    case ElementKind::ImmediateLabel:
      if (e.fill.a > 0) draw->AddRectFilled(Min(e.rect), Max(e.rect), Colour(e.fill), round);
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
      draw->AddRectFilled(Min(e.rect), Max(e.rect), Colour(face), round);
      Text(e, Colour(e.color));
      if (clicked && e.interactable) {
        const ObjectId id = e.id;
        engine.QueueInterfaceEvent([id] {
          if (Ref<Button> b = SceneObject(id).GetComponent<Button>()) b->Click();
        });
        engine.NoteInterfaceInput({{"click", e.object}});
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
          engine.QueueInterfaceEvent([id, value] {
            if (Ref<Slider> s = SceneObject(id).GetComponent<Slider>()) s->SetValue(value);
          });
          engine.NoteInterfaceInput({{"slide", e.object}, {"value", value}});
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

void InterfacePass::Dialogs(engine::Engine& engine, const engine::RenderView& view) {
  const ImVec2 centre(view.width / 2.0f, view.height / 2.0f);
  auto& svc = engine.services();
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
      if (ImGui::Button("Accept", ImVec2(-FLT_MIN, 0))) {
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
