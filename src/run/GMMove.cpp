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
#include "state/Planets.hpp"
#include "state/StateStore.hpp"

namespace {

// One movement code: light-years per second, background velocity (world units per second) and the
// ship animator's parameters.
struct Movement {
  float rate;
  // Opposite in sign to rate: flying away scrolls the background down, returning scrolls it up.
  float scroll;
  float speed;
  float fast;
  bool away;  // moving away from Earth
};
// Indexed by the run's MoveCode: 0 stands still, 1 and 2 are normal speed away and back, 3 and 4
// are fast. Fast covers distance 25 times as quickly (5 against 0.2) but scrolls only 10 times as
// quickly. MoveUp, MoveDown and the step rely on this order.
constexpr std::array<Movement, 5> kMovements{{
    {0, 0, 0, 0, false},
    {0.2f, -15, 1, 0, true},
    {-0.2f, 15, 1, 0, false},
    {5, -150, 1, 1, true},
    {-5, 150, 1, 1, false},
}};

constexpr float kTileWrap = 55;  // the background tiles jump back at this height
constexpr float kPlanetSpinMin = 30, kPlanetSpinMax = 100;
constexpr float kSaveInterval = 1;

void Spin(eng::Scene& scene, const eng::Ref<eng::GameObject>& planet) {
  if (!planet) return;
  if (auto* body = planet->GetComponent<eng::Body>())
    body->angularVelocity = scene.services().random.RangeFloat(kPlanetSpinMin, kPlanetSpinMax);
}

// Moves one background tile and wraps it at either end. At -150 units per second a step of 0.02 s
// moves it 3 units, so a tile at y -53 reaches -56 and is put at +55. The overshoot is dropped,
// and x and z become 0.
void Scroll(const eng::Ref<eng::GameObject>& tile, float velocity, float dt) {
  if (!tile || velocity == 0) return;
  eng::Transform& t = tile->transform();
  core::Vec3 p = t.Position();
  p.y += velocity * dt;
  if (velocity < 0 && p.y <= -kTileWrap) p = {0, kTileWrap, 0};
  if (velocity > 0 && p.y >= kTileWrap) p = {0, -kTileWrap, 0};
  t.SetPosition(p);
}

// Height stands for the distance still to go: a planet ahead is above the origin, one just reached
// is at 0 and one passed is below. This sets an absolute position, so rounding errors do not add
// up over a long flight.
void Place(const eng::Ref<eng::GameObject>& planet, float at, float lightYear) {
  if (planet) planet->transform().SetPosition({0, state::kUnitsPerLightYear * (at - lightYear), 0});
}

void SetSprites(const eng::Ref<eng::UiImage>& image, const std::vector<eng::SpriteId>& sprites, size_t index) {
  if (image && index < sprites.size()) image->sprite = sprites[index];
}

}  // namespace

state::GameState& GMMove::State() const {
  return scene().Shared<state::GameState>();
}

void GMMove::OnCreate() {
  // GoMarse reads this list and QuestCoolMax with the same index, so their lengths must match.
  // Zero means that a quest is ready.
  State().run.QuestCoolCur.assign(QuestCoolMax.size(), 0);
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
  if (Held(core::Hold::Cloud)) return;  // a cloud save or load is running
  // Pressing back again while the dialog is open is harmless to the pause, because Change adds the
  // exit hold only once.
  Change(ScreenChange::ExitAsked);
}

void GMMove::OnFixedStep() {
  const float dt = scene().DeltaTime();
  state::Run& run = State().run;
  // Distance, spawns, cooldowns and planets advance only while the run is live. The share button
  // and the save timer below do not depend on it.
  if (GameStart()) {
    SpawnStep();
    if (run.EarthCoolCur > 0) run.EarthCoolCur -= dt;

    // A code outside the table moves nothing, while the label, the planets and the quests are
    // still updated.
    if (run.MoveCode >= 0 && run.MoveCode < static_cast<int32_t>(kMovements.size())) {
      const Movement& move = kMovements[static_cast<size_t>(run.MoveCode)];
      if (eng::Animator* animator = ShipAnimator.Get()) {
        animator->SetFloat("Speed", move.speed);
        animator->SetFloat("Fast", move.fast);
      }
      run.LightYear += move.rate * dt;
      // The record can rise only on the way out, so coming back from a greater distance leaves it
      // alone.
      if (move.away && run.LightYear > run.BestLightYear) run.BestLightYear = run.LightYear;
      // Arrival at Earth: the distance is clamped so that it never stays negative, and the ship
      // stops. The tiles still scroll in this step because move was picked before the code
      // changed.
      if (move.rate < 0 && run.LightYear <= 0) {
        run.LightYear = 0;
        run.MoveCode = 0;
      }
      Scroll(Space_0, move.scroll, dt);
      Scroll(Space_1, move.scroll, dt);
    }

    if (eng::UiLabel* label = Txt_LightYear.Get())
      label->SayOf(
          [](float ly) {
            return eng::LocalText{"- 지구로 부터 : {0}광년", {core::FormatPattern(ly, "0.00")}};
          },
          run.LightYear);
    // The fill grows from 0 just after a warp to 1 when the next is ready: with a cooldown of 60
    // and 15 seconds left it is 0.75. EarthCoolMax must be above zero, which its tuning check asks
    // for.
    if (EarthWarp) EarthWarp->fillAmount = (EarthCoolMax - run.EarthCoolCur) / EarthCoolMax;
    // planetsAt_ starts as NaN, which equals nothing, so the first live step places the planets
    // even at distance 0.
    if (run.LightYear != planetsAt_) {
      planetsAt_ = run.LightYear;
      // Must keep the order of state::kPlanets, since the loop pairs the two by index.
      const eng::Ref<eng::GameObject>* planets[] = {&Earth, &Marse, &Moons, &Jupit, &Satur, &Uranu};
      for (size_t i = 0; i < state::kPlanets.size(); ++i) Place(*planets[i], state::kPlanets[i].lightYears, run.LightYear);
    }
    // Comes after the distance has changed, so the quest area belongs to this step's position.
    GoMarse();
  }

  if (run.FBShare == 1 && FBSharingButton) FBSharingButton->interactable = false;
  // The saving step does not count down, so the interval is one second plus about one step. A
  // SaveTime of 0 at the start saves in the first step.
  if (SaveTime <= 0) {
    SaveTime = kSaveInterval;
    Save();
  } else {
    SaveTime -= dt;
  }
}

