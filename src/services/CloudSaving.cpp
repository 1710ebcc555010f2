// The cloud save and load flow. Completions are not matched to the request that caused them: a late
// completion of a cancelled request ends whatever operation runs then.
#include "services/CloudSaving.hpp"

#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/Scene.hpp"

namespace {

void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* o = object.Get()) o->SetActive(shown);
}

// Scaled before the cast, so a fraction of a second survives: 1.5 s gives 1500 ms, not 1000.
std::chrono::milliseconds TimeOfDay(std::chrono::system_clock::time_point now) {
  return std::chrono::milliseconds(static_cast<int64_t>(eng::LocalTimeOfDaySeconds(now) * 1000.0));
}

// Why an operation failed, in the player's words.
eng::LocalText Reason(eng::RequestStatus status) {
  switch (status) {
    case eng::RequestStatus::TimeoutError:
      return "응답이 없습니다";
    case eng::RequestStatus::AuthenticationError:
      return "로그인이 필요합니다";
    case eng::RequestStatus::BadInputError:
      return "요청이 거절되었습니다";
    // Both leave the switch for the general text, as a value outside the enumeration would.
    case eng::RequestStatus::InternalError:
    case eng::RequestStatus::Success:
      break;
  }
  return "서비스 오류";
}

}  // namespace

void CloudSaving::Report(bool save, eng::RequestStatus status) {
  if (!OnResult) return;
  if (status == eng::RequestStatus::Success) OnResult(save ? "클라우드에 저장했습니다" : "클라우드에서 불러왔습니다", true);
  else OnResult({save ? "저장하지 못했습니다: {0}" : "불러오지 못했습니다: {0}", {Reason(status)}}, false);
}

bool CloudSaving::Invoke(std::string_view method) {
  return eng::Dispatch(this, method,
                       {{"SaveToCloud", &CloudSaving::SaveToCloud},
                        {"BeforeLoad", &CloudSaving::BeforeLoad},
                        {"CancleLoad", &CloudSaving::CancleLoad},
                        {"LoadFromCloud", &CloudSaving::LoadFromCloud},
                        {"Cancling", &CloudSaving::Cancling}});
}

eng::GameServices& CloudSaving::Client() const {
  return *scene().services().gameServices;
}

bool CloudSaving::CheckLogin() {
  return Client().IsAuthenticated();
}

// Null when the held component is no core::RunHolds, just as when there is none; callers then run
// the operation without a hold.
core::RunHolds* CloudSaving::Holds() const {
  return dynamic_cast<core::RunHolds*>(Holder.Get());
}

// Callers test LoadUsing first: a second start would push a second hold, while EndOperation pops
// one.
void CloudSaving::StartOperation() {
  LoadUsing = true;
  SetShown(Loading, true);
  if (core::RunHolds* holds = Holds()) holds->PushHold(core::Hold::Cloud);
}

// The LoadUsing test lets each start be ended once. After Cancling has released the hold, a
// completion that arrives with no operation running returns here, so nothing is popped twice and
// nobody quits.
void CloudSaving::EndOperation(bool quitIfAsked) {
  if (!LoadUsing) return;
  LoadUsing = false;
  SetShown(Loading, false);
  core::RunHolds* holds = Holds();
  if (holds != nullptr) holds->PopHold(core::Hold::Cloud);
  // Loads pass false, so the end of a load leaves AfterQuit alone and the game goes on.
  if (!quitIfAsked || !AfterQuit) return;
  // With a run controller the way out goes through it; without one the application is quit
  // directly.
  if (holds != nullptr)
    holds->Leave();
  else
    scene().services().os->Quit();
}

void CloudSaving::SaveToCloud() {
  if (!CheckLogin()) {
    // No operation has started here, so there is no hold to release; on the way out the game quits
    // unsaved and without a message.
    if (AfterQuit) scene().services().os->Quit();
    else Report(true, eng::RequestStatus::AuthenticationError);
    return;
  }
  if (LoadUsing) return;
  // Comes before the request, so that even a completion delivered at once finds LoadUsing set and
  // can end the hold.
  StartOperation();
  OpenSavedGame(std::string(kSavedGameName), true);
}

