/*
 * Builds a playable scene in memory: the constructor connects the services, makes the templates,
 * wires the world and its pools and then wakes the scene, in that order, because each stage uses
 * what the one before it set. A test then sets fields on the run controller and the ship, asks a
 * pool or Spawn for a copy, and calls Step to let the rules act. The helpers find pooled copies by
 * their Using flag and read back texts, smoke and counters. The scene owns the objects; the raw
 * pointers kept beside it are only views of them.
 */
#pragma once
// A small headless scene with the run controller's object and its six pools, the ship, the sound
// objects and the templates of every meteor kind, star, smoke, text, projectile and explosion, set
// up as the scene builder would. Header-only: the pool benchmark builds the same scene.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Color.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/KingPool.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/MobPooling.hpp"
#include "meteors/SmokeMove.hpp"
#include "meteors/SmokePooling.hpp"
#include "meteors/StarMove.hpp"
#include "meteors/StarPooling.hpp"
#include "meteors/TextMove.hpp"
#include "meteors/TextPooling.hpp"
#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/Os.hpp"
#include "platform/Physics.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Render.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"
#include "weapons/BoomMove.hpp"
#include "weapons/BulletMove.hpp"
#include "weapons/BulletPooling.hpp"

namespace meteors_test {

// The run controller and the ship with their own hooks silenced: the test sets the run's and the
// ship's state itself, and nothing spawns, fires or loads behind its back.
class QuietGM : public GMMove {
 public:
  // Only these hooks are emptied. Change and the rest of GMMove still run, so tests can pause and
  // resume the run and see real quest results.
  void OnStart() override {}
  void OnFrame() override {}
  void OnFixedStep() override {}
};
class QuietPlayer : public PlayerMove {
 public:
  void OnStart() override {}
  void OnFixedStep() override {}
};

struct PoolSizes {
  int mobs = 4, kings = 1, stars = 4, smokes = 8, texts = 8, bullets = 4;
};

// Length of the per-kind tables and of the sprite list of the ordinary meteors; kLevels is the
// length of their tint list.
inline constexpr int kKinds = 17;
inline constexpr int kLevels = 7;
// Tests that want a contact place a meteor 0.5 from the centre, well inside this radius.
inline constexpr float kShipRadius = 1.5f;
// At 0.02 s a step this is 25 steps, so smoke from a death is still in use when a test counts it a
// step or two later.
inline constexpr float kSmokeSeconds = 0.5f;
inline constexpr float kBoomSeconds = 0.3f;

// An instance has to stay where it was built: services holds the addresses of its sibling members,
// and the pools and templates are reached through raw pointers.
class MeteorScene {
 public:
  explicit MeteorScene(PoolSizes sizes = {}, uint64_t seed = 1) {
    services.prefs = &prefs;
    services.audio = &audio;
    services.os = &os;
    // Sizes, spins and sides are drawn from this generator, so a fixed seed makes a run
    // repeatable. A test may also copy the generator to learn the next roll in advance.
    services.random.Seed(seed);
    scene = std::make_unique<eng::Scene>(services);
    // The pairs that matter here are a meteor or a star with the ship, and a projectile with a
    // meteor. The matching layers are set on the template colliders and on the ship's hull.
    scene->SetLayersInteract(eng::Layer::Mob, eng::Layer::Ship, true);
    scene->SetLayersInteract(eng::Layer::Star, eng::Layer::Ship, true);
    scene->SetLayersInteract(eng::Layer::Projectile, eng::Layer::Mob, true);
    BuildTemplates();
    BuildWorld(sizes);
    // Waking comes last, so that whatever runs then finds the templates, tables, slots and sounds
    // already in place.
    scene->Awake();
  }

  eng::Scene& s() { return *scene; }
  // Runs fixed steps without a frame, so an object destroyed on the way stays pending and
  // references to it remain usable; a test that needs the removal itself calls Frame on the scene.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) scene->FixedStep();
  }

