/*
 * Turns TOML text into a SceneData and reports bad input as SceneDataError. The text passes a
 * bounds check and the parser, then one root reader hands each table to its own function, which
 * fills plain structs and shared prototypes. Checks that span several tables run after those
 * tables are read. All reading feeds one digest, so the order of the reads is part of the
 * resulting hash.
 */
#include "scene/SceneData.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/PrintableText.hpp"
#include "scene/TomlGuard.hpp"
#include "scene/TomlReader.hpp"

namespace scene {

namespace {

// A prototype of T read from one table through the key lists given.
template <class T, class... Lists>
Prototype<T> Made(TableReader& table, const Lists&... lists) {
  // The object is writable only inside this function; the return converts it to a pointer to
  // const, which is what the scene data shares.
  auto made = std::make_shared<T>();
  (Read(table, *made, lists), ...);
  return made;
}

// The by-value counterpart of Made. Both can run on the same reader, so one TOML table can fill a
// struct and several prototypes.
template <class T, class... Lists>
T Filled(TableReader& table, const Lists&... lists) {
  T filled;
  (Read(table, filled, lists), ...);
  return filled;
}

// Like ReadRun, takes the root and opens its table itself; most readers below get their table
// already opened.
Prototype<CloudSaving> ReadBuild(TableReader& root) {
  TableReader build = root.Table("build");
  auto made = std::make_shared<CloudSaving>();
  Read(build, *made, CloudSaving::kBuild);
  build.Finish();
  return made;
}

Prototype<GMMove> ReadRun(TableReader& root) {
  TableReader run = root.Table("run");
  auto made = std::make_shared<GMMove>();
  Read(run, *made, GMMove::kTuning);
  run.Finish();
  return made;
}

Prototype<PlayerMove> ReadShip(TableReader t) {
  t.Retired("CoolMax", "the shop refresh sets it from the basic weapon's level at start");
  auto made = Made<PlayerMove>(t, PlayerMove::kTuning);
  t.Finish();
  return made;
}

// One table fills three targets: the struct's own keys, the pool's tuning and the template's
// placement. Finish has to wait until the last of them has been read. The readers for kings and
// stars follow the same pattern.
MeteorTable ReadMeteors(TableReader t) {
  auto m = Filled<MeteorTable>(t, MeteorTable::kKeys);
  m.pool = Made<MobPooling>(t, MobPooling::kTuning);
  m.mob = Made<MobMove>(t, MobMove::kPlacement);
  t.Finish();
  return m;
}

KingTable ReadKings(TableReader t) {
  auto k = Filled<KingTable>(t, KingTable::kKeys);
  k.pool = Made<KingPool>(t, KingPool::kTuning);
  k.mob = Made<MobMove>(t, MobMove::kPlacement);
  t.Finish();
  return k;
}

StarTable ReadStars(TableReader t) {
  auto s = Filled<StarTable>(t, StarTable::kKeys);
  s.pool = Made<StarPooling>(t, StarPooling::kTuning);
  s.star = Made<StarMove>(t, StarMove::kTuning);
  t.Finish();
  return s;
}

SmokeTable ReadSmoke(TableReader t) {
  auto s = Filled<SmokeTable>(t, SmokeTable::kKeys);
  s.pool = Made<SmokePooling>(t, SmokePooling::kTuning);
  t.Finish();
  return s;
}

// Serves both the explosion nested in the projectiles table and the separate emp table.
Explosion ReadExplosion(TableReader t) {
  auto e = Filled<Explosion>(t, Explosion::kKeys);
  e.boom = Made<BoomMove>(t, BoomMove::kTuning);
  t.Finish();
  return e;
}

ProjectileTable ReadProjectiles(TableReader t) {
  auto p = Filled<ProjectileTable>(t, ProjectileTable::kKeys);
  p.bullet = Made<BulletMove>(t, BulletMove::kTuning);
  // The nested table is read before its parent is finished.
  p.explosion = ReadExplosion(t.Table("explosion"));
  t.Finish();
  return p;
}

// A copied hostile kind. Bosses carry no gun.
MobKind ReadMobKind(TableReader t, bool armed) {
  // Only the picture name lands in the struct itself; the behaviour's values go into the
  // prototype. An unarmed kind skips the kGun list, so those members keep the class's defaults.
  auto kind = Filled<MobKind>(t, MobKind::kKeys);
  kind.mob = armed ? Made<MobMove>(t, MobMove::kPlacement, MobMove::kKind, MobMove::kGun)
                   : Made<MobMove>(t, MobMove::kPlacement, MobMove::kKind);
  t.Finish();
  return kind;
}

// The entries keep the order in which the reader hands them over, and each gets its own prototype.
// The count is passed on to the reader.
std::vector<MobKind> ReadMobKinds(TableReader& root, std::string_view key, size_t count, bool armed) {
  std::vector<MobKind> kinds;
  for (TableReader& t : root.Tables(key, count)) kinds.push_back(ReadMobKind(t, armed));
  return kinds;
}

// A UFO bullet starts where its shooter is and fires nothing: only its own values.
MobKind ReadUfoBullet(TableReader t) {
  for (std::string_view unused : {"FarAway", "UFOMax", "UFOCur"})
    t.Retired(unused, "a UFO bullet starts at its shooter and fires nothing");
  auto kind = Filled<MobKind>(t, MobKind::kKeys);
  // The kPlacement and kGun lists are left out, so their members stay at the class's defaults.
  kind.mob = Made<MobMove>(t, MobMove::kKind);
  t.Finish();
  return kind;
}

// A table read whole into one struct.
template <class T>
T ReadTable(TableReader& root, std::string_view key) {
  TableReader t = root.Table(key);
  auto filled = Filled<T>(t, T::kKeys);
  t.Finish();
  return filled;
}

// Like ReadTable, but fills a shared prototype from kTuning instead of a struct from kKeys.
template <class T>
Prototype<T> ReadBehaviour(TableReader& root, std::string_view key) {
  TableReader t = root.Table(key);
  auto made = Made<T>(t, T::kTuning);
  t.Finish();
  return made;
}

// The effect indexes that explosion templates carry must exist in the smoke tables.
void CheckEffects(TableReader& root, const SceneData& data) {
  auto check = [&](const Explosion& e, std::string_view table) {
    // The cast turns a negative index into a huge one, so a single comparison covers both ends.
    // With two pictures, 0 and 1 pass while 2 and -1 are reported.
    if (static_cast<size_t>(e.boom->EffectNum) >= data.smoke.Smokes_Img.size())
      root.Fail(table,
                "EffectNum " + std::to_string(e.boom->EffectNum) + " has no picture in smoke.Smokes_Img");
    if (static_cast<size_t>(e.boom->EffectLev) >= data.smoke.pool->Smokes_Clr.size())
      root.Fail(table,
                "EffectLev " + std::to_string(e.boom->EffectLev) + " has no colour in smoke.Smokes_Clr");
  };
  // Both explosions and the smoke table must be read by now, because the check follows their
  // prototype pointers.
  check(data.projectiles.explosion, "projectiles");
  check(data.emp, "emp");
}

}  // namespace

SceneData ParseSceneData(std::string_view text, const std::string& sourceName) {
  // Runs before the parser, so text beyond the limits never reaches it.
  if (const std::optional<TomlTooDeep> bounds = CheckTomlBounds(text))
    throw SceneDataError(sourceName + ":" + std::to_string(bounds->line) + ": TOML limits: " + bounds->what);
  // Declared outside the try block because the root reader works on it until the end of the
  // function.
  toml::table document;
  try {
    document = toml::parse(text, sourceName);
  } catch (const toml::parse_error& error) {
    throw SceneDataError(sourceName + ":" + std::to_string(std::max<uint32_t>(1, error.source().begin.line)) +
                         ": TOML syntax: " + core::PrintableText(error.description()));
  }
  SceneData data;
  core::Fnv1a digest;
  // Values enter the digest in reading order. Swapping two of the reads below would change
  // valuesHash for an unchanged file, and recordings carry that hash.
  TableReader root(document, "", sourceName, &digest);
  data.cloud = ReadBuild(root);
  data.run = ReadRun(root);
  data.services = ReadTable<ServiceSettings>(root, "services");
  data.camera = ReadTable<CameraSettings>(root, "camera");
  data.ship = ReadShip(root.Table("ship"));
  data.pools = ReadTable<PoolSizes>(root, "pools");
  data.meteors = ReadMeteors(root.Table("meteors"));
  data.kings = ReadKings(root.Table("kings"));
  data.stars = ReadStars(root.Table("stars"));
  data.smoke = ReadSmoke(root.Table("smoke"));
  data.projectiles = ReadProjectiles(root.Table("projectiles"));
  data.emp = ReadExplosion(root.Table("emp"));
  data.bosses = ReadMobKinds(root, "bosses", kBossTemplates, false);
  data.ufos = ReadMobKinds(root, "ufos", kUfoTemplates, true);
  data.pirates = ReadMobKinds(root, "pirates", kPirateTemplates, true);
  data.ufoBullet = ReadUfoBullet(root.Table("ufo_bullet"));
  data.laser = ReadBehaviour<LaserMove>(root, "laser");
  data.robot = ReadBehaviour<RoboMove>(root, "robot");
  data.text = ReadTable<TextSettings>(root, "text");
  {
    // Read by hand rather than through ReadTable because of the retired key, which must be handled
    // before Finish.
    TableReader triggers = root.Table("triggers");
    triggers.Retired("magnet_radius", "the field's disc follows its picture, 6.5 units across at scale 1");
    data.triggers = Filled<TriggerShapes>(triggers, TriggerShapes::kKeys);
    triggers.Finish();
  }
  CheckEffects(root, data);
  root.Finish();
  // Taken after the last read, so that the hash covers every table.
  data.valuesHash = digest.Value();
  return data;
}

SceneData LoadSceneData(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are in the file, with no newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneDataError(file.string() + ":1: scene data: cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSceneData(text.str(), file.string());
}

}  // namespace scene