void CloudSaving::BeforeLoad() {
  SetShown(UI_CloudLoad, true);
}

void CloudSaving::CancleLoad() {
  SetShown(UI_CloudLoad, false);
}

void CloudSaving::LoadFromCloud() {
  // The confirmation closes first, whether the load then starts, is refused for lack of a login or
  // is ignored because another operation runs.
  SetShown(UI_CloudLoad, false);
  if (!CheckLogin()) {
    Report(false, eng::RequestStatus::AuthenticationError);
    return;
  }
  if (LoadUsing) return;
  StartOperation();
  OpenSavedGame(std::string(kSavedGameName), false);
}

// Releases the panel and the hold as EndOperation does, but never quits. The request itself is not
// withdrawn: its completion still runs its handler and reports.
void CloudSaving::Cancling() {
  if (!LoadUsing) return;
  LoadUsing = false;
  SetShown(Loading, false);
  if (core::RunHolds* holds = Holds()) holds->PopHold(core::Hold::Cloud);
  AfterQuit = false;  // on the way out, the exit dialog stays open and holds; its "no" resumes the game
}

// Both handlers share one signature, so the flag can pick between them, and it decides the rest of
// the flow: commit the current state, or read the stored bytes. The guard drops the completion if
// this object is gone by then.
void CloudSaving::OpenSavedGame(const std::string& filename, bool bSave) {
  Client().OpenWithAutomaticConflictResolution(
      filename, eng::DataSource::ReadCacheOrNetwork, eng::ConflictStrategy::UseLongestPlaytime,
      guard_.Guarded(this,
                     bSave ? &CloudSaving::OnSavedGameOpenedToSave : &CloudSaving::OnSavedGameOpenedToRead));
}

void CloudSaving::OnSavedGameOpenedToSave(eng::RequestStatus status, eng::SavedGame game) {
  if (status != eng::RequestStatus::Success) {
    Report(true, status);
    EndOperation(true);
    return;
  }
  // Written even after a cancel: the request was already on its way.
  SaveGame(game, SaveToByte(), TimeOfDay(scene().services().os->Now()));
}

void CloudSaving::SaveGame(const eng::SavedGame& game, std::vector<uint8_t> savedData,
                           std::chrono::milliseconds totalPlaytime) {
  const std::string description =
      std::string(kDescriptionPrefix) + eng::LocalDateTimeText(scene().services().os->Now());
  Client().CommitUpdate(game, Client().BuildUpdate(totalPlaytime, description), std::move(savedData),
                        guard_.Guarded(this, &CloudSaving::OnSavedGameWritten));
}

void CloudSaving::OnSavedGameWritten(eng::RequestStatus status, eng::SavedGame /*game*/) {
  // A failed write ends like a successful one: the pause ends, and the way out still quits.
  Report(true, status);
  EndOperation(true);
}

void CloudSaving::OnSavedGameOpenedToRead(eng::RequestStatus status, eng::SavedGame game) {
  if (status != eng::RequestStatus::Success) {
    Report(false, status);
    EndOperation(false);
    return;
  }
  LoadGameData(game);
}

void CloudSaving::LoadGameData(const eng::SavedGame& game) {
  Client().ReadBinaryData(game, guard_.Guarded(this, &CloudSaving::OnSavedGameDataRead));
}

void CloudSaving::OnSavedGameDataRead(eng::RequestStatus status, std::vector<uint8_t> data) {
  // Applied even after a cancel; a refused stream changes nothing, and the pause ends either way.
  if (status == eng::RequestStatus::Success) LoadFromByte(data);
  // The order matters. LoadFromByte returns early on empty data and clears lastLoadRefused_, so an
  // empty save needs its own test before that flag is asked. The last branch is then a load that
  // was applied; without a listener it is also reached in the other cases, but Report does nothing
  // then.
  if (status != eng::RequestStatus::Success) Report(false, status);
  else if (data.empty() && OnResult) OnResult("불러오지 못했습니다: 클라우드에 저장된 게임이 없습니다", false);
  else if (lastLoadRefused_ && OnResult) OnResult("불러오지 못했습니다: 저장된 게임이 손상되었습니다", false);
  else Report(false, status);
  EndOperation(false);
}
