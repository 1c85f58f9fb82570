/*
 * Builds levels as JSON scene descriptions and offers small helpers to act on a running stage and
 * read it. The prop builders return objects, `Level` puts them after the player rig, and a test
 * hands the result to a `Stage`. Objects refer to one another by id strings, so the ids in the rig
 * are shared by the builders, the helpers and the tests.
 */
#include "tests/interaction/interaction_stage.h"

namespace fp::test {

using nlohmann::json;

// The view sits 0.6 above a player placed at height 1, which puts the eye at 1.6. Gravity is 0
// because the rig brings no floor. "hand" starts hidden and "crosshair" shown, so exactly one of
// them is active from the start.
std::vector<json> PlayerRig() {
  json view = Obj(
      "view",
      json::array(
          {{{"type", "Camera"}},
           {{"type", "PlayerCamera"}, {"player", "player"}},
           {{"type", "InteractionScript"}, {"handIconObject", "hand"}, {"Crosshair", "crosshair"}},
           {{"type", "UseAction"}}}),
      {{"position", {0, 0.6, 0}}});
  json speaker = Obj("speaker", json::array({{{"type", "AudioSource"}}}), {{"active", false}});
  return {Obj("fade", json::array({{{"type", "Image"}}, {{"type", "LevelLoadFade"}}})),
          Obj("pool", json::array({{{"type", "ObjectPool"}}}),
              {{"tag", "KitPool"}, {"children", json::array({speaker})}}),
          Obj("hand", json::array(), {{"active", false}}), Obj("crosshair"),
          Obj("player",
              json::array({{{"type", "Player"}, {"fadeObject", "fade"}},
                           {{"type", "CapsuleCollider"}},
                           {{"type", "CharacterController"}},
                           {{"type", "Walker"}, {"gravity", 0}}}),
              {{"tag", "Player"}, {"position", {0, 1, 0}}, {"children", json::array({view})}})};
}

std::vector<json> DoorProp(const std::string& id, json fields, json extra) {
  // The type, `myFx` and `lockedText` override whatever the caller passed, while the two sounds
  // are filled in only when absent.
  json door = fields;
  door["type"] = "DoorScript";
  door["myFx"] = id;
  door["lockedText"] = id + "Notice";
  if (!door.contains("doorSound")) door["doorSound"] = "creak";
  if (!door.contains("lockedDoorSound")) door["lockedDoorSound"] = "rattle";
  json o = extra;
  o["tag"] = "Door";
  return {Obj(id + "Notice"), Obj(id,
                                  json::array({door,
                                               {{"type", "AudioSource"}},
                                               {{"type", "BoxCollider"}, {"size", {1, 1, 0.1}}}}),
                                  o)};
}

json PickupProp(const std::string& id, const std::string& type, const std::string& item,
                json extra) {
  json o = extra;
  o["tag"] = "Usable";
  // Two units straight ahead of the player's starting place.
  if (!o.contains("position")) o["position"] = {0, 1, 2};
  return Obj(id,
             json::array({{{"type", type}, {"itemName", item}, {"pickupSound", item + "Sound"}},
                          {{"type", "BoxCollider"}}}),
             o);
}

json Level(std::vector<json> objects, const std::string& name) {
  std::vector<json> all = PlayerRig();
  all.insert(all.end(), objects.begin(), objects.end());
  return Scene(name, all);
}

float Yaw(const SceneObject& o) { return EulerAngles(o.LocalRotation()).y; }

// Counts by clip name whichever object played it, so props that must be told apart need different
// clips.
int Plays(Stage& s, const std::string& clip) {
  int n = 0;
  for (const auto& e : s.Events("sound"))
    if (e.value == clip) ++n;
  return n;
}

// Skips the key press and the view ray, so the target may lie anywhere.
void UseOn(Stage& s, const std::string& id) {
  s.Object(id).SendMessageUpwards("PickUpItem", Arg::Object(s.Object("player")));
}

}  // namespace fp::test
