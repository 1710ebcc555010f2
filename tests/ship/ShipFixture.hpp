/*
 * Builds a scene in which PlayerMove and GMMove point at each other and at the child objects,
 * labels, animators and sound sources their fields refer to, all from the fixture's constructor. A
 * test may then store preferences or attach a projectile or smoke pool, calls Start to wake the
 * scene and run its first step, and goes on with Steps and Live. Flying and SmokeSizes read the
 * pools back, while KindOf and SizeOf read a single projectile. The helpers share one scene, so a
 * reader works only after its pool was attached and the scene started.
 */
#pragma once
// A small headless scene around the ship: the "GM" object with the run controller, the "Player" object
// with the ship, its muzzles, the add-on objects and every label the ship writes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"
#include "meteors/SmokeMove.hpp"
#include "meteors/SmokePooling.hpp"
#include "platform/Physics.hpp"
#include "platform/Render.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"
#include "weapons/BulletMove.hpp"
#include "weapons/BulletPooling.hpp"

namespace ship_test {

namespace addon = ::ship::addon;
namespace super = ::ship::super;

// The projectile kind, by the picture the pool gave it.
inline int KindOf(const BulletMove& bullet) {
  // Needs a "GM" object that carries a BulletPooling, as WithProjectiles provides; neither lookup
  // is checked for null.
  const auto& images = bullet.scene().FindWithTag("GM")->GetComponent<BulletPooling>()->Bullet_Img;
  const eng::SpriteId sprite = bullet.gameObject().GetComponent<eng::SpriteRenderer>()->sprite;
  for (size_t kind = 0; kind < images.size(); ++kind)
    if (images[kind] == sprite) return static_cast<int>(kind);
  // A picture outside the list gives -1, which can't be confused with a kind because those count
  // from 0.
  return -1;
}
// Reading x is enough because the pool scales x and y alike.
inline float SizeOf(const BulletMove& bullet) { return bullet.gameObject().transform().localScale.x; }

class ShipFixture : public ::testing::Test {
 protected:
  // The service pointers are set before the first object is created, so no component is added to
  // the scene while one of them is still null.
  ShipFixture() {
    services.prefs = &prefs;
    services.audio = &audio;
    services.os = &os;

    // The second argument is the tag, and KindOf finds this object by it.
    gmObject = &scene.CreateObject("GM", "GM");
    gm = &gmObject->AddComponent<GMMove>();

    playerObject = &scene.CreateObject("Player", "Player");
    player = &playerObject->AddComponent<PlayerMove>();
    playerAnimator = &playerObject->AddComponent<eng::Animator>();
    // An empty clip is enough to make the state name known to the animator; there is no picture to
    // play.
    playerAnimator->states["Warp"] = eng::AnimClip{};
    player->GM = gm;
    gm->Player = playerObject;

    shipObject = &scene.CreateObject("Ship", "Ship", playerObject);
    player->Ship = shipObject;
    // The muzzle sits two units up from the ship's own origin and moves with the ship as its
    // child.
    player->ShootArea = Child("ShootArea", shipObject, {0, 2});
    player->BasicSound = &shipObject->AddComponent<eng::AudioSource>();

    // The builders dereference player and gm, so they must come after both components exist.
    BuildAddons();
    BuildLabels();
    BuildSkills();
  }

  // Runs the scene's creation steps; the ship loads and refreshes at the first step.
  void Start() {
    // Values that the ship should load have to be in prefs before this call.
    scene.Awake();
    scene.FixedStep();
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene.FixedStep();
  }
  // The run live, or stopped behind the menu.
  void Live(bool live = true) {
    gm->Change(live ? GMMove::ScreenChange::RunStarted : GMMove::ScreenChange::MenuOpened);
  }

  // Returns a reference to the label's own text, so a test that compares before and after a
  // refresh must keep a copy.
  static const std::string& Text(const eng::Ref<eng::UiLabel>& label) { return label->text; }

