/*
 * Holds the checker's knowledge of particular classes as plain tables, with no checking logic.
 * Each function builds its table on the first call and hands out a reference to that same table
 * afterwards. Rows match classes, fields, operations and tags by name, so a rename must be
 * repeated here exactly. Many rows end in a sentence saying what the player loses, ready to be
 * used in a fault's text. A class may appear in several tables, and in several rows of one table,
 * when different gaps have different effects.
 */
#include "apps/check_rules.h"

namespace fp::app::check {

namespace {

// Classes that share the Collider row in ComponentRules. SaveCivilian also has an Animator row of
// its own there, because that gap has a different effect. KeyPickup and ObjectiveItem stay outside
// the list, as their row carries other wording.
const std::vector<std::string> kCollectibles = {
    "AmmoCollect", "BombDefuse",   "BriefcaseCollect", "FoodCollect",
    "FuseCollect", "GasCollect",   "MissionCollect",   "ObjectiveCollect",
    "PageCollect", "TeddyCollect", "SaveCivilian"};
// The same fifteen classes appear in CounterRules, each with its tag, and each has a completion
// row in ReferenceRules. A new counter needs an entry in all three places: here for its TextLabel,
// there for its tag and for the objects it switches.
const std::vector<std::string> kCounters = {
    "AmmoMission",       "BriefcaseMission",   "FoodMission",         "GasMission",
    "DefuseBombMission", "DefuseBombMission2", "CivilianSaveMission", "PageMission",
    "ObjectiveMission",  "BookMission",        "FuseMission",         "MissionCanvas",
    "EnemyKillMission",  "BossKillMission",    "HeartKillMission"};
// Used by three rows of ReferenceRules, one for each of countdownText, TextObj and ObjTrigger. The
// rows are separate because each missing reference breaks a different part of the countdown.
const std::vector<std::string> kDefendZones = {"DefendAmmoMission", "DefendCiviliansMission",
                                               "DefendFoodMission", "DefendTruckMission",
                                               "DefendTruckTimer"};
// The exits whose fault text also mentions track 1. EndUnlockLevelNew has an `animator` row of its
// own without that part. All three names also belong to ExitClasses, so a new exit of this sort
// must be added to both lists.
const std::vector<std::string> kTrack1Exits = {"EndUnlockLevel", "EnterUnlockLevel",
                                               "EndAutoUnlockLevel"};

// Shared by the mission rows of ReferenceRules. It says that work stops at the missing reference,
// so it suits only classes whose later switches depend on the earlier ones.
constexpr const char* kCompletion =
    "the mission's completion stops there; what it switches next is never switched";
// The counterpart for scripted triggers. It also promises that the trigger is not removed, so a
// trigger that stays in place anyway needs its own wording.
constexpr const char* kSwitching =
    "the trigger's switching stops there; later switches and its removal never happen";

}  // namespace

// Each row names classes, the reference fields they need, and the effect of a gap; some rows add a
// list of operations, as SlideButton does with ButtonNextLevel. Classes share a row only when both
// the fields and the effect agree. NewTriggerExp shows how to split: it shares ObjTrigger to
// ObjTrigger3 with NewTrigger2, then has a second row for ObjTrigger4, five references in all.
const std::vector<ReferenceRule>& ReferenceRules() {
  // Built on the first call from the lists above, which are set up during static initialisation.
  // Code that runs before main in another source file must not call this, since those lists may
  // not exist yet.
  static const std::vector<ReferenceRule> rules = {
      // Level progression
      {{"LevelManagerUnlocked"}, {"Image"}, "the lock image is never shown or hidden"},
      {{"LevelManagerUnlocked1"}, {"Image1"}, "the lock image is never shown or hidden"},
      {{"LevelManagerUnlocked2"}, {"Image2"}, "the lock image is never shown or hidden"},
      {{"SlideButton"},
       {"slideImage", "loadingImage"},
       "the slide is not swapped for the loading picture",
       {"ButtonNextLevel"}},
      {{"NextSlideButton"},
       {"slideImage", "slide2Image", "nextSlideLevel", "oldSlideLevel"},
       "the page switch stops there",
       {"ButtonNextSlide"}},
      {kTrack1Exits,
       {"animator"},
       "the exit never fades out: the next level never loads and track 1 is not raised"},
      {{"EndUnlockLevelNew"},
       {"animator"},
       "the exit never fades out, so the next level never loads"},
      {{"CallToEndTrigger"}, {"ObjTrigger"}, "entering it switches nothing on"},
      {{"LevelEndNextMM1"}, {"LevelSound"}, "the screen never raises track 2"},
      {{"LevelEndNextMM2"}, {"LevelSound"}, "the screen never raises track 3"},
      // Menus
      {{"btnFX"}, {"myFx"}, "the button sounds never play", {"HoverSound", "ClickSound"}},
      {{"PauseMenu"}, {"pauseMenu", "LevelSound"}, "pausing and resuming stop there"},
      {{"LevelLoadFade"},
       {"restartMenu"},
       "the player's death never shows the restart panel nor freezes the game"},
      {{"LevelLoadFade"},
       {"levelMusic"},
       "the music is never switched",
       {"muteMusic", "unMuteMusic"}},
      {{"SetVolume"}, {"slider"}, "the slider never shows the stored volume"},
      // Missions
      {{"AmmoMission", "BriefcaseMission", "FoodMission", "GasMission", "DefuseBombMission",
        "EnemyKillMission", "BossKillMission"},
       {"ObjTrigger"},
       kCompletion},
      {{"DefuseBombMission2"}, {"ObjTrigger", "ObjTrigger1", "ObjTrigger2"}, kCompletion},
      {{"CivilianSaveMission"}, {"ObjTrigger", "ObjTrigger1"}, kCompletion},
      {{"PageMission"},
       {"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3", "ObjTrigger4"},
       kCompletion},
      {{"ObjectiveMission", "HeartKillMission"},
       {"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3"},
       kCompletion},
      {{"BookMission"}, {"textObj", "Obj1"}, kCompletion},
      {{"FuseMission"}, {"textObj", "Obj1", "Obj2"}, kCompletion},
      {{"MissionCanvas"}, {"Obj0", "Obj1"}, kCompletion},
      {{"FuseRaycast", "MissionRaycast", "ObjectiveScript"},
       {"handIconObject"},
       "no item can ever be taken by looking at it"},
      {kDefendZones,
       {"countdownText"},
       "the countdown never shows and running out switches nothing on"},
      {kDefendZones,
       {"TextObj"},
       "leaving and entering the zone never start, stop or reset the countdown"},
      {kDefendZones, {"ObjTrigger"}, "running out of time switches nothing on"},
      // Interaction and props
      {{"InteractionScript"},
       {"handIconObject", "Crosshair"},
       "the crosshair interaction stops there: doors, drawers and radios can't be used"},
      {{"ShowUseIcon"}, {"handIconObject"}, "the hand icon is never shown"},
      {{"DoorScript"},
       {"myFx"},
       "using the door stops at its sound: a locked door shows no notice"},
      {{"DoorScript"}, {"lockedText"}, "every use of the door stops at its locked notice"},
      {{"DrawerScript"}, {"myFx"}, "using the drawer stops at its sound", {"ChangeDrawerState"}},
      {{"Radio"}, {"myFx"}, "the radio never plays"},
      {{"EndDoor"},
       {"player"},
       "the end door never reads the player's items: it shows no hint and never opens"},
      {{"EndDoor"}, {"board1", "board2"}, "spending the hammer fails, so the end door never opens"},
      {{"EndDoor"},
       {"sphere1", "sphere2", "batteries"},
       "spending the battery fails, so the end door never opens"},
      {{"EndDoor"},
       {"EndLevel", "EndLevelFalse", "EndLevelTrigger", "OneSon"},
       "the end objects stop switching there once all three items are spent"},
      {{"EndDoor"}, {"text1", "text2"}, "arriving at the end door shows no hint"},
      // Scripted triggers
      {{"TextTriggerNew1", "TextTriggerNew2", "TextTriggerNew3", "TextTriggerNew3TimeText",
        "TextTriggerNew3a", "NoTimeTextTrigger"},
       {"textObject"},
       "the story text is never shown"},
      {{"EndObjectiveTrigger"},
       {"textObject", "textObject1", "SoundObj"},
       "firing stops there: the door and the switch are never swapped"},
      {{"EndObjectiveTrigger"},
       {"DoorLocked", "DoorUnlocked", "SwitchOff", "SwitchOn"},
       "the swap stops there and the trigger stays"},
      {{"NewTrigger"},
       {"ObjTriggerF1", "ObjTriggerF2", "ObjTriggerT1", "ObjTriggerT2"},
       kSwitching},
      {{"NewTrigger2", "NewTriggerExp"},
       {"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3"},
       kSwitching},
      {{"NewTriggerExp"}, {"ObjTrigger4"}, kSwitching},
      {{"NewTrigger2a"}, {"ObjTrigger", "ObjTrigger2"}, kSwitching},
      {{"NewTrigger3", "New2TriggerSoldier"},
       {"ObjTrigger", "ObjTrigger2", "ObjTrigger3"},
       kSwitching},
      {{"NewTriggerCivilian", "NewTriggerSoldier"}, {"ObjTrigger"}, kSwitching},
      {{"NewTriggerFinal"}, {"ObjTrigger", "ObjTrigger1", "ObjTrigger2"}, kSwitching},
      {{"NewTriggerKey1"}, {"ObjTrigger", "ObjTrigger1"}, kSwitching},
      {{"NewTriggerPhoto"},
       {"ObjTrigger1", "ObjTrigger2", "ObjTrigger3", "ObjTrigger4"},
       kSwitching},
      {{"NewTriggerPhotoEnd"}, {"PhotoTrigger", "EndTrigger", "TextObj"}, kSwitching},
      {{"setActiveOnTriggerEnter"}, {"objectsToSet"}, kSwitching},
      {{"setParentOnTriggerEnter"},
       {"parentObject"},
       "nothing is re-parented and the trigger stays"},
      {{"toggleFloorLights"},
       {"floorToActivate", "floorToDeactivate"},
       "the floors are not swapped"},
      {{"EdgeClimbTriggerActivate"}, {"triggerToActivate"}, "the collider is never enabled again"},
      {{"JumpTrigger"}, {"JumpscareOBJ"}, "the jumpscare never shows and the trigger never ends"},
      // Camera and motion
      {{"WPWalk"}, {"waypoint"}, "the walker stops at the empty waypoint"},
      {{"CameraFollow"}, {"Target"}, "the camera never follows"},
      // The player kit
      {{"Player"},
       {"fadeObject"},
       "the level never fades in and death never leads to the restart panel"},
      {{"PlayerCamera"}, {"player"}, "doors and pickups find no player"},
  };
  return rules;
}

// Rows name classes, a component and the effect of its absence. A fourth entry names a reference
// field, as `fadeObject` does for Player, and a fifth names a field such as `playAudio`. The
// entries are positional, so a row that needs the fifth must also fill the fourth, as the
// AudioSource row of TriggerBox2 does.
const std::vector<ComponentRule>& ComponentRules() {
  // TriggerBox2 has three rows because its gaps stop it at different stages: without a Collider it
  // does not fire at all, without an AudioSource it stops at the sound, and without a
  // ClipAnimation it stops at the animation.
  static const std::vector<ComponentRule> rules = {
      {kCounters, "TextLabel", "the counter never counts down, so its mission never completes"},
      {kCollectibles, "Collider", "the item can never be taken"},
      {{"SaveCivilian"},
       "Animator",
       "the rescue stops after the collider goes off: the civilian is never counted and stays"},
      {{"LevelManagerUnlocked", "LevelManagerUnlocked1", "LevelManagerUnlocked2"},
       "Button",
       "the level button never locks or unlocks"},
      {{"LoadDunmoMapExplore"}, "Button", "there is no button to click"},
      {{"DrawerScript"}, "Animator", "the drawer's animation never follows its state"},
      {{"KeyPickup", "ObjectiveItem"}, "Collider", "the pickup can never be used"},
      {{"EndDoor"}, "AudioSource", "spending the key fails, so the end door never opens"},
      {{"TriggerBox2"}, "Collider", "the box has no volume to enter and never fires"},
      {{"TriggerBox2"},
       "AudioSource",
       "every firing stops at its sound: no text, message, animation, copy or switch follows",
       "",
       "playAudio"},
      {{"TriggerBox2"},
       "ClipAnimation",
       "every firing stops at its animation: no copy or switch follows",
       "animationTarget",
       "playAnimation"},
      {{"WPWalk"}, "CharacterController", "the walker never moves"},
      {{"Player"},
       "LevelLoadFade",
       "the level never fades in and death never leads to the restart panel",
       "fadeObject"},
      {{"Player"}, "Image", "the level never fades in", "fadeObject"},
      {{"PlayerCamera"}, "Player", "doors and pickups find no player", "player"},
  };
  return rules;
}

// Pairs a field that holds a scene name with the operation belonging to it. In the numbered
// variants both names carry the number: ButtonSettings2 goes with nextLevel2 and ButtonNextLevel2.
// The two must be changed together.
const std::vector<SceneFieldRule>& SceneFieldRules() {
  // The exits come from ExitClasses() and their operation from kFadeEndOp, so this table follows
  // when either changes. ExitClasses() builds its own static list on demand and must not call back
  // into this function, which would re-enter an initialisation still under way.
  static const std::vector<SceneFieldRule> rules = {
      {{"ButtonSettings"}, "nextLevel", "ButtonNextLevel"},
      {{"ButtonSettings1"}, "nextLevel1", "ButtonNextLevel1"},
      {{"ButtonSettings2"}, "nextLevel2", "ButtonNextLevel2"},
      {{"SlideButton"}, "nextLevel", "ButtonNextLevel"},
      {{"BackButton"}, "nextLevel", "BackButtonMenu"},
      {ExitClasses(), "nextLevel", kFadeEndOp},
      {{"LevelEndNextMM"}, "nextLevel", "StartNewLevel"},
      {{"LevelEndNextMM1"}, "nextLevel1", "StartNewLevel1"},
      {{"LevelEndNextMM2"}, "nextLevel2", "StartNewLevel2"},
  };
  return rules;
}

// These rows have a class and an operation but no field, unlike those of SceneFieldRules. The
// number at the end of a LevelManagerUnlocked class is repeated in its operation, while
// LoadDunmoMapExplore uses the plain LevelSelect. All four classes also need a Button under
// ComponentRules.
const std::vector<SceneArgRule>& SceneArgRules() {
  static const std::vector<SceneArgRule> rules = {
      {"LevelManagerUnlocked", "LevelSelect"},
      {"LevelManagerUnlocked1", "LevelSelect1"},
      {"LevelManagerUnlocked2", "LevelSelect2"},
      {"LoadDunmoMapExplore", "LevelSelect"},
  };
  return rules;
}

// The row holds a class and two of its fields, the message and its target. It is a list even with
// one row, so another class that sends messages needs only a new line.
const std::vector<MessageRule>& MessageRules() {
  static const std::vector<MessageRule> rules = {{"TriggerBox2", "sendMessage", "messageTarget"}};
  return rules;
}

// Pairs each counter with the tag it counts. The tag cannot be worked out from the class name:
// GasMission counts "Gasoline" and EnemyKillMission counts "Flesh". Tags may also be shared, as
// "Objective" is by five classes and "Bomb" by two.
const std::vector<CounterRule>& CounterRules() {
  static const std::vector<CounterRule> rules = {
      {"AmmoMission", "Ammo"},
      {"BriefcaseMission", "Briefcase"},
      {"FoodMission", "Food"},
      {"GasMission", "Gasoline"},
      {"DefuseBombMission", "Bomb"},
      {"DefuseBombMission2", "Bomb"},
      {"CivilianSaveMission", "Objective"},
      {"PageMission", "Page"},
      {"ObjectiveMission", "Objective"},
      {"BookMission", "Objective"},
      {"FuseMission", "Fuse"},
      {"MissionCanvas", "Objective"},
      {"EnemyKillMission", "Flesh"},
      {"BossKillMission", "BossZombie"},
      {"HeartKillMission", "Objective"},
  };
  return rules;
}

// Each row gives a tag, the class expected with it, and the operation called on that class. Tag
// and class can differ, as "Door" and DoorScript do, and the spelling of operations varies in its
// first letter, so copy each name exactly.
const std::vector<PropRule>& PropRules() {
  // The interaction calls the position-driven Drawer only: a drawer moved by its
  // animation (DrawerScript) needs its toggle bound in the scene data instead.
  static const std::vector<PropRule> rules = {
      {"Door", "DoorScript", "ChangeDoorState"},
      {"Drawer", "Drawer", "changeState"},
      {"Radio", "Radio", "ChangeRadioState"},
  };
  return rules;
}

// Classes that depend on the player, each with what fails without one. The DoorScript row adds
// `isLocked`, because its effect concerns locked doors only.
const std::vector<PlayerRule>& PlayerRules() {
  static const std::vector<PlayerRule> rules = {
      {"KeyPickup", "taking it fails at once and the key is never added"},
      {"ObjectiveItem", "taking it records no item"},
      {"DoorScript", "the locked door never opens, even with its key", "isLocked"},
      {"PlayerHud", "the HUD shows neither health nor weapon"},
  };
  return rules;
}

// Lists the concrete classes behind a general name. The rows of ComponentRules ask for "Collider"
// and not for a particular shape, so a new collider shape belongs here.
const std::vector<ComponentKind>& ComponentKinds() {
  static const std::vector<ComponentKind> kinds = {
      {"Collider", {"BoxCollider", "SphereCollider", "CapsuleCollider"}}};
  return kinds;
}

// All four exits, including EndUnlockLevelNew, which kTrack1Exits leaves out. Each of them also
// has an `animator` row in ReferenceRules. Being a function, it can be used by other tables
// whatever the order of static initialisation.
const std::vector<std::string>& ExitClasses() {
  static const std::vector<std::string> exits = {"EndUnlockLevel", "EnterUnlockLevel",
                                                 "EndAutoUnlockLevel", "EndUnlockLevelNew"};
  return exits;
}

}  // namespace fp::app::check
