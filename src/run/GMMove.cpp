// The run controller: start-up, the back key, the fixed step, the local save and the buttons of movement,
// title screen, exit dialog and warp to Earth.
#include "run/GMMove.hpp"

#include <array>
#include <string>

#include "core/NumberText.hpp"
#include "core/Tags.hpp"
#include "meteors/KingPool.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/StarMove.hpp"
#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Physics.hpp"
#include "platform/Scene.hpp"
#include "services/CloudSaving.hpp"
#include "services/GPGSMng.hpp"
#include "ship/PlayerMove.hpp"

namespace {

// One movement code: light-years per second, background velocity (world units per second) and the
// ship animator's parameters.
struct Movement {
  float rate;
  float scroll;
  float speed;
  float fast;
  bool away;  // moving away from Earth
};
constexpr std::array<Movement, 5> kMovements{{
    {0, 0, 0, 0, false},
    {0.2f, -15, 1, 0, true},
    {-0.2f, 15, 1, 0, false},
    {5, -150, 1, 1, true},
    {-5, 150, 1, 1, false},
}};

constexpr float kTileWrap = 55;  // the background tiles jump back at this height
constexpr float kUnitsPerLightYear = 50;
constexpr float kPlanetSpinMin = 30, kPlanetSpinMax = 100;
constexpr float kSaveInterval = 1;

void Spin(eng::Scene& scene, const eng::Ref<eng::GameObject>& planet) {
  if (!planet) return;
  if (auto* body = planet->GetComponent<eng::Body>())
    body->angularVelocity = scene.services().random.RangeFloat(kPlanetSpinMin, kPlanetSpinMax);
}

void Scroll(const eng::Ref<eng::GameObject>& tile, float velocity, float dt) {
  if (!tile || velocity == 0) return;
  eng::Transform& t = tile->transform();
  core::Vec3 p = t.Position();
  p.y += velocity * dt;
  if (velocity < 0 && p.y <= -kTileWrap) p = {0, kTileWrap, 0};
  if (velocity > 0 && p.y >= kTileWrap) p = {0, -kTileWrap, 0};
  t.SetPosition(p);
}

void Place(const eng::Ref<eng::GameObject>& planet, float at, float lightYear) {
  if (planet) planet->transform().SetPosition({0, kUnitsPerLightYear * (at - lightYear), 0});
}

void SetSprites(const eng::Ref<eng::UiImage>& image, const std::vector<eng::SpriteId>& sprites, size_t index) {
  if (image && index < sprites.size()) image->sprite = sprites[index];
}

std::string QuestCoolKey(size_t index) { return "QuestCoolCur" + core::Digits(static_cast<long long>(index)); }

}  // namespace

void GMMove::OnCreate() {
  // The quest-boss pool on this object tells how each giant meteor ends; its end is the quest's result.
  if (auto* giants = gameObject().GetComponent<KingPool>())
    giants->OnGiantEnd = [this](GiantEnd end) { GiantEnded(end); };
}

void GMMove::OnStart() {
  if (auto* os = scene().services().os) os->KeepScreenAwake();
  for (const auto* planet : {&Earth, &Marse, &Moons, &Jupit}) Spin(scene(), *planet);
  Load();
  if (auto* signIn = Singleton<GPGSMng>::GetInstance(scene())) {
    signIn->InitializeGPGS();
    if (!signIn->bLogin) signIn->LoginGPGS();
  }
}

void GMMove::OnFrame() {
  if (!scene().services().input.BackDown()) return;
  if (Cloud && Cloud->LoadUsing) return;  // a cloud save or load is running
  Change(ScreenChange::ExitAsked);
}

void GMMove::OnFixedStep() {
  const float dt = scene().DeltaTime();
  if (live_) {
    SpawnStep();
    if (EarthCoolCur > 0) EarthCoolCur -= dt;

    if (MoveCode >= 0 && MoveCode < static_cast<int32_t>(kMovements.size())) {
      const Movement& move = kMovements[static_cast<size_t>(MoveCode)];
      if (auto* ship = Player ? Player->GetComponent<PlayerMove>() : nullptr)
        if (auto* animator = ship->Ship ? ship->Ship->GetComponent<eng::Animator>() : nullptr) {
          animator->SetFloat("Speed", move.speed);
          animator->SetFloat("Fast", move.fast);
        }
      LightYear += move.rate * dt;
      if (move.away && LightYear > BestLightYear) BestLightYear = LightYear;
      if (move.rate < 0 && LightYear <= 0) {
        LightYear = 0;
        MoveCode = 0;
      }
      Scroll(Space_0, move.scroll, dt);
      Scroll(Space_1, move.scroll, dt);
    }

    if (eng::UiLabel* label = Txt_LightYear.Get())
      label->SayOf([](float ly) { return eng::LocalText{"- 지구로 부터 : {0}광년", {core::FormatPattern(ly, "0.00")}}; },
                   LightYear);
    if (EarthWarp) EarthWarp->fillAmount = (EarthCoolMax - EarthCoolCur) / EarthCoolMax;
    Place(Earth, 0, LightYear);
    Place(Marse, 70, LightYear);
    Place(Moons, 40, LightYear);
    Place(Jupit, 120, LightYear);
    Place(Satur, 225, LightYear);
    Place(Uranu, 400, LightYear);
    GoMarse();
  }

  if (FBShare == 1 && FBSharingButton) FBSharingButton->interactable = false;
  if (SaveTime <= 0) {
    SaveTime = kSaveInterval;
    Save();
  } else {
    SaveTime -= dt;
  }
}

