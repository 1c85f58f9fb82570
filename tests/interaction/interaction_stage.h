#pragma once
// What the interaction tests share: a player with its view camera and screen overlay,
// and the props a level places around it.
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fp::test {

/// The fade object, the kit's "pool" with one "speaker", the player body ("player", tagged
/// "Player", standing still) and its view camera ("view": PlayerCamera, InteractionScript,
/// UseAction) at eye height, plus the overlay's "hand" icon and "crosshair".
std::vector<nlohmann::json> PlayerRig();

/// A door pivot `id` (tagged "Door", with its own source and a 1 × 1 × 0.1 leaf) and its notice
/// `<id>Notice`, shown at the start. `fields` go into its DoorScript.
std::vector<nlohmann::json> DoorProp(const std::string& id,
                                     nlohmann::json fields = nlohmann::json::object(),
                                     nlohmann::json extra = nlohmann::json::object());

/// A pickup `id` of `type` (KeyPickup or ObjectiveItem) tagged "Usable".
nlohmann::json PickupProp(const std::string& id, const std::string& type, const std::string& item,
                          nlohmann::json extra = nlohmann::json::object());

/// A level of the player rig and these objects.
nlohmann::json Level(std::vector<nlohmann::json> objects, const std::string& name = "house");

/// Local yaw of an object in degrees, in [0, 360).
float Yaw(const SceneObject& o);

/// How many sounds of this clip were played so far.
int Plays(Stage& s, const std::string& clip);

/// The player's use action reaching `id`: the "PickUpItem" message with the player.
void UseOn(Stage& s, const std::string& id);

}  // namespace fp::test
