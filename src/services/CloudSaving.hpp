#pragma once
// The cloud save: pauses the game behind the loading panel, writes or reads the saved game "Orbalune"
// through the game services, and resumes (or quits, on the way out) when they answer.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/GameServices.hpp"
#include "platform/Ref.hpp"
#include "platform/Texts.hpp"
#include "services/AliveGuard.hpp"
#include "services/SaveEntry.hpp"

class GMMove;
class PlayerMove;

class CloudSaving : public eng::BehaviourOf<CloudSaving> {
 public:
  static constexpr std::string_view kTypeName = "CloudSaving";
  using SaveEntry = ::SaveEntry;
  static constexpr std::string_view kSavedGameName = "Orbalune";
  static constexpr std::string_view kDescriptionPrefix = "Saved game at ";

  eng::Ref<GMMove> GM;
  eng::Ref<PlayerMove> Player;
  eng::Ref<eng::GameObject> UI_CloudLoad;  // the confirmation before a load
  eng::Ref<eng::GameObject> Loading;       // shown while a cloud operation runs
  bool LoadUsing = false;                  // an operation runs: no second one, the back key is ignored
  bool AfterQuit = false;                  // quit when the current save ends (set by GMMove.ExitYes)
  SaveEntry SaveFile;                      // the record last built for saving
  SaveEntry LoadFile;                      // the record last read
  // Told what each save or load came to, in the player's words, and whether it did what was asked
  // (the interface shows it a moment).
  std::function<void(eng::LocalText, bool done)> OnResult;

  bool Invoke(std::string_view method) override;

  bool CheckLogin();
  void SaveToCloud();
  void BeforeLoad();
  void CancleLoad();
  void LoadFromCloud();
  void Cancling();

  // The record of the current state, as bytes for the saved game.
  std::vector<uint8_t> SaveToByte();
  // Applies a saved game's bytes to GM and Player. No bytes: nothing. Bytes the strict reader refuses
  // change nothing either (the reason goes to stderr).
  void LoadFromByte(const std::vector<uint8_t>& bytes);

 private:
  void AddData();
  void OpenSavedGame(const std::string& filename, bool bSave);
  void OnSavedGameOpenedToSave(eng::RequestStatus status, eng::SavedGame game);
  void SaveGame(const eng::SavedGame& game, std::vector<uint8_t> savedData,
                std::chrono::milliseconds totalPlaytime);
  void OnSavedGameWritten(eng::RequestStatus status, eng::SavedGame game);
  void OnSavedGameOpenedToRead(eng::RequestStatus status, eng::SavedGame game);
  void LoadGameData(const eng::SavedGame& game);
  void OnSavedGameDataRead(eng::RequestStatus status, std::vector<uint8_t> data);
  // Ends the pause of the operation in progress, if one still is; a save may then quit.
  void EndOperation(bool quitIfAsked);
  void StartOperation();
  eng::GameServices& Client() const;
  void Report(bool save, eng::RequestStatus status);
  bool lastLoadRefused_ = false;  // the last bytes read were refused by the strict reader

  AliveGuard guard_;
};
