/*
 * Builds a small, fully wired game scene in code and gives tests the handles to drive and inspect
 * it. The constructor makes templates, pools, ship, planets, labels and buttons, stores them in
 * the run controller's fields, and wakes the scene last, once the wiring is complete. Tests then
 * advance it by fixed steps, through Start and Steps, or call LiveAt to begin a run at a chosen
 * distance with the spawn timers parked. The query methods look at the scene's tags, the button
 * list and the quest-boss pool afresh on each call, so they reflect the moment they are called.
 */
#include "run/RunScene.hpp"

#include <string>

#include "core/Tags.hpp"
#include "meteors/StarMove.hpp"
#include "platform/Physics.hpp"
#include "platform/Render.hpp"

namespace runtest {
namespace {

constexpr int kKinds = 17;  // one meteor kind per distance band
constexpr int kLevels = 7;
constexpr int kQuests = 5;

// A hostile object: sprite, body, trigger circle and MobMove, entering play 50 units out.
MobMove& AddMob(eng::GameObject& object) {
  object.AddComponent<eng::SpriteRenderer>();
  object.AddComponent<eng::Body>();
  object.AddComponent<eng::Collider>().layer = eng::Layer::Mob;
  auto& mob = object.AddComponent<MobMove>();
  mob.FarAway = 50;
  mob.Speed = 1;
  mob.HPPoint = 100;
  mob.LifeTime = 30;
  return mob;
}

// Templates of the rare kinds. A copy shows which template it came from in MaxLY (its index).
std::vector<eng::Ref<eng::GameObject>> RareTemplates(eng::Scene& scene, const std::string& name, int count,
                                                     bool MobMove::*kind) {
  // The member pointer picks which flag of MobMove is raised, so one loop serves bosses, UFOs and
  // pirates. With count 4 and the name "Boss" it yields Boss0 to Boss3, whose MaxLY runs from 0 to
  // 3.
  std::vector<eng::Ref<eng::GameObject>> templates;
  for (int i = 0; i < count; ++i) {
    eng::GameObject& object = scene.CreateTemplate(name + std::to_string(i), std::string(core::kTagMob));
    MobMove& mob = AddMob(object);
    mob.*kind = true;
    mob.Using = true;
    mob.MaxLY = static_cast<float>(i);
    // Both timer fields are parked, so a copy's own countdown does not interfere during a test.
    mob.UFOMax = kNever;
    mob.UFOCur = kNever;
    templates.emplace_back(&object);
  }
  return templates;
}

// The action string doubles as the object's name, so a button can be found in the scene by what it
// does.
eng::UiButton& AddButton(eng::Scene& scene, eng::GameObject& gm, const std::string& action) {
  auto& button = scene.CreateObject(action).AddComponent<eng::UiButton>();
  button.action = action;
  button.target = &gm;
  return button;
}

eng::GameObject& Hidden(eng::Scene& scene, const std::string& name) {
  eng::GameObject& object = scene.CreateObject(name);
  object.SetActive(false);
  return object;
}

}  // namespace

// `kingCapacity` must not be negative: it is cast to size_t to size the pool. Zero is valid and
// leaves the pool without slots.
RunScene::RunScene(int kingCapacity) {
  // The scene works through pointers to this fixture's own members. They are declared before
  // `scene`, so they are destroyed after it and outlive every object in it.
  services.prefs = &prefs;
  services.audio = &audio;
  services.os = &os;
  services.gameServices = &gameServices;
  scene = std::make_unique<eng::Scene>(services);
  eng::Scene& s = *scene;

  eng::GameObject& gmObject = s.CreateObject("GM", std::string(core::kTagGM));
  gm = &gmObject.AddComponent<GMMove>();

  // The ordinary meteors: a copy's MaxLY is its kind and its MoneyAdd its level.
  eng::GameObject& mobTemplate = s.CreateTemplate("Mob", std::string(core::kTagMob));
  AddMob(mobTemplate);
  mobPool = &gmObject.AddComponent<MobPooling>();
  mobPool->Mob = &mobTemplate;
  mobPool->Pool = &s.CreateObject("MobPool");
  mobPool->Mobs.resize(kMobCapacity);
  // The per-kind tables grow together, one entry per pass, so they all have kKinds entries and
  // share one index. Every "b" entry is 0 except Mob_Myb, and Mob_Max is the index itself: kind 3
  // gets MaxLY 3, which is how a test recognises a copy.
  for (int k = 0; k < kKinds; ++k) {
    mobPool->Mob_Img.push_back(eng::InternSprite("meteor_" + std::to_string(k)));
    mobPool->Mob_HPa.push_back(100);
    mobPool->Mob_HPb.push_back(0);
    mobPool->Mob_Spa.push_back(1);
    mobPool->Mob_Spb.push_back(0);
    mobPool->Mob_Mya.push_back(0);
    mobPool->Mob_Myb.push_back(1);
    mobPool->Mob_Dfa.push_back(1);
    mobPool->Mob_Dfb.push_back(0);
    mobPool->Mob_Max.push_back(static_cast<float>(k));
  }
  // Colours go by level, not kind, so this table has 7 entries where the others have 17.
  mobPool->Mob_Clr.assign(kLevels, core::Color{});

  eng::GameObject& kingTemplate = s.CreateTemplate("King", std::string(core::kTagMob));
  AddMob(kingTemplate).King = true;
  kingPool = &gmObject.AddComponent<KingPool>();
  kingPool->Mob = &kingTemplate;
  kingPool->Pool = &s.CreateObject("KingPool");
  kingPool->Mobs.resize(static_cast<size_t>(kingCapacity));
  // The quest-boss tables are indexed by quest, so each needs kQuests entries.
  for (int k = 0; k < kQuests; ++k) kingPool->Mob_Img.push_back(eng::InternSprite("king_" + std::to_string(k)));
  kingPool->Mob_Clr.assign(kQuests, core::Color{});
  kingPool->Mob_HPa.assign(kQuests, 1'000'000);
  kingPool->Mob_Spa.assign(kQuests, 0.01f);
  kingPool->Mob_Mya.assign(kQuests, 0);
  kingPool->Mob_Dfa.assign(kQuests, 0.5f);
  kingPool->Mob_Max.assign(kQuests, 100);

  eng::GameObject& starTemplate = s.CreateTemplate("Star", std::string(core::kTagStar));
  starTemplate.AddComponent<eng::SpriteRenderer>();
  starTemplate.AddComponent<eng::Body>();
  starTemplate.AddComponent<eng::Collider>().layer = eng::Layer::Star;
  starTemplate.AddComponent<StarMove>().FarAway = 50;
  starPool = &gmObject.AddComponent<StarPooling>();
  starPool->Star = &starTemplate;
  starPool->Pool = &s.CreateObject("StarPool");
  starPool->Stars.resize(kStarCapacity);
  // One entry in each table makes a single kind of star.
  starPool->Star_Spa = {1};
  starPool->Star_Spb = {0};
  starPool->Star_Mya = {0};
  starPool->Star_Myb = {0};
  starPool->Star_Max = {100};

  gm->Boss = RareTemplates(s, "Boss", 4, &MobMove::Boss);
  gm->UFOs = RareTemplates(s, "UFO", 7, &MobMove::UFO);
  gm->Pirates = RareTemplates(s, "Pirate", 7, &MobMove::Pirate);

  // The ship, out of play: the run controller reads and writes its fields and animators only.
  eng::GameObject& player = s.CreateObject("Player", std::string(core::kTagPlayer));
  warpAnimator = &player.AddComponent<eng::Animator>();
  warpAnimator->states.emplace("Warp", eng::AnimClip{});
  ship = &player.AddComponent<PlayerMove>();
  eng::GameObject& shipObject = s.CreateObject("Ship", "", &player);
  shipAnimator = &shipObject.AddComponent<eng::Animator>();
  ship->Ship = &shipObject;
  gm->ShipAnimator = shipAnimator;
  ship->GM = gm;
  player.SetActive(false);
  gm->Player = &player;

  eng::GameObject& cloudObject = s.CreateObject("Cloud");
  cloud = &cloudObject.AddComponent<CloudSaving>();
  cloud->Holder = gm;
  gm->Cloud = cloud;
  signIn = &s.CreateObject("GPGS").AddComponent<GPGSMng>();

  gm->Space_0 = &s.CreateObject("Space_0");
  gm->Space_1 = &s.CreateObject("Space_1");
  gm->Space_1->transform().SetPosition({0, 55, 0});
  // The loop walks over the addresses of the controller's fields, so each assignment lands in the
  // field itself and not in a copy.
  for (auto* planet : {&gm->Earth, &gm->Marse, &gm->Moons, &gm->Jupit, &gm->Satur, &gm->Uranu}) {
    *planet = &s.CreateObject("Planet");
    (*planet)->AddComponent<eng::Body>();
  }

  exitDialog = &Hidden(s, "UI_Exit");
  gm->UI_Exit = exitDialog;
  gm->MainImage = &s.CreateObject("MainImage");
  gm->Cartoon = &s.CreateObject("Cartoon");
  gm->Txt_LightYear = &s.CreateObject("Txt_LightYear").AddComponent<eng::UiLabel>();
  gm->EarthWarp = &s.CreateObject("EarthWarp").AddComponent<eng::UiImage>();
  gm->FBSharingButton = &AddButton(s, gmObject, "GMMove.FaceBookSharing");
  eng::GameObject& warning = s.CreateObject("StarWarning");
  gm->StarAni = &warning.AddComponent<eng::Animator>();
  gm->StarAni->states.emplace("Warn_Warn", eng::AnimClip{});

  gm->But_MovUp = &s.CreateObject("But_MovUp").AddComponent<eng::UiImage>();
  gm->But_MovSp = &s.CreateObject("But_MovSp").AddComponent<eng::UiImage>();
  gm->But_MovDw = &s.CreateObject("But_MovDw").AddComponent<eng::UiImage>();
  gm->Img_MovQt = &s.CreateObject("Img_MovQt").AddComponent<eng::UiImage>();
  gm->Img_MovUp = {eng::InternSprite("up_unlit"), eng::InternSprite("up_lit")};
  gm->Img_MovDw = {eng::InternSprite("down_unlit"), eng::InternSprite("down_lit")};
  // One sprite more than there are quests: stop_0 to stop_5, six in all, hence the `<=`.
  for (int k = 0; k <= kQuests; ++k) gm->Img_MovSp.push_back(eng::InternSprite("stop_" + std::to_string(k)));

  gm->Txt_QuestTime = &Hidden(s, "Txt_QuestTime").AddComponent<eng::UiLabel>();
  gm->UI_QuestBf = &Hidden(s, "UI_QuestBf");
  gm->UI_QuestAf = &Hidden(s, "UI_QuestAf");
  // The quest texts are children of the hidden panels, so they stay out of sight until their panel
  // is activated.
  gm->Txt_QuestInf = &s.CreateObject("Txt_QuestInf", "", gm->UI_QuestBf.Get()).AddComponent<eng::UiLabel>();
  gm->Txt_QuestEnd = &s.CreateObject("Txt_QuestEnd", "", gm->UI_QuestAf.Get()).AddComponent<eng::UiLabel>();
  gm->Txt_QuestGet = &s.CreateObject("Txt_QuestGet", "", gm->UI_QuestAf.Get()).AddComponent<eng::UiLabel>();

  moveUp = &AddButton(s, gmObject, "GMMove.MoveUp");
  moveDown = &AddButton(s, gmObject, "GMMove.MoveDown");
  moveStop = &AddButton(s, gmObject, "GMMove.MoveStop");
  // ButtonsInteractable and ButtonsLocked examine exactly this list, so a button left out of it
  // does not affect them.
  gm->Buttons = {moveUp, moveDown, moveStop};

  gm->EarthCoolMax = 60;
  gm->CoolMax = 2;
  gm->QuestCoolMax.assign(kQuests, kQuestCoolMax);
  gm->State().run.QuestCoolCur.assign(kQuests, 0);
  gm->CoolCur = gm->BossCur = gm->UFOCur = gm->PirateCur = kNever;

  // Waking comes after all the wiring, so start-up code finds the references and table sizes
  // already set.
  s.Awake();
}

RunScene::~RunScene() = default;

void RunScene::Start() { scene->FixedStep(); }

void RunScene::Steps(int count) {
  for (int i = 0; i < count; ++i) scene->FixedStep();
}

// The state change goes first, so the distance and timers written afterwards stand whatever the
// transition itself sets. The star timer is parked here too, which the constructor does not do.
void RunScene::LiveAt(float lightYear) {
  gm->Change(GMMove::ScreenChange::RunStarted);
  gm->State().run.LightYear = lightYear;
  gm->CoolCur = gm->BossCur = gm->UFOCur = gm->PirateCur = gm->State().run.StarCur = kNever;
}

std::vector<MobMove*> RunScene::ActiveMobs() const {
  std::vector<MobMove*> mobs;
  // Quest bosses and copies of the rare templates carry the same tag as ordinary meteors, so they
  // are counted as well. Every object tagged this way here is built through AddMob, which gives it
  // the MobMove fetched here.
  for (eng::GameObject* object : scene->FindAllWithTag(core::kTagMob)) mobs.push_back(object->GetComponent<MobMove>());
  return mobs;
}

int RunScene::ActiveStars() const { return static_cast<int>(scene->FindAllWithTag(core::kTagStar).size()); }

bool RunScene::ButtonsInteractable() const {
  for (const auto& button : gm->Buttons)
    if (!button->interactable) return false;
  return true;
}

// Not the negation of ButtonsInteractable: with some buttons enabled and others disabled, both
// return false.
bool RunScene::ButtonsLocked() const {
  for (const auto& button : gm->Buttons)
    if (button->interactable) return false;
  return true;
}

MobMove* RunScene::QuestBoss() const {
  // The reference is resolved on each call and checked before use, so a pool that has handed out
  // nothing gives null.
  eng::GameObject* boss = kingPool->LastMade().Get();
  return boss != nullptr ? boss->GetComponent<MobMove>() : nullptr;
}

}  // namespace runtest