  // The projectile pool on the run controller's object; call before Start.
  BulletPooling& WithProjectiles(int slots) {
    // The template carries the parts that are read from its copies: the BulletMove for its state,
    // the renderer for the picture that KindOf compares, and the body for the velocity.
    eng::GameObject& bullet = scene.CreateTemplate("Bullet");
    bullet.AddComponent<BulletMove>();
    bullet.AddComponent<eng::SpriteRenderer>();
    bullet.AddComponent<eng::Body>();
    auto& pool = gmObject->AddComponent<BulletPooling>();
    pool.Bullet = &bullet;
    // The slots are only sized here and hold no projectile yet, which is why Flying can't be used
    // before the pool has filled them.
    pool.Bullets.resize(static_cast<size_t>(slots));
    // Each picture has a different name, so a projectile showing "bullet_3" is found at index 3
    // and KindOf returns 3.
    for (int kind = 0; kind < 5; ++kind) pool.Bullet_Img.push_back(eng::InternSprite("bullet_" + std::to_string(kind)));
    return pool;
  }
  // The projectiles in flight, in pool order.
  std::vector<BulletMove*> Flying() const {
    // The pointers refer to pooled objects that are used again, so one kept across later shots may
    // stand for a different projectile.
    std::vector<BulletMove*> flying;
    for (const auto& slot : gmObject->GetComponent<BulletPooling>()->Bullets)
      if (auto* bullet = slot->GetComponent<BulletMove>(); bullet->Using) flying.push_back(bullet);
    return flying;
  }

  // The smoke pool on the run controller's object; call before Start.
  SmokePooling& WithSmoke(int slots) {
    eng::GameObject& smoke = scene.CreateTemplate("Smoke");
    smoke.AddComponent<SmokeMove>();
    auto& pool = gmObject->AddComponent<SmokePooling>();
    pool.Smoke = &smoke;
    pool.Smokes.resize(static_cast<size_t>(slots));
    pool.Smokes_Img = {eng::InternSprite("smoke_0"), eng::InternSprite("smoke_1")};
    // Four default colours make indexes 0 to 3 valid, but being equal they can't show which one a
    // puff was given.
    pool.Smokes_Clr = std::vector<core::Color>(4);
    return pool;
  }
  // Sizes of the smoke puffs shown, in pool order.
  std::vector<float> SmokeSizes() const {
    // Puffs that are not in use are skipped, so the result is empty when no smoke is showing, and
    // its positions are not slot numbers.
    std::vector<float> sizes;
    for (const auto& slot : gmObject->GetComponent<SmokePooling>()->Smokes)
      if (slot->GetComponent<SmokeMove>()->Using) sizes.push_back(slot->transform().localScale.x);
    return sizes;
  }

  // Members are destroyed in reverse order, so the scene goes first, while the services and the
  // recorders behind them still exist.
  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  eng::RecordingOs os;
  eng::Services services;
  eng::Scene scene{services};

  // Shortcuts to objects that the scene creates; the fixture never deletes them.
  eng::GameObject* gmObject = nullptr;
  GMMove* gm = nullptr;
  eng::GameObject* playerObject = nullptr;
  PlayerMove* player = nullptr;
  eng::Animator* playerAnimator = nullptr;
  eng::GameObject* shipObject = nullptr;

 private:
  // The tag stays empty, so these objects are reached through the fields that hold them and not by
  // tag. The position is relative to the parent.
  eng::GameObject* Child(std::string name, eng::GameObject* parent, core::Vec3 local = {}) {
    eng::GameObject& object = scene.CreateObject(std::move(name), "", parent);
    object.transform().localPosition = local;
    return &object;
  }
  eng::UiLabel* Label(std::string name) { return &Child(std::move(name), nullptr)->AddComponent<eng::UiLabel>(); }

  void BuildAddons() {
    PlayerMove& p = *player;
    // An add-on's Object has to be assigned before its muzzles are made, because they take it as
    // their parent.
    p.Addon(addon::A).Object = Child("AddonA", playerObject);
    p.AddShotA = Child("AddShotA", p.Addon(addon::A).Object.Get(), {-1, 1});
    p.AddShotB = Child("AddShotB", p.Addon(addon::A).Object.Get(), {1, 1});
    p.Addon(addon::B).Object = Child("AddonB", playerObject);
    p.GPSShotA = Child("GPSShotA", p.Addon(addon::B).Object.Get(), {-2, 0});
    p.GPSShotB = Child("GPSShotB", p.Addon(addon::B).Object.Get(), {2, 0});
    p.Addon(addon::C).Object = Child("AddonC", playerObject);
    p.BomShotA = Child("BomShotA", p.Addon(addon::C).Object.Get(), {-1.5f, 0});
    p.BomShotB = Child("BomShotB", p.Addon(addon::C).Object.Get(), {1.5f, 0});
    p.Addon(addon::D).Object = Child("AddonD", playerObject);
    p.Laser = Child("Laser", p.Addon(addon::D).Object.Get());
    p.Addon(addon::E).Object = Child("AddonE", playerObject);
    p.BackShotA = Child("BackShotA", p.Addon(addon::E).Object.Get(), {0, -2});
    p.Addon(addon::F).Object = Child("AddonF", playerObject);
    p.MoblieShotA = Child("MoblieShotA", p.Addon(addon::F).Object.Get(), {0, 4});
    p.Addon(addon::G).Object = Child("AddonG", playerObject);
    p.Addon(addon::H).Object = Child("AddonH", playerObject);
    // Made without a parent, so unlike the AddonH object it does not move along with the Player
    // object.
    p.Magnet = Child("Magnet", nullptr);
    p.Addon(addon::I).Object = Child("AddonI", playerObject);
    p.SideShotA = Child("SideShotA", p.Addon(addon::I).Object.Get(), {-2, 0});
    p.SideShotB = Child("SideShotB", p.Addon(addon::I).Object.Get(), {2, 0});
    // J, N, O and P stand at the top level, so moving the Player object does not carry them with
    // it.
    p.Addon(addon::J).Object = Child("AddonJ", nullptr);
    p.Addon(addon::K).Object = Child("AddonK", playerObject);
    p.Addon(addon::N).Object = Child("AddonN", nullptr);
    p.Addon(addon::O).Object = Child("AddonO", nullptr);
    p.Addon(addon::P).Object = Child("AddonP", nullptr);
  }

