#include "apps/check_layout.h"

#include <fmt/format.h>

#include "engine/ui_layout.h"

namespace fp::app {

using nlohmann::json;

namespace {

const char* const kElements[] = {"TextLabel", "Image", "Button", "Slider"};

void Walk(const json& objects, const std::string& file, std::vector<CheckFault>& out) {
  if (!objects.is_array()) return;
  for (const json& o : objects) {
    if (!o.is_object()) continue;
    std::string element;
    bool placed = false;
    if (o.contains("components") && o["components"].is_array())
      for (const json& c : o["components"]) {
        const std::string type = c.is_object() ? c.value("type", "") : "";
        if (type == "ScreenRect") placed = true;
        for (const char* e : kElements)
          if (element.empty() && type == e) element = e;
      }
    if (!element.empty() && !placed)
      out.push_back(
          {file, o.value("id", "?"),
           fmt::format("{} has no ScreenRect; it is drawn at the default place, centred "
                       "on its parent, {:g} x {:g} reference units",
                       element, engine::kDefaultElementWidth, engine::kDefaultElementHeight)});
    if (o.contains("children")) Walk(o["children"], file, out);
  }
}

}  // namespace

std::vector<CheckFault> LayoutWarnings(const engine::Build& build) {
  std::vector<CheckFault> warnings;
  for (const engine::SceneFile& scene : build.scenes)
    if (scene.data.is_object() && scene.data.contains("objects"))
      Walk(scene.data["objects"], scene.path.string(), warnings);
  return warnings;
}

}  // namespace fp::app