  // Copies in play.
  template <class T>
  std::vector<T*> InUse(const std::vector<eng::Ref<eng::GameObject>>& slots) const {
    // The Using flag decides, not whether the object is active. Empty slots are skipped, but a
    // filled slot must carry T, since the component is used unchecked. The result follows slot
    // order, not the order in which copies were handed out.
    std::vector<T*> out;
    for (const auto& slot : slots)
      if (slot && slot->GetComponent<T>()->Using) out.push_back(slot->GetComponent<T>());
    return out;
  }
  // An index past the pool's end throws std::out_of_range; the slot itself is not checked, so it
  // must already hold a copy.
  MobMove& Mob(size_t i) { return *mobs->Mobs.at(i)->GetComponent<MobMove>(); }
  MobMove& King() { return *kings->Mobs.at(0)->GetComponent<MobMove>(); }
  StarMove& Star(size_t i) { return *stars->Stars.at(i)->GetComponent<StarMove>(); }
  BulletMove& Bullet(size_t i) { return *bullets->Bullets.at(i)->GetComponent<BulletMove>(); }
  eng::Body& BodyOf(const eng::Component& c) { return *c.gameObject().GetComponent<eng::Body>(); }
  // Moves the transform only and leaves the body's velocity alone; an overlap made this way takes
  // effect in the next live step.
  void Place(const eng::Component& c, core::Vec3 at) { c.gameObject().transform().SetPosition(at); }

  // Hands out one ordinary meteor and returns it (the copy whose `Using` the request set).
  MobMove& MakeMob(int32_t num = 0, int32_t lev = 0) {
    // The pool's request is not used for a result, so the copy is found by comparing flags: the
    // first slot that was free before and is in use afterwards. With slots 0 and 1 taken and 2
    // newly set, Mob(2) is returned.
    std::vector<bool> before;
    for (const auto& slot : mobs->Mobs) before.push_back(slot->GetComponent<MobMove>()->Using);
    mobs->MakeMob(num, lev);
    for (size_t i = 0; i < before.size(); ++i)
      if (!before[i] && Mob(i).Using) return Mob(i);
    // Reached when no slot went from free to in use, for example because all were already taken.
    // Throwing stops the test here instead of handing it a wrong meteor.
    throw std::logic_error("MeteorScene::MakeMob: the request handed out no meteor");
  }
  // A copy of a non-pooled template (rock carrier, UFO, pirate, UFO bullet), as the run controller
  // makes them, at the run controller's position.
  MobMove& Spawn(eng::GameObject& original) {
    // The templates of these kinds carry Using = true themselves, since no pool sets it for them.
    // Once such a copy has died, the returned reference lasts only until the end of the next
    // Frame.
    return *scene->Instantiate(original, gmObject->transform().Position(), 0).GetComponent<MobMove>();
  }

  // The floating texts in use, in slot order.
  std::vector<eng::WorldText*> Texts() const {
    std::vector<eng::WorldText*> out;
    for (TextMove* text : InUse<TextMove>(texts->Texts)) out.push_back(text->gameObject().GetComponent<eng::WorldText>());
    return out;
  }
  std::string LastText() const {
    // The last slot in use, which is the newest text only while slots fill in order; tests that
    // read it have one text showing. With none showing the result is empty, which the tests use to
    // mean no text.
    auto shown = Texts();
    return shown.empty() ? std::string() : shown.back()->text;
  }
  std::vector<SmokeMove*> Smokes() const { return InUse<SmokeMove>(smokes->Smokes); }
  // Number of active objects that carry T (copies of templates included).
  template <class T>
  int CountActive() const {
    int n = 0;
    for (eng::GameObject* o : scene->ObjectsInCreationOrder())
      if (!o->isTemplate() && o->activeInHierarchy() && o->GetComponent<T>() != nullptr) ++n;
    return n;
  }
  int64_t Stat(const std::string& name) const {
    // Looks the counter up without creating it, so one that was never raised reads as 0.
    auto it = services.stats.find(name);
    return it == services.stats.end() ? 0 : it->second;
  }

  // Declaration order matters: members are destroyed in reverse, so the scene goes first, while
  // the services and the stores they point to still exist.
  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  eng::RecordingOs os;
  eng::Services services;
  std::unique_ptr<eng::Scene> scene;

  eng::GameObject* gmObject = nullptr;
  GMMove* gm = nullptr;
  PlayerMove* player = nullptr;
  MobPooling* mobs = nullptr;
  KingPool* kings = nullptr;
  StarPooling* stars = nullptr;
  SmokePooling* smokes = nullptr;
  TextPooling* texts = nullptr;
  BulletPooling* bullets = nullptr;
  eng::AudioSource* finishSound = nullptr;
  eng::AudioSource* starSound = nullptr;
  eng::UiLabel* questEnd = nullptr;
  eng::GameObject* questResult = nullptr;