void GMMove::Load() {
  const eng::PrefStore& prefs = *scene().services().prefs;
  LightYear = prefs.GetFloat("LightYear", 0);
  EarthCoolCur = prefs.GetFloat("EarthCoolCur", 0);
  StarCur = prefs.GetFloat("StarCur", 0);
  BestLightYear = prefs.GetFloat("BestLightYear", BestLightYear);
  NewPlayer = prefs.GetInt("NewPlayer", 0);
  FBShare = prefs.GetInt("FBShare", 0);
  for (size_t i = 0; i < QuestCoolCur.size(); ++i) QuestCoolCur[i] = prefs.GetFloat(QuestCoolKey(i), 0);
}

void GMMove::Save() {
  eng::PrefStore& prefs = *scene().services().prefs;
  prefs.SetFloat("LightYear", LightYear);
  prefs.SetFloat("EarthCoolCur", EarthCoolCur);
  prefs.SetFloat("StarCur", StarCur);
  prefs.SetFloat("BestLightYear", BestLightYear);
  prefs.SetInt("NewPlayer", NewPlayer);
  prefs.SetInt("FBShare", FBShare);
  for (size_t i = 0; i < QuestCoolCur.size(); ++i) prefs.SetFloat(QuestCoolKey(i), QuestCoolCur[i]);
}

// Pressing a direction again toggles normal and fast speed; the lit sprite shows normal speed.
void GMMove::MoveUp() {
  const bool fast = MoveCode == 1;
  MoveCode = fast ? 3 : 1;
  SetSprites(But_MovUp, Img_MovUp, fast ? 0 : 1);
  SetSprites(But_MovDw, Img_MovDw, 0);
}

void GMMove::MoveDown() {
  const bool fast = MoveCode == 2;
  MoveCode = fast ? 4 : 2;
  SetSprites(But_MovDw, Img_MovDw, fast ? 0 : 1);
  SetSprites(But_MovUp, Img_MovUp, 0);
}

void GMMove::MoveStop() {
  SetSprites(But_MovUp, Img_MovUp, 0);
  SetSprites(But_MovDw, Img_MovDw, 0);
  MoveCode = 0;
  QuestOffer();
}

void GMMove::MainStart() {
  if (NewPlayer == 0) {
    // The intro comic follows; remember at once that the title has been passed.
    NewPlayer = 1;
    scene().services().prefs->SetInt("NewPlayer", 1);
    Change(ScreenChange::TitlePassed);
    return;
  }
  Change(ScreenChange::RunStarted);
}

void GMMove::CartoonStart() { Change(ScreenChange::ComicPassed); }

void GMMove::ExitYes() {
  if (!Cloud) {
    // No cloud component in this scene: nothing to save remotely, quit as when signed out.
    if (auto* os = scene().services().os) os->Quit();
    return;
  }
  Cloud->AfterQuit = true;
  Cloud->SaveToCloud();
}

void GMMove::ExitNo() { Change(ScreenChange::ExitRefused); }

void GMMove::WarpEarth() {
  if (!live_ || EarthCoolCur > 0) return;
  MoveCode = 0;
  EarthCoolCur = EarthCoolMax;
  if (auto* animator = Player ? Player->GetComponent<eng::Animator>() : nullptr) animator->Play("Warp");
  LightYear = 0;
  for (eng::GameObject* mob : scene().FindAllWithTag(core::kTagMob))
    if (auto* move = mob->GetComponent<MobMove>()) move->DestoryMob();
  for (eng::GameObject* star : scene().FindAllWithTag(core::kTagStar))
    if (auto* move = star->GetComponent<StarMove>()) move->DestoryStar();
  Save();
}

bool GMMove::Invoke(std::string_view method) {
  return eng::Dispatch(this, method,
                       {
                           {"Load", &GMMove::Load},
                           {"Save", &GMMove::Save},
                           {"MoveUp", &GMMove::MoveUp},
                           {"MoveDown", &GMMove::MoveDown},
                           {"MoveStop", &GMMove::MoveStop},
                           {"ButtonOff", &GMMove::ButtonOff},
                           {"ButtonOn", &GMMove::ButtonOn},
                           {"MainStart", &GMMove::MainStart},
                           {"CartoonStart", &GMMove::CartoonStart},
                           {"ExitYes", &GMMove::ExitYes},
                           {"ExitNo", &GMMove::ExitNo},
                           {"WarpEarth", &GMMove::WarpEarth},
                           {"GoMarse", &GMMove::GoMarse},
                           {"DoMarse", &GMMove::DoMarse},
                           {"QuestNo", &GMMove::QuestNo},
                           {"ClearMarse", &GMMove::ClearMarse},
                           {"ClearMoons", &GMMove::ClearMoons},
                           {"ClearJupit", &GMMove::ClearJupit},
                           {"ClearSatur", &GMMove::ClearSatur},
                           {"ClearUranu", &GMMove::ClearUranu},
                           {"FailMarse", &GMMove::FailMarse},
                           {"QuestEnd", &GMMove::QuestEnd},
                           {"ShowRewardedAd", &GMMove::ShowRewardedAd},
                           {"ShowLeaderBoard", &GMMove::ShowLeaderBoard},
                           {"ShowAchievements", &GMMove::ShowAchievements},
                           {"FaceBookSharing", &GMMove::FaceBookSharing},
                       });
}
