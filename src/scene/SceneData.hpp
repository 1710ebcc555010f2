#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataKeys.hpp"
#include "core/Vec3.hpp"
#include "meteors/KingPool.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/MobPooling.hpp"
#include "meteors/SmokePooling.hpp"
#include "meteors/StarMove.hpp"
#include "meteors/StarPooling.hpp"
#include "run/GMMove.hpp"
#include "services/CloudSaving.hpp"
#include "ship/PlayerMove.hpp"
#include "weapons/BoomMove.hpp"
#include "weapons/BulletMove.hpp"
#include "weapons/LaserMove.hpp"
#include "weapons/RoboMove.hpp"

namespace scene {

// What data/scene.toml gives the game (see the comments there for what each value tunes).
//
// A behaviour's values are read by the key lists it declares beside its members (GMMove::kTuning,
// MobPooling::kTuning, ...) into a prototype: an object of that class that holds the file's values and
// the class's defaults elsewhere. The builder adds a copy of each prototype to its scene object. What
// only the builder draws with (pictures, clips, trigger shapes) and what the application reads lives
// in the small structs below, each with its own keys.

// A behaviour as the scene data gives it; shared, never changed after loading.
template <class T>
using Prototype = std::shared_ptr<const T>;

// A copied kind of hostile object (rock-carrying meteor, UFO, pirate, UFO bullet).
struct MobKind {
  std::string sprite;
  Prototype<MobMove> mob;
  static constexpr core::Key<MobKind> kKeys[] = {{"sprite", &MobKind::sprite}};
};

// [meteors]: the pool's tables by kind (tints by level), the pooled template
struct MeteorTable {
  std::vector<std::string> Mob_Img;  // by kind
  Prototype<MobPooling> pool;
  Prototype<MobMove> mob;
  static constexpr core::Key<MeteorTable> kKeys[] = {
      {"Mob_Img", &MeteorTable::Mob_Img, core::Check::Any, MobPooling::kKinds}};
};

// [kings]: by quest
struct KingTable {
  std::vector<std::string> Mob_Img;
  Prototype<KingPool> pool;
  Prototype<MobMove> mob;
  static constexpr core::Key<KingTable> kKeys[] = {
      {"Mob_Img", &KingTable::Mob_Img, core::Check::Any, KingPool::kKinds}};
};

// [stars]
struct StarTable {
  std::string sprite;
  Prototype<StarPooling> pool;
  Prototype<StarMove> star;
  static constexpr core::Key<StarTable> kKeys[] = {{"sprite", &StarTable::sprite}};
};

// [smoke]
struct SmokeTable {
  std::vector<std::string> Smokes_Img;  // by effect kind: meteor deaths, the rest
  float duration = 0;                   // the puff's clip, which ends with SmokeMove.Die
  Prototype<SmokePooling> pool;
  static constexpr size_t kPictures = 2;
  static constexpr core::Key<SmokeTable> kKeys[] = {
      {"Smokes_Img", &SmokeTable::Smokes_Img, core::Check::Any, kPictures},
      {"duration", &SmokeTable::duration, core::Check::Positive},
  };
};

// [projectiles.explosion], [emp]
struct Explosion {
  float duration = 0;  // the clip, which ends with BoomMove.Die
  std::string sprite;
  float size = 1;
  Prototype<BoomMove> boom;
  static constexpr core::Key<Explosion> kKeys[] = {
      {"duration", &Explosion::duration, core::Check::Positive},
      {"sprite", &Explosion::sprite},
      {"size", &Explosion::size, core::Check::Positive},
  };
};

// [projectiles]: the pool's pictures and the projectile template
struct ProjectileTable {
  std::vector<std::string> Bullet_Img;  // 0 ordinary, 1 homing, 2 exploding, 3 satellite, 4 freezing
  Prototype<BulletMove> bullet;
  Explosion explosion;
  static constexpr size_t kKinds = 5;
  static constexpr core::Key<ProjectileTable> kKeys[] = {
      {"Bullet_Img", &ProjectileTable::Bullet_Img, core::Check::Any, kKinds}};
};

// [pools]: the copies each pool makes at start
struct PoolSizes {
  int32_t Mobs = 0, Kings = 0, Stars = 0, Smokes = 0, Texts = 0, Bullets = 0;
  static constexpr core::Key<PoolSizes> kKeys[] = {
      {"Mobs", &PoolSizes::Mobs, core::Check::PoolSize},
      {"Kings", &PoolSizes::Kings, core::Check::PoolSize},
      {"Stars", &PoolSizes::Stars, core::Check::PoolSize},
      {"Smokes", &PoolSizes::Smokes, core::Check::PoolSize},
      {"Texts", &PoolSizes::Texts, core::Check::PoolSize},
      {"Bullets", &PoolSizes::Bullets, core::Check::PoolSize},
  };
};

// [triggers]: world units at scale 1. The magnetic field's disc follows its picture
// (MagnetMove::kRangeAtScaleOne).
struct TriggerShapes {
  float ship_radius = 0, mob_radius = 0, star_radius = 0, bullet_radius = 0;
  core::Vec2 laser_half_extents, laser_offset, shotgun_half_extents, shotgun_offset;
  static constexpr core::Key<TriggerShapes> kKeys[] = {
      {"ship_radius", &TriggerShapes::ship_radius, core::Check::Positive},
      {"mob_radius", &TriggerShapes::mob_radius, core::Check::Positive},
      {"star_radius", &TriggerShapes::star_radius, core::Check::Positive},
      {"bullet_radius", &TriggerShapes::bullet_radius, core::Check::Positive},
      {"laser_half_extents", &TriggerShapes::laser_half_extents, core::Check::Positive},
      {"laser_offset", &TriggerShapes::laser_offset},
      {"shotgun_half_extents", &TriggerShapes::shotgun_half_extents, core::Check::Positive},
      {"shotgun_offset", &TriggerShapes::shotgun_offset},
  };
};

// [services]: settings of the build
struct ServiceSettings {
  std::string leaderboard_best_distance, leaderboard_meteors_destroyed;
  std::string achievement_first_basic_upgrade;
  std::string achievement_addon_a, achievement_addon_b, achievement_addon_c, achievement_addon_d;
  std::string community_page;
  bool sound_on = true;
  static constexpr core::Key<ServiceSettings> kKeys[] = {
      {"leaderboard_best_distance", &ServiceSettings::leaderboard_best_distance},
      {"leaderboard_meteors_destroyed", &ServiceSettings::leaderboard_meteors_destroyed},
      {"achievement_first_basic_upgrade", &ServiceSettings::achievement_first_basic_upgrade},
      {"achievement_addon_a", &ServiceSettings::achievement_addon_a},
      {"achievement_addon_b", &ServiceSettings::achievement_addon_b},
      {"achievement_addon_c", &ServiceSettings::achievement_addon_c},
      {"achievement_addon_d", &ServiceSettings::achievement_addon_d},
      {"community_page", &ServiceSettings::community_page, core::Check::WebAddress},
      {"sound_on", &ServiceSettings::sound_on},
  };
};

// [camera]
struct CameraSettings {
  float half_height = 40;  // world units above and below the ship
  static constexpr core::Key<CameraSettings> kKeys[] = {{.name = "half_height",
                                                         .member = &CameraSettings::half_height,
                                                         .check = core::Check::Positive,
                                                         .was = "halfHeight"}};
};

// [text]: floating reward texts
struct TextSettings {
  float height = 1;  // line height in world units
  static constexpr core::Key<TextSettings> kKeys[] = {
      {"height", &TextSettings::height, core::Check::Positive}};
};

struct SceneData {
  Prototype<CloudSaving> cloud;  // [build]
  Prototype<GMMove> run;         // [run]
  Prototype<PlayerMove> ship;
  PoolSizes pools;
  MeteorTable meteors;
  KingTable kings;
  StarTable stars;
  SmokeTable smoke;
  ProjectileTable projectiles;
  Explosion emp;  // add-on G's shock wave
  std::vector<MobKind> bosses, ufos, pirates;
  MobKind ufoBullet;
  Prototype<LaserMove> laser;
  Prototype<RoboMove> robot;
  TriggerShapes triggers;
  ServiceSettings services;
  CameraSettings camera;
  TextSettings text;
  // A hash of every value read, in reading order: the same for two files that give the game the same
  // values, whatever their comments, layout or key spellings. Recordings carry it.
  uint64_t valuesHash = 0;
};

// How many entries the game's code indexes in each table.
inline constexpr size_t kMeteorKinds = MobPooling::kKinds;
inline constexpr size_t kMeteorLevels = MobPooling::kLevels;
inline constexpr size_t kQuests = KingPool::kKinds;
inline constexpr size_t kBossTemplates = 4;
inline constexpr size_t kUfoTemplates = 7;
inline constexpr size_t kPirateTemplates = 7;
inline constexpr size_t kProjectileKinds = ProjectileTable::kKinds;
inline constexpr size_t kSmokePictures = SmokeTable::kPictures;
inline constexpr size_t kSmokeColours = SmokePooling::kColours;

// The message is "FILE:LINE: key: what is wrong".
class SceneDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses and checks scene data; `sourceName` names it in error messages. Throws SceneDataError.
SceneData ParseSceneData(std::string_view text, const std::string& sourceName);
SceneData LoadSceneData(const std::filesystem::path& file);

}  // namespace scene