  eng::GameObject* mobTemplate = nullptr;
  eng::GameObject* kingTemplate = nullptr;
  eng::GameObject* bossTemplate = nullptr;
  eng::GameObject* ufoTemplate = nullptr;
  eng::GameObject* pirateTemplate = nullptr;
  eng::GameObject* ufoBulletTemplate = nullptr;
  eng::GameObject* starTemplate = nullptr;
  eng::GameObject* smokeTemplate = nullptr;
  eng::GameObject* textTemplate = nullptr;
  eng::GameObject* bulletTemplate = nullptr;
  eng::GameObject* boomTemplate = nullptr;

 private:
  // A hostile object template: sprite, body, trigger, the frozen look as a hidden child.
  eng::GameObject& MobTemplate(const std::string& name, MobMove& setUp) {
    // setUp is the starting state of the new component. Ice is set on the component and not on
    // setUp, so a kind whose set-up is copied from another's does not take over that kind's ice.
    eng::GameObject& t = scene->CreateTemplate(name, std::string(core::kTagMob));
    t.AddComponent<eng::SpriteRenderer>();
    t.AddComponent<eng::Body>();
    t.AddComponent<eng::Collider>().layer = eng::Layer::Mob;
    eng::GameObject& ice = scene->CreateTemplate("Ice", "", &t);
    ice.AddComponent<eng::SpriteRenderer>();
    MobMove& mob = t.AddComponent<MobMove>(setUp);
    mob.Ice = &ice;
    return t;
  }

  // Gives the object a single clip that is also its default state, with the event at its end
  // naming the method that finishes it, such as SmokeMove.Die.
  static eng::Animator& OneShot(eng::GameObject& o, const std::string& state, float seconds, const std::string& event) {
    auto& animator = o.AddComponent<eng::Animator>();
    eng::AnimClip clip;
    clip.duration = seconds;
    clip.endEvent = event;
    animator.states[state] = clip;
    animator.defaultState = state;
    return animator;
  }

  void BuildTemplates() {
    // Health, speed and reward are left out here because the pools have tables for them; the kinds
    // made by Spawn have no pool and need their numbers on the template.
    MobMove ordinary;
    ordinary.FarAway = 50;
    mobTemplate = &MobTemplate("Mob", ordinary);
    MobMove king = ordinary;
    king.King = true;
    kingTemplate = &MobTemplate("KingMob", king);

    // Built before the UFO and the pirate, which both point to this template. It starts from a
    // fresh MobMove, so it does not take the FarAway of 50 that the others share.
    MobMove bullet;
    bullet.Bullet = true;
    bullet.Using = true;
    // Health per unit of size: a bullet of size 2.5 starts with 25.
    bullet.HPPoint = 10;
    bullet.Speed = 12;
    bullet.LifeTime = 10;
    bullet.MoneyAdd = 0.5f;
    bullet.MaxLY = 100;
    ufoBulletTemplate = &MobTemplate("UFOBullet", bullet);

    MobMove boss = ordinary;
    boss.Boss = true;
    boss.Using = true;
    boss.HPPoint = 100;
    boss.Speed = 2;
    boss.LifeTime = 30;
    boss.MoneyAdd = 1;
    boss.MaxLY = 100;
    bossTemplate = &MobTemplate("Boss", boss);

    // Takes the rock carrier's health, life, reward and FarAway, so its Boss flag has to be
    // cleared or the copy would count as both kinds.
    MobMove ufo = boss;
    ufo.Boss = false;
    ufo.UFO = true;
    ufo.Speed = 5;
    // UFOMax is the time between shots and UFOCur what is left of it, so the first shot comes
    // after about a second.
    ufo.UFOMax = 1;
    ufo.UFOCur = 1;
    ufoTemplate = &MobTemplate("UFO", ufo);
    ufoTemplate->GetComponent<MobMove>()->UFOBullet = ufoBulletTemplate;

    MobMove pirate = ufo;
    pirate.UFO = false;
    pirate.Pirate = true;
    pirateTemplate = &MobTemplate("Pirate", pirate);
    // The UFO's bullet was set on its template's component, not on the local ufo that pirate was
    // copied from, so it has to be set again here.
    pirateTemplate->GetComponent<MobMove>()->UFOBullet = ufoBulletTemplate;

    starTemplate = &scene->CreateTemplate("Star", std::string(core::kTagStar));
    starTemplate->AddComponent<eng::SpriteRenderer>();
    starTemplate->AddComponent<eng::Body>();
    starTemplate->AddComponent<eng::Collider>().layer = eng::Layer::Star;
    starTemplate->AddComponent<StarMove>().FarAway = 50;

    smokeTemplate = &scene->CreateTemplate("Smoke");
    eng::GameObject& smokeBody = scene->CreateTemplate("Body", "", smokeTemplate);
    smokeBody.AddComponent<eng::SpriteRenderer>();
    smokeTemplate->AddComponent<SmokeMove>().Body = &smokeBody;
    OneShot(*smokeTemplate, "Puff", kSmokeSeconds, "SmokeMove.Die");

    textTemplate = &scene->CreateTemplate("Text");
    auto& label = textTemplate->AddComponent<eng::WorldText>();
    textTemplate->AddComponent<TextMove>().Txt_Alp = &label;

    // Made before the projectile, whose Boom field takes this pointer.
    boomTemplate = &scene->CreateTemplate("Boom");
    boomTemplate->AddComponent<eng::SpriteRenderer>();
    auto& boom = boomTemplate->AddComponent<BoomMove>();
    boom.Range = 3;
    boom.EffectNum = 1;
    boom.EffectLev = 2;
    OneShot(*boomTemplate, "Blast", kBoomSeconds, "BoomMove.Die");

    bulletTemplate = &scene->CreateTemplate("Bullet");
    bulletTemplate->AddComponent<eng::SpriteRenderer>();
    bulletTemplate->AddComponent<eng::Body>();
    auto& trigger = bulletTemplate->AddComponent<eng::Collider>();
    trigger.layer = eng::Layer::Projectile;
    trigger.radius = 0.3f;
    auto& shot = bulletTemplate->AddComponent<BulletMove>();
    shot.Boom = boomTemplate;
    shot.BoomRate = 0.5f;
  }

