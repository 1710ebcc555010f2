#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.hpp"
#include "core/Vec3.hpp"

namespace scene {

// Every value the game's code reads from its scene, as data/scene.toml gives it (see the comments
// there for what each tunes). Pictures are names; the builder interns them.

struct RunTuning {  // GMMove
  int32_t Version = 154;
  float EarthCoolMax = 0, CoolMax = 0, StarMax = 0, BossMax = 0, UFOMax = 0, PirateMax = 0;
  std::vector<float> QuestCoolMax;
  float CoolCur = 0, BossCur = 0, UFOCur = 0, PirateCur = 0, StarStr = 0, SaveTime = 0, BestLightYear = 0;
};

struct ShipTuning {  // PlayerMove
  float SaveTime = 0, CoolMax = 0;
  float BigBang_CoolMax = 0, BigBang_Power = 0, Barrier_CoolMax = 0, Barrier_Power = 0;
  float CoolCur = 0, CoolCurA = 0, CoolCurB = 0, CoolCurC = 0, CoolCurE = 0, CoolCurF = 0, CoolCurG = 0,
        CoolCurI = 0;
  float AngleF = 0;
};

struct PoolSizes {
  int Mobs = 0, Kings = 0, Stars = 0, Smokes = 0, Texts = 0, Bullets = 0;
};

struct MeteorTable {  // MobPooling, by kind (colours by level)
  std::vector<double> Mob_HPa, Mob_HPb;
  std::vector<float> Mob_Spa, Mob_Spb, Mob_Mya, Mob_Myb, Mob_Dfa, Mob_Dfb, Mob_Max;
  std::vector<std::string> Mob_Img;
  std::vector<core::Color> Mob_Clr;
  float FarAway = 0;
};

struct KingTable {  // KingPool, by quest (colours by quest too)
  std::vector<double> Mob_HPa;
  std::vector<float> Mob_Spa, Mob_Mya, Mob_Dfa, Mob_Max;
  std::vector<std::string> Mob_Img;
  std::vector<core::Color> Mob_Clr;
  float FarAway = 0;
};

struct StarTable {  // StarPooling, by kind
  std::vector<float> Star_Spa, Star_Spb, Star_Mya, Star_Myb, Star_Max;
  float FarAway = 0;
  std::string sprite;
};

struct SmokeTable {  // SmokePooling
  std::vector<std::string> Smokes_Img;
  std::vector<core::Color> Smokes_Clr;
  float duration = 0;  // the puff's clip, which ends with SmokeMove.Die
};

struct ExplosionTemplate {  // BoomMove templates
  float Range = 0;
  int32_t EffectNum = 0, EffectLev = 0;
  float duration = 0;  // the clip, which ends with BoomMove.Die
  std::string sprite;
  float size = 1;
};

struct ProjectileTemplate {  // BulletPooling and its Bullet template
  std::vector<std::string> Bullet_Img;
  float BoomRate = 0;
  ExplosionTemplate explosion;
};

// A copied hostile kind (rock-carrying meteor, UFO, pirate, UFO bullet): MobMove's template values.
struct MobTemplate {
  std::string sprite;
  double HPPoint = 0;  // per unit of size
  float Speed = 0, LifeTime = 0, FarAway = 0, MoneyAdd = 0, Defense = 0, MaxLY = 0;
  float UFOMax = 0, UFOCur = 0;
};

struct Box {
  core::Vec2 halfExtents;
  core::Vec2 offset;
};

struct TriggerShapes {
  float ship_radius = 0, mob_radius = 0, star_radius = 0, bullet_radius = 0, magnet_radius = 0;
  Box laser, shotgun;
};

struct ServiceSettings {
  std::string leaderboard_best_distance, leaderboard_meteors_destroyed;
  std::string achievement_first_basic_upgrade;
  std::string achievement_addon_a, achievement_addon_b, achievement_addon_c, achievement_addon_d;
  std::string community_page;
  bool sound_on = true;
};

struct SceneData {
  RunTuning run;
  ShipTuning ship;
  PoolSizes pools;
  MeteorTable meteors;
  KingTable kings;
  StarTable stars;
  SmokeTable smoke;
  ProjectileTemplate projectiles;
  ExplosionTemplate emp;
  std::vector<MobTemplate> bosses, ufos, pirates;
  MobTemplate ufoBullet;
  float laserCoolMax = 0;
  float robotSpeed = 0, robotRange = 0;
  TriggerShapes triggers;
  ServiceSettings services;
  float cameraHalfHeight = 40;
  float textHeight = 1;
};

// How many entries the game's code indexes in each table.
inline constexpr size_t kMeteorKinds = 17;
inline constexpr size_t kMeteorLevels = 7;
inline constexpr size_t kQuests = 5;
inline constexpr size_t kBossTemplates = 4;
inline constexpr size_t kUfoTemplates = 7;
inline constexpr size_t kPirateTemplates = 7;
inline constexpr size_t kProjectileKinds = 5;
inline constexpr size_t kSmokePictures = 2;  // meteor deaths and the rest
inline constexpr size_t kSmokeColours = 5;
inline constexpr int32_t kFirstVersionWithQuestCooldowns = 154;

// The message is "FILE:LINE: key: what is wrong".
class SceneDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses and checks scene data; `sourceName` names it in error messages. Throws SceneDataError.
SceneData ParseSceneData(std::string_view text, const std::string& sourceName);
SceneData LoadSceneData(const std::filesystem::path& file);

}  // namespace scene
