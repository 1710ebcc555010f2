#pragma once
// The scene builder's areas, in the order SceneBuilder.cpp runs them. Each area builds its objects and
// sets the references of the behaviours that point at them.
#include "platform/Audio.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "scene/SceneData.hpp"
#include "scene/UiKit.hpp"

class GMMove;
class PlayerMove;
class CloudSaving;
class StoneMove;
class SoundMove;

namespace scene {

struct Context {
  eng::Scene& scene;
  const SceneData& data;
  UiKit ui{scene};

  // Objects carrying the game's single behaviours.
  eng::GameObject* gm = nullptr;  // GMMove and the six pools
  GMMove* run = nullptr;
  eng::GameObject* cloudObject = nullptr;
  CloudSaving* cloud = nullptr;
  eng::GameObject* stonesObject = nullptr;
  StoneMove* stones = nullptr;
  eng::GameObject* soundObject = nullptr;
  SoundMove* sound = nullptr;
  eng::GameObject* player = nullptr;
  PlayerMove* ship = nullptr;
  eng::GameObject* canvas = nullptr;

  // Templates the pools and behaviours copy.
  eng::GameObject* mobTemplate = nullptr;
  eng::GameObject* kingTemplate = nullptr;
  eng::GameObject* starTemplate = nullptr;
  eng::GameObject* smokeTemplate = nullptr;
  eng::GameObject* textTemplate = nullptr;
  eng::GameObject* bulletTemplate = nullptr;
  eng::GameObject* empTemplate = nullptr;

  // The six effect sources the sound switch mutes.
  eng::AudioSource* basicSound = nullptr;
  eng::AudioSource* shotgunSound = nullptr;
  eng::AudioSource* boomSound = nullptr;
  eng::AudioSource* starSound = nullptr;
  eng::AudioSource* bigBangSound = nullptr;
  eng::AudioSource* barrierSound = nullptr;
};

void BuildRun(Context& c);        // the GM object and the single behaviours' objects
void BuildWorld(Context& c);      // layers, background, planets, the shared sound sources
void BuildTemplates(Context& c);  // meteors, stars, smoke, texts, projectiles, explosions, copied kinds
void BuildPools(Context& c);      // the six pools on GM
void BuildShip(Context& c);       // the Player object, its ship, add-ons, skills' effects
void BuildHud(Context& c);        // canvas and the always-visible interface
void BuildMenu(Context& c);       // the menu with its five tabs
void BuildSettings(Context& c);   // the settings overlay, its gear button and the keyboard shortcuts
void BuildDialogs(Context& c);    // warp, quests, exit, cloud, title screen and comic
void BuildLanguage(Context& c);   // the settings' language row and the first start's question
void BuildAway(Context& c);       // the catch-up of time away and the welcome-back card (last)
void BindSounds(Context& c);      // the sound switch's sources and its initial state
void BuildSkillTimers(Context& c);  // the skills' seconds left, the quest marker's caption (built last: kept serials)
void BuildHintsSwitch(Context& c);  // the settings' hints row; the overlay moved over the title (after the rest)
void BuildStats(Context& c);  // the statistics screen and its button on the menu
void BuildGuide(Context& c);  // hints, income, rocks badge, loss warning, giant's health, toasts (after all the rest)

}  // namespace scene
