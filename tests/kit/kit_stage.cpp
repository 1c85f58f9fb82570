/*
 * Builds what the kit's tests share: a journal of fade calls, a witness for messages, and the
 * player's part of a level. PrepareKitTest has to run before a stage is made from PlayerRig,
 * because the rig names the FakeFader type registered there. Each fader call is then written as
 * text to one journal, which tests compare with the strings they expect.
 */
#include "tests/kit/kit_stage.h"

#include <fmt/format.h>

namespace fp::test {

using nlohmann::json;

std::vector<std::string>& FakeFader::Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void FakeFader::BindFadeObject(SceneObject fadeObject, Ref<Image> fadeImage) {
  Calls().push_back(
      fmt::format("bind {} image of {}", fadeObject.Name(), fadeImage.owner().Name()));
}

void FakeFader::FadeAndLoadLevel(Color c, float fadeLength, bool fadeIn) {
  Calls().push_back(fmt::format("fade {} from ({}, {}, {}, {}) over {}", fadeIn ? "in" : "out", c.r,
                                c.g, c.b, c.a, fadeLength));
}

void FakeFader::StopFades() { Calls().push_back("stop fades"); }

void Witness::Describe(Describer<Witness>& d) {
  d.Op("Note", &Witness::Note).Op("PickUpItem", &Witness::PickUpItem);
}

void PrepareKitTest() {
  // The static's initialiser runs once per process, so later tests clear the journal without
  // adding the types again.
  static const bool registered = [] {
    GlobalRegistry().Add<FakeFader>();
    GlobalRegistry().Add<Witness>();
    return true;
  }();
  (void)registered;
  FakeFader::Calls().clear();
}

std::vector<json> PlayerRig(json playerFields) {
  json player = playerFields;
  player["type"] = "Player";
  // A null given on purpose counts as present and is kept.
  if (!player.contains("fadeObject")) player["fadeObject"] = "fade";
  json camera = Obj("camera",
                    json::array({{{"type", "Camera"}},
                                 {{"type", "PlayerCamera"}, {"player", "player"}},
                                 {{"type", "UseAction"}},
                                 {{"type", "Weapon"}}}),
                    {{"position", {0, 0.6, 0}}});
  // Tests index into this: the player is element 1 and the camera its first child.
  return {Obj("fade", json::array({{{"type", "Image"}}, {{"type", "FakeFader"}}})),
          Obj("player",
              json::array({player,
                           {{"type", "CapsuleCollider"}},
                           {{"type", "CharacterController"}},
                           {{"type", "Walker"}}}),
              {{"tag", "Player"}, {"position", {0, 1, 0}}, {"children", json::array({camera})}})};
}

}  // namespace fp::test