void GMMove::Load() {
  state::GameState fallback;
  // A new game's best distance comes from the scene's tuning, so it is put into the fallback
  // before loading.
  fallback.run.BestLightYear = StartBestLightYear;
  state::LoadFromStore(*scene().services().prefs, state::Owner::Run, fallback, State());
}

void GMMove::Save() {
  state::SaveToStore(*scene().services().prefs, state::Owner::Run, State());
}

// Pressing a direction again toggles normal and fast speed; the lit sprite shows normal speed.
void GMMove::MoveUp() {
  // From standstill, presses give codes 1, 3, 1 and so on. From either backward code the first
  // press gives 1, so a change of direction starts at normal speed.
  const bool fast = State().run.MoveCode == 1;
  State().run.MoveCode = fast ? 3 : 1;
  SetSprites(But_MovUp, Img_MovUp, fast ? 0 : 1);
  SetSprites(But_MovDw, Img_MovDw, 0);
}

void GMMove::MoveDown() {
  // The mirror of MoveUp: codes 2 and 4 alternate, and a press while flying away gives 2.
  const bool fast = State().run.MoveCode == 2;
  State().run.MoveCode = fast ? 4 : 2;
  SetSprites(But_MovDw, Img_MovDw, fast ? 0 : 1);
  SetSprites(But_MovUp, Img_MovUp, 0);
}

void GMMove::MoveStop() {
  SetSprites(But_MovUp, Img_MovUp, 0);
  SetSprites(But_MovDw, Img_MovDw, 0);
  // Set before the offer, so the ship is still standing when the offer or the fight that follows
  // is over.
  State().run.MoveCode = 0;
  QuestOffer();
}

void GMMove::MainStart() {
  // The first launch goes to the comic, and CartoonStart then makes the run live. Later launches
  // go live directly.
  if (State().run.NewPlayer == 0) {
    // The intro comic follows; remember at once that the title has been passed.
    State().run.NewPlayer = 1;
    state::SaveToStore(*scene().services().prefs, State(), &State().run.NewPlayer);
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
  // Set before the save starts, so the flag is already there however soon the save ends.
  Cloud->AfterQuit = true;
  Cloud->SaveToCloud();
}

void GMMove::ExitNo() { Change(ScreenChange::ExitRefused); }

void GMMove::WarpEarth() {
  // Refused while another screen is up or the cooldown is running. The cooldown may end slightly
  // below zero, so the test is for above zero, not for equality.
  if (!GameStart() || State().run.EarthCoolCur > 0) return;
  State().run.MoveCode = 0;
  State().run.EarthCoolCur = EarthCoolMax;
  // A missing player or animator skips only the animation; the warp itself goes on.
  if (auto* animator = Player ? Player->GetComponent<eng::Animator>() : nullptr) animator->Play("Warp");
  State().run.LightYear = 0;
  // Meteors and stars met on the way are removed through their own methods, because the ship is
  // now somewhere else. A tagged object without the expected component is left alone.
  for (eng::GameObject* mob : scene().FindAllWithTag(core::kTagMob))
    if (auto* move = mob->GetComponent<MobMove>()) move->DestoryMob();
  for (eng::GameObject* star : scene().FindAllWithTag(core::kTagStar))
    if (auto* move = star->GetComponent<StarMove>()) move->DestoryStar();
  // Stores the jump at once instead of waiting for the step's save timer.
  Save();
}

bool GMMove::Invoke(std::string_view method) {
  // Binds names to methods for callers that know only a string. Renaming an entry breaks those
  // callers without a compile error, and a new action must be added here to be reachable by name.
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
