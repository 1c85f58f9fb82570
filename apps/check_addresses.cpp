/*
 * Finds scene objects that depend on an outside address which the build leaves empty or the game
 * refuses to open. AddressFaults hands each scene's object list to Walk, which matches components
 * against kUses, descends into children and appends to one shared list, so a parent's faults come
 * before its children's.
 */
#include "apps/check_addresses.h"

#include <fmt/format.h>

#include "engine/address.h"

namespace fp::app {

using nlohmann::json;

namespace {

struct AddressUse {
  const char* cls;
  const char* setting;
  const char* what;  ///< what the player meets when the address is missing
};
// The type must match cls exactly. A further class that opens an address needs a row here and no
// other change in Walk.
const AddressUse kUses[] = {
    {"PolicyMenu", "privacyPolicyAddress",
     "the consent dialog shows empty terms and privacy links"},
    {"PrivacyPolicy", "privacyPolicyAddress", "its OpenLink opens nothing"},
    {"MoreGames", "moreGamesAddress", "its OpenLink opens nothing"},
};

// Expects "type" and "id" to be strings where present, since value() throws on another type.
// CheckBuild meets this by running SceneChecker over the scenes first.
void Walk(const json& objects, const engine::Build& build, const std::string& file,
          std::vector<CheckFault>& out) {
  if (!objects.is_array()) return;
  for (const json& o : objects) {
    if (!o.is_object()) continue;
    if (o.contains("components") && o["components"].is_array())
      for (const json& c : o["components"])
        for (const AddressUse& use : kUses) {
          if (!c.is_object() || c.value("type", "") != use.cls) continue;
          const auto it = build.config.strings.find(use.setting);
          // A setting that is absent and one stored as empty text get the same fault.
          const std::string address = it == build.config.strings.end() ? "" : it->second;
          std::string why;
          if (address.empty())
            out.push_back({file, o.value("id", "?"),
                           fmt::format("{} uses the build setting {}, which the build does not "
                                       "set; {}",
                                       use.cls, use.setting, use.what)});
          else if (!engine::IsOpenableAddress(address, &why))
            out.push_back({file, o.value("id", "?"),
                           fmt::format("{} uses the build setting {} \"{}\", which the game "
                                       "refuses to open ({}); {}",
                                       use.cls, use.setting, address, why, use.what)});
        }
    if (o.contains("children")) Walk(o["children"], build, file, out);
  }
}

}  // namespace

std::vector<CheckFault> AddressFaults(const engine::Build& build) {
  std::vector<CheckFault> faults;
  for (const engine::SceneFile& scene : build.scenes)
    if (scene.data.is_object() && scene.data.contains("objects"))
      Walk(scene.data["objects"], build, scene.path.string(), faults);
  return faults;
}

}  // namespace fp::app
