#include "scene/SceneData.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/PrintableText.hpp"
#include "scene/TomlGuard.hpp"
#include "scene/TomlReader.hpp"

namespace scene {

namespace {

RunTuning ReadRun(TableReader& root) {
  TableReader build = root.Table("build");
  TableReader run = root.Table("run");
  RunTuning r;
  r.Version = build.Int("Version");
  if (r.Version < kFirstVersionWithQuestCooldowns)
    build.Fail("Version", "must be " + std::to_string(kFirstVersionWithQuestCooldowns) +
                              " or later, so that cloud saves of this build restore their quest cooldowns");
  build.Finish();
  r.CoolMax = run.Float("CoolMax", Check::NonNegative);
  r.EarthCoolMax = run.Float("EarthCoolMax", Check::Positive);
  r.StarMax = run.Float("StarMax", Check::NonNegative);
  r.BossMax = run.Float("BossMax", Check::NonNegative);
  r.UFOMax = run.Float("UFOMax", Check::NonNegative);
  r.PirateMax = run.Float("PirateMax", Check::NonNegative);
  r.QuestCoolMax = run.Floats("QuestCoolMax", kQuests, Check::Positive);
  r.CoolCur = run.Float("CoolCur");
  r.BossCur = run.Float("BossCur");
  r.UFOCur = run.Float("UFOCur");
  r.PirateCur = run.Float("PirateCur");
  r.StarStr = run.Float("StarStr");
  r.SaveTime = run.Float("SaveTime");
  r.BestLightYear = run.Float("BestLightYear", Check::NonNegative);
  run.Finish();
  return r;
}

ShipTuning ReadShip(TableReader t) {
  ShipTuning s;
  s.SaveTime = t.Float("SaveTime");
  s.CoolMax = t.Float("CoolMax", Check::Positive);
  s.BigBang_CoolMax = t.Float("BigBang_CoolMax", Check::Positive);
  s.BigBang_Power = t.Float("BigBang_Power", Check::NonNegative);
  s.Barrier_CoolMax = t.Float("Barrier_CoolMax", Check::Positive);
  s.Barrier_Power = t.Float("Barrier_Power", Check::NonNegative);
  s.CoolCur = t.Float("CoolCur");
  s.CoolCurA = t.Float("CoolCurA");
  s.CoolCurB = t.Float("CoolCurB");
  s.CoolCurC = t.Float("CoolCurC");
  s.CoolCurE = t.Float("CoolCurE");
  s.CoolCurF = t.Float("CoolCurF");
  s.CoolCurG = t.Float("CoolCurG");
  s.CoolCurI = t.Float("CoolCurI");
  s.AngleF = t.Float("AngleF");
  t.Finish();
  return s;
}

PoolSizes ReadPools(TableReader t) {
  PoolSizes p;
  p.Mobs = t.Int("Mobs", Check::PoolSize);
  p.Kings = t.Int("Kings", Check::PoolSize);
  p.Stars = t.Int("Stars", Check::PoolSize);
  p.Smokes = t.Int("Smokes", Check::PoolSize);
  p.Texts = t.Int("Texts", Check::PoolSize);
  p.Bullets = t.Int("Bullets", Check::PoolSize);
  t.Finish();
  return p;
}

MeteorTable ReadMeteors(TableReader t) {
  MeteorTable m;
  m.Mob_HPa = t.Doubles("Mob_HPa", kMeteorKinds);
  m.Mob_HPb = t.Doubles("Mob_HPb", kMeteorKinds);
  m.Mob_Spa = t.Floats("Mob_Spa", kMeteorKinds);
  m.Mob_Spb = t.Floats("Mob_Spb", kMeteorKinds);
  m.Mob_Mya = t.Floats("Mob_Mya", kMeteorKinds);
  m.Mob_Myb = t.Floats("Mob_Myb", kMeteorKinds);
  m.Mob_Dfa = t.Floats("Mob_Dfa", kMeteorKinds);
  m.Mob_Dfb = t.Floats("Mob_Dfb", kMeteorKinds);
  m.Mob_Max = t.Floats("Mob_Max", kMeteorKinds);
  m.Mob_Img = t.Texts("Mob_Img", kMeteorKinds);
  m.Mob_Clr = t.Colors("Mob_Clr", kMeteorLevels);
  m.FarAway = t.Float("FarAway", Check::Positive);
  t.Finish();
  return m;
}

KingTable ReadKings(TableReader t) {
  KingTable k;
  k.Mob_HPa = t.Doubles("Mob_HPa", kQuests, Check::Positive);
  k.Mob_Dfa = t.Floats("Mob_Dfa", kQuests);
  k.Mob_Spa = t.Floats("Mob_Spa", kQuests);
  k.Mob_Mya = t.Floats("Mob_Mya", kQuests);
  k.Mob_Max = t.Floats("Mob_Max", kQuests);
  k.Mob_Img = t.Texts("Mob_Img", kQuests);
  k.Mob_Clr = t.Colors("Mob_Clr", kQuests);
  k.FarAway = t.Float("FarAway", Check::Positive);
  t.Finish();
  return k;
}

StarTable ReadStars(TableReader t) {
  StarTable s;
  s.Star_Spa = t.Floats("Star_Spa", 1);
  s.Star_Spb = t.Floats("Star_Spb", 1);
  s.Star_Mya = t.Floats("Star_Mya", 1);
  s.Star_Myb = t.Floats("Star_Myb", 1);
  s.Star_Max = t.Floats("Star_Max", 1);
  s.FarAway = t.Float("FarAway", Check::Positive);
  s.sprite = t.Text("sprite");
  t.Finish();
  return s;
}

SmokeTable ReadSmoke(TableReader t) {
  SmokeTable s;
  s.Smokes_Img = t.Texts("Smokes_Img", kSmokePictures);
  s.Smokes_Clr = t.Colors("Smokes_Clr", kSmokeColours);
  s.duration = t.Float("duration", Check::Positive);
  t.Finish();
  return s;
}

ExplosionTemplate ReadExplosion(TableReader t) {
  ExplosionTemplate e;
  e.Range = t.Float("Range", Check::NonNegative);
  e.EffectNum = t.Int("EffectNum", Check::NonNegative);
  e.EffectLev = t.Int("EffectLev", Check::NonNegative);
  e.duration = t.Float("duration", Check::Positive);
  e.sprite = t.Text("sprite");
  e.size = t.Float("size", Check::Positive);
  t.Finish();
  return e;
}

ProjectileTemplate ReadProjectiles(TableReader t) {
  ProjectileTemplate p;
  p.Bullet_Img = t.Texts("Bullet_Img", kProjectileKinds);
  p.BoomRate = t.Float("BoomRate", Check::NonNegative);
  p.explosion = ReadExplosion(t.Table("explosion"));
  t.Finish();
  return p;
}

// A copied hostile kind. Bosses carry no gun: unarmed templates leave UFOMax and UFOCur out (0).
MobTemplate ReadMobTemplate(TableReader t, bool armed) {
  MobTemplate m;
  m.sprite = t.Text("sprite");
  m.HPPoint = t.Double("HPPoint", Check::Positive);
  m.Speed = t.Float("Speed", Check::NonNegative);
  m.LifeTime = t.Float("LifeTime", Check::Positive);
  m.FarAway = t.Float("FarAway", Check::NonNegative);
  m.MoneyAdd = t.Float("MoneyAdd", Check::NonNegative);
  m.Defense = t.Float("Defense");
  m.MaxLY = t.Float("MaxLY", Check::NonNegative);
  if (armed) {
    m.UFOMax = t.Float("UFOMax", Check::NonNegative);
    m.UFOCur = t.Float("UFOCur");
  }
  t.Finish();
  return m;
}

std::vector<MobTemplate> ReadTemplates(TableReader& root, std::string_view key, size_t count, bool armed) {
  std::vector<MobTemplate> templates;
  for (TableReader& t : root.Tables(key, count)) templates.push_back(ReadMobTemplate(t, armed));
  return templates;
}

TriggerShapes ReadTriggers(TableReader t) {
  TriggerShapes s;
  s.ship_radius = t.Float("ship_radius", Check::Positive);
  s.mob_radius = t.Float("mob_radius", Check::Positive);
  s.star_radius = t.Float("star_radius", Check::Positive);
  s.bullet_radius = t.Float("bullet_radius", Check::Positive);
  s.magnet_radius = t.Float("magnet_radius", Check::Positive);
  s.laser = {t.Pair("laser_half_extents", Check::Positive), t.Pair("laser_offset")};
  s.shotgun = {t.Pair("shotgun_half_extents", Check::Positive), t.Pair("shotgun_offset")};
  t.Finish();
  return s;
}

ServiceSettings ReadServices(TableReader t) {
  ServiceSettings s;
  s.leaderboard_best_distance = t.Text("leaderboard_best_distance");
  s.leaderboard_meteors_destroyed = t.Text("leaderboard_meteors_destroyed");
  s.achievement_first_basic_upgrade = t.Text("achievement_first_basic_upgrade");
  s.achievement_addon_a = t.Text("achievement_addon_a");
  s.achievement_addon_b = t.Text("achievement_addon_b");
  s.achievement_addon_c = t.Text("achievement_addon_c");
  s.achievement_addon_d = t.Text("achievement_addon_d");
  s.community_page = t.Text("community_page");
  if (s.community_page.rfind("https://", 0) != 0 && s.community_page.rfind("http://", 0) != 0)
    t.Fail("community_page", "must be a web address starting with https://");
  s.sound_on = t.Bool("sound_on");
  t.Finish();
  return s;
}

// The effect indexes that explosion templates carry must exist in the smoke tables.
void CheckEffects(TableReader& root, const SceneData& data) {
  auto check = [&](const ExplosionTemplate& e, std::string_view table) {
    if (static_cast<size_t>(e.EffectNum) >= data.smoke.Smokes_Img.size())
      root.Fail(table, "EffectNum " + std::to_string(e.EffectNum) + " has no picture in smoke.Smokes_Img");
    if (static_cast<size_t>(e.EffectLev) >= data.smoke.Smokes_Clr.size())
      root.Fail(table, "EffectLev " + std::to_string(e.EffectLev) + " has no colour in smoke.Smokes_Clr");
  };
  check(data.projectiles.explosion, "projectiles");
  check(data.emp, "emp");
}

}  // namespace

SceneData ParseSceneData(std::string_view text, const std::string& sourceName) {
  if (const std::optional<TomlTooDeep> bounds = CheckTomlBounds(text))
    throw SceneDataError(sourceName + ":" + std::to_string(bounds->line) + ": TOML limits: " + bounds->what);
  toml::table document;
  try {
    document = toml::parse(text, sourceName);
  } catch (const toml::parse_error& error) {
    throw SceneDataError(sourceName + ":" + std::to_string(std::max<uint32_t>(1, error.source().begin.line)) +
                         ": TOML syntax: " + core::PrintableText(error.description()));
  }
  TableReader root(document, "", sourceName);
  SceneData data;
  data.run = ReadRun(root);
  data.services = ReadServices(root.Table("services"));
  {
    TableReader camera = root.Table("camera");
    data.cameraHalfHeight = camera.Float("halfHeight", Check::Positive);
    camera.Finish();
  }
  data.ship = ReadShip(root.Table("ship"));
  data.pools = ReadPools(root.Table("pools"));
  data.meteors = ReadMeteors(root.Table("meteors"));
  data.kings = ReadKings(root.Table("kings"));
  data.stars = ReadStars(root.Table("stars"));
  data.smoke = ReadSmoke(root.Table("smoke"));
  data.projectiles = ReadProjectiles(root.Table("projectiles"));
  data.emp = ReadExplosion(root.Table("emp"));
  data.bosses = ReadTemplates(root, "bosses", kBossTemplates, false);
  data.ufos = ReadTemplates(root, "ufos", kUfoTemplates, true);
  data.pirates = ReadTemplates(root, "pirates", kPirateTemplates, true);
  data.ufoBullet = ReadMobTemplate(root.Table("ufo_bullet"), true);
  {
    TableReader laser = root.Table("laser");
    data.laserCoolMax = laser.Float("CoolMax", Check::NonNegative);
    laser.Finish();
    TableReader robot = root.Table("robot");
    data.robotSpeed = robot.Float("Speed", Check::NonNegative);
    data.robotRange = robot.Float("Range", Check::NonNegative);
    robot.Finish();
    TableReader textTable = root.Table("text");
    data.textHeight = textTable.Float("height", Check::Positive);
    textTable.Finish();
  }
  data.triggers = ReadTriggers(root.Table("triggers"));
  CheckEffects(root, data);
  root.Finish();
  return data;
}

SceneData LoadSceneData(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneDataError(file.string() + ":1: scene data: cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSceneData(text.str(), file.string());
}

}  // namespace scene
