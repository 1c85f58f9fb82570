#pragma once
// Input-script steps of the player kit for headless runs:
//   {"damage": "enemyId", "amount": n}   the object takes n hit points
//   {"kill_player": true}                the player dies
namespace fp::app {
/// Adds the kit's steps to the input scripts.
void RegisterKitSteps();
}  // namespace fp::app