  void BuildLabels() {
    PlayerMove& p = *player;
    p.Txt_Money = Label("Txt_Money");
    p.Txt_InMoney = Label("Txt_InMoney");
    p.Txt_KillStone = Label("Txt_KillStone");
    p.UI_Shop = Child("UI_Shop", nullptr);
    p.UI_Shop->SetActive(false);
    // The run controller and the ship share one shop window, so either sees it when the other
    // opens or closes it.
    gm->UI_Shop = p.UI_Shop;
    p.UI_BurnTime = Child("UI_BurnTime", nullptr);
    // The label sits on the window object itself, so switching UI_BurnTime off takes the text with
    // it.
    p.Txt_BurnTime = &p.UI_BurnTime->AddComponent<eng::UiLabel>();
    p.Txt_Level = Label("Txt_Level");
    p.Txt_LevelCost = Label("Txt_LevelCost");
    p.Txt_About = Label("Txt_About");
    // Walking the letter list gives every add-on its three labels, including those for which
    // BuildAddons sets no object.
    for (const ::ship::AddonLetter letter : ::ship::kAddonLetters) {
      AddonSlot& slot = p.Addon(letter);
      slot.Txt_Level = Label("Txt_Level" + letter.Name());
      slot.Txt_LevelCost = Label("Txt_LevelCost" + letter.Name());
      slot.Txt_About = Label("Txt_About" + letter.Name());
    }
    // The three lists grow together, so index i means the same super in each. They are appended
    // to, so a second call would double them.
    for (int i = 0; i < PlayerMove::kSupers; ++i) {
      const std::string index = std::to_string(i);
      p.Super_Levels.emplace_back(Label("Super_Levels" + index));
      p.Super_Moneys.emplace_back(Label("Super_Moneys" + index));
      p.Super_Abouts.emplace_back(Label("Super_Abouts" + index));
    }
  }

  void BuildSkills() {
    PlayerMove& p = *player;
    p.BigBang_Ani = &Child("BigBang", nullptr)->AddComponent<eng::Animator>();
    p.BigBang_Ani->states["BigBang_Act"] = eng::AnimClip{};
    p.BigBang_Img = &Child("BigBang_Img", nullptr)->AddComponent<eng::UiImage>();
    p.BigBang_Sound = &p.BigBang_Ani->gameObject().AddComponent<eng::AudioSource>();
    // A child of the Player object, so it follows the ship; it starts switched off.
    p.Barrier_Obj = Child("Barrier", playerObject);
    p.Barrier_Obj->SetActive(false);
    p.Barrier_Ani = &Child("Barrier_Fx", nullptr)->AddComponent<eng::Animator>();
    p.Barrier_Ani->states["Barrier_Act"] = eng::AnimClip{};
    p.Barrier_Ani->states["Barrier_Warn"] = eng::AnimClip{};
    p.Barrier_Img = &Child("Barrier_Img", nullptr)->AddComponent<eng::UiImage>();
    p.Barrier_Sound = &p.Barrier_Ani->gameObject().AddComponent<eng::AudioSource>();
    p.UI_Warp = Child("UI_Warp", nullptr);
    p.UI_Warp->SetActive(false);
    gm->UI_Warp = p.UI_Warp;
    p.Skill_Warp = Child("Skill_Warp", nullptr);
    // Being inside UI_Warp, the warning is hidden for as long as that window is closed, whatever
    // its own active flag says.
    p.Txt_Warn = Child("Txt_Warn", p.UI_Warp.Get());
    p.Txt_Warp = &p.UI_Warp->AddComponent<eng::UiTextField>();
    p.CafeAddress = "https://cafe.example/orbalune";
  }
};

}  // namespace ship_test
