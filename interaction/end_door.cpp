/*
 * Spends the player's three tools, one per use, and switches the level's end objects once all are
 * spent. The trigger volume only shows and hides hints. The door's own used flags decide what a
 * use does; the player's flags are read here and never cleared. Every use ends in checkEnd, which
 * does nothing until the third used flag is up.
 */
#include "interaction/end_door.h"

namespace fp::interaction {

void EndDoor::Describe(Describer<EndDoor>& d) {
  d.Field("removeOnUse", &EndDoor::removeOnUse)
      .Field("removeTime", &EndDoor::removeTime)
      .Field("player", &EndDoor::player)
      .Field("board1", &EndDoor::board1)
      .Field("board2", &EndDoor::board2)
      .Field("sphere1", &EndDoor::sphere1)
      .Field("sphere2", &EndDoor::sphere2)
      .Field("lightButtonRed", &EndDoor::lightButtonRed)
      .Field("lightButtonGreen", &EndDoor::lightButtonGreen)
      .Field("batteries", &EndDoor::batteries)
      .Field("keyUse", &EndDoor::keyUse)
      .Field("EndLevel", &EndDoor::EndLevel)
      .Field("EndLevelFalse", &EndDoor::EndLevelFalse)
      .Field("EndLevelTrigger", &EndDoor::EndLevelTrigger)
      .Field("OneSon", &EndDoor::OneSon)
      .Field("text1", &EndDoor::text1)
      .Field("text2", &EndDoor::text2)
      .Op("PickUpItem", &EndDoor::PickUpItem)
      .Message("checkEnd", &EndDoor::checkEnd);

  d.Needs({"player"},
          "the end door never reads the player's items: it shows no hint and never opens")
      .Needs({"board1", "board2"}, "spending the hammer fails, so the end door never opens")
      .Needs({"sphere1", "sphere2", "batteries"},
             "spending the battery fails, so the end door never opens")
      .Needs({"EndLevel", "EndLevelFalse", "EndLevelTrigger", "OneSon"},
             "the end objects stop switching there once all three items are spent")
      .Needs({"text1", "text2"}, "arriving at the end door shows no hint")
      .NeedsComponent("AudioSource", "spending the key fails, so the end door never opens");
}

void EndDoor::OnStart() { myTransform = object(); }

void EndDoor::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  // The tools are never given back, so once any was taken every arrival shows text2.
  if (player->hasHammer || player->hasBattery || player->hasKey)
    text2->SetActive(true);
  else
    text1->SetActive(true);
}

void EndDoor::OnTriggerLeave(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  // Both hints go, whichever was shown: the player may have taken a tool since arriving, so
  // testing the tools again could pick the wrong one.
  text1->SetActive(false);
  text2->SetActive(false);
}

// One tool per use, always in the order hammer, battery, key.
void EndDoor::PickUpItem() {
  // A tool that is missing or already spent falls through to the next branch. With only the
  // battery and key held, the first use spends the battery and the second the key; the hammer can
  // still follow later.
  if (player->hasHammer && !hammerUsed) {
    board1->AddComponent<RigidBody>();
    board2->AddComponent<RigidBody>();
    hammerUsed = true;
  } else if (player->hasBattery && !batteryUsed) {
    sphere1->SetMaterial(lightButtonGreen);
    sphere2->SetMaterial(lightButtonGreen);
    batteries->SetActive(true);
    batteryUsed = true;
  } else if (player->hasKey && !keyUsed) {
    GetComponent<AudioSource>()->PlayOneShot(keyUse);
    keyUsed = true;
  }
  checkEnd();
}

void EndDoor::checkEnd() {
  // Uses after the last tool pass this test too and set the same states again.
  if (!(hammerUsed && batteryUsed && keyUsed)) return;
  EndLevel->SetActive(true);
  EndLevelFalse->SetActive(false);
  EndLevelTrigger->SetActive(true);
  OneSon->SetActive(true);
}

}  // namespace fp::interaction