  // T comes from the literal and must match the field's element type: Table(10.0) gives doubles
  // for health, Table(3.0f) floats for speed. Every kind gets the same value, so the kind a test
  // picks does not change the numbers.
  template <class T>
  static std::vector<T> Table(T value) { return std::vector<T>(kKinds, value); }
  // Makes n empty references, the slots for a pool to fill. A negative n would become a huge size
  // and throw.
  static std::vector<eng::Ref<eng::GameObject>> Copies(int n) { return std::vector<eng::Ref<eng::GameObject>>(static_cast<size_t>(n)); }
  static std::vector<eng::SpriteId> Sprites(const std::string& prefix, int n) {
    std::vector<eng::SpriteId> out;
    for (int i = 0; i < n; ++i) out.push_back(eng::InternSprite(prefix + std::to_string(i)));
    return out;
  }
  // Green falls by 0.1 a level to keep the tints distinct: seven levels run from 1.0 to 0.4. More
  // than eleven would take it below zero.
  static std::vector<core::Color> Tints(int n) {
    std::vector<core::Color> out;
    for (int i = 0; i < n; ++i) out.push_back({1, 1.0f - 0.1f * static_cast<float>(i), 1, 1});
    return out;
  }

  void BuildWorld(PoolSizes sizes) {
    eng::GameObject& finish = scene->CreateObject("Finish", std::string(core::kTagFinish));
    finishSound = &finish.AddComponent<eng::AudioSource>();
    finishSound->clip = "boom";
    eng::GameObject& starSoundObject = scene->CreateObject("StarSound", std::string(core::kTagStarSound));
    starSound = &starSoundObject.AddComponent<eng::AudioSource>();
    starSound->clip = "star";

    eng::GameObject& playerObject = scene->CreateObject("Player", std::string(core::kTagPlayer));
    player = &playerObject.AddComponent<QuietPlayer>();
    // The hull and its tag sit on a child of the player, so a contact meets the ship object while
    // PlayerMove is on its parent.
    eng::GameObject& ship = scene->CreateObject("Ship", std::string(core::kTagShip), &playerObject);
    auto& hull = ship.AddComponent<eng::Collider>();
    hull.layer = eng::Layer::Ship;
    hull.radius = kShipRadius;

    eng::GameObject& ui = scene->CreateObject("UI_QuestAf");
    questResult = &ui;
    questEnd = &scene->CreateObject("Txt_QuestEnd", "", &ui).AddComponent<eng::UiLabel>();
    auto& questGet = scene->CreateObject("Txt_QuestGet", "", &ui).AddComponent<eng::UiLabel>();
    eng::GameObject& offer = scene->CreateObject("UI_QuestBf");
    auto& questInf = scene->CreateObject("Txt_QuestInf", "", &offer).AddComponent<eng::UiLabel>();
    // Both quest panels start closed; the labels inside can still be read, which is how tests see
    // a quest's result.
    ui.SetActive(false);
    offer.SetActive(false);

    gmObject = &scene->CreateObject("GM", std::string(core::kTagGM));
    eng::GameObject& pool = scene->CreateObject("Pool");
    gm = &gmObject->AddComponent<QuietGM>();
    // Without a started run the meteors stand still: they do not move, age, die or touch while the
    // run is paused.
    gm->Change(GMMove::ScreenChange::RunStarted);
    gm->Player = &playerObject;
    gm->UI_QuestAf = &ui;
    gm->Txt_QuestEnd = questEnd;
    gm->Txt_QuestGet = &questGet;
    gm->UI_QuestBf = &offer;
    gm->Txt_QuestInf = &questInf;
    gm->QuestCoolMax = std::vector<float>(5, 100);
    gm->State().run.QuestCoolCur = std::vector<float>(5, 0);
    player->GM = gm;

    mobs = &gmObject->AddComponent<MobPooling>();
    mobs->Mob = mobTemplate;
    mobs->Pool = &pool;
    mobs->Mobs = Copies(sizes.mobs);
    mobs->Mob_Img = Sprites("meteor_", kKinds);
    mobs->Mob_Clr = Tints(kLevels);
    mobs->Mob_HPa = Table(10.0);
    mobs->Mob_HPb = Table(1.0);
    mobs->Mob_Spa = Table(3.0f);
    mobs->Mob_Spb = Table(0.1f);
    // With this reward a kill at 40 light years pays 10 * (1 + 0.5 * 40) = 210, a figure several
    // tests count on without setting MoneyAdd themselves.
    mobs->Mob_Mya = Table(0.5f);
    mobs->Mob_Myb = Table(0.0f);
    mobs->Mob_Dfa = Table(1.0f);
    mobs->Mob_Dfb = Table(0.0f);
    mobs->Mob_Max = Table(100.0f);

    kings = &gmObject->AddComponent<KingPool>();
    kings->Mob = kingTemplate;
    kings->Pool = &pool;
    kings->Mobs = Copies(sizes.kings);
    kings->Mob_Img = Sprites("king_", 5);
    kings->Mob_Clr = Tints(5);
    // Giants have five rows and no second table for growth. Health is again per unit of size, so
    // one of size 14 has 7,000,000.
    kings->Mob_HPa = std::vector<double>(5, 500'000);
    kings->Mob_Spa = std::vector<float>(5, 1);
    kings->Mob_Mya = std::vector<float>(5, 1);
    kings->Mob_Dfa = std::vector<float>(5, 0.5f);
    kings->Mob_Max = std::vector<float>(5, 100);

    stars = &gmObject->AddComponent<StarPooling>();
    stars->Star = starTemplate;
    stars->Pool = &pool;
    stars->Stars = Copies(sizes.stars);
    // The star tables have a single row, so kind 0 is the only one with values.
    stars->Star_Spa = {20};
    stars->Star_Spb = {0};
    stars->Star_Mya = {0.25f};
    stars->Star_Myb = {0};
    stars->Star_Max = {200};

    smokes = &gmObject->AddComponent<SmokePooling>();
    smokes->Smoke = smokeTemplate;
    smokes->Pool = &pool;
    smokes->Smokes = Copies(sizes.smokes);
    smokes->Smokes_Img = Sprites("smoke_", 2);
    smokes->Smokes_Clr = Tints(5);

    texts = &gmObject->AddComponent<TextPooling>();
    texts->Text = textTemplate;
    texts->Pool = &pool;
    texts->Texts = Copies(sizes.texts);

    bullets = &gmObject->AddComponent<BulletPooling>();
    bullets->Bullet = bulletTemplate;
    bullets->Pool = &pool;
    bullets->Bullets = Copies(sizes.bullets);
    bullets->Bullet_Img = Sprites("shot_", 5);

    // The sounds do not exist yet when the templates are made, so they are attached here, still
    // before the scene wakes and before a test can ask for a copy.
    for (eng::GameObject* kind :
         {mobTemplate, kingTemplate, bossTemplate, ufoTemplate, pirateTemplate, ufoBulletTemplate})
      kind->GetComponent<MobMove>()->BoomSound = finishSound;
    starTemplate->GetComponent<StarMove>()->BoomSound = starSound;
  }

};

}  // namespace meteors_test
