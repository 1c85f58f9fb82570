#pragma once
// What the kit's tests share: a fade controller that notes its calls, a witness for
// call lists, and a small level with a player, its camera and a fade object.
#include <string>
#include <vector>

#include "kit/fade_controller.h"
#include "tests/support/harness.h"

namespace fp::test {

/// Notes every call the player makes of the level's fade controller.
class FakeFader : public Behaviour, public kit::FadeController {
 public:
  static constexpr const char* kTypeName = "FakeFader";
  static void Describe(Describer<FakeFader>&) {}
  static std::vector<std::string>& Calls();

  void BindFadeObject(SceneObject fadeObject, Ref<Image> fadeImage) override;
  void FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn) override;
  void StopFades() override;
  bool RestartPending() const override { return false; }
};

/// Notes how often a call list reached it, and who picked it up.
class Witness : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Witness";
  static void Describe(Describer<Witness>& d);
  int calls = 0;
  std::vector<std::string> pickedUpBy;
  void Note() { ++calls; }
  void PickUpItem(SceneObject user) { pickedUpBy.push_back(user.Name()); }
};

/// Registers the test classes once and clears the fade journal.
void PrepareKitTest();

/// The fade object, the player body (tagged "Player", walker on it) at (0, 1, 0)
/// facing +z, and its camera (PlayerCamera, UseAction, Weapon) as a child at eye
/// height (0, 1.6, 0). `playerFields` are merged into the Player component.
std::vector<nlohmann::json> PlayerRig(nlohmann::json playerFields = nlohmann::json::object());

}  // namespace fp::test
