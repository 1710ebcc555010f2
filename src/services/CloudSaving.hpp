#pragma once
// The cloud save: holds the game behind the loading panel (core/Holds.hpp), writes or reads the saved
// game "Orbalune" through the game services, and lets go (or leaves, on the way out) when they answer.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataKeys.hpp"
#include "core/Holds.hpp"
#include "platform/Component.hpp"
#include "platform/GameServices.hpp"
#include "platform/Ref.hpp"
#include "platform/Texts.hpp"
#include "services/AliveGuard.hpp"
#include "services/SaveEntry.hpp"

class CloudSaving : public eng::BehaviourOf<CloudSaving> {
 public:
  static constexpr std::string_view kTypeName = "CloudSaving";
  using SaveEntry = ::SaveEntry;
  static constexpr std::string_view kSavedGameName = "Orbalune";
  static constexpr std::string_view kDescriptionPrefix = "Saved game at ";

  // Cloud saves of this version and later carry the quest cooldowns.
  static constexpr int32_t kFirstVersionWithQuestCooldowns = 154;
  int32_t Version = 154;  // the build's, written into every record

  // The scene's value: [build] of data/scene.toml.
  static constexpr core::Key<CloudSaving> kBuild[] = {
      {.name = "Version",
       .member = &CloudSaving::Version,
       .check = core::Check::AtLeast,
       .least = kFirstVersionWithQuestCooldowns,
       .why = "so that cloud saves of this build restore their quest cooldowns"},
  };

  // The run controller, whose holds (core::RunHolds) an operation takes; none: nothing is held.
  eng::Ref<eng::Component> Holder;
  eng::Ref<eng::GameObject> UI_CloudLoad;  // the confirmation before a load
  eng::Ref<eng::GameObject> Loading;       // shown while a cloud operation runs
  bool LoadUsing = false;                  // an operation runs: no second one, the back key is ignored
  bool AfterQuit = false;                  // quit when the current save ends (set by GMMove.ExitYes)
  SaveEntry SaveFile;                      // the record last built for saving
  SaveEntry LoadFile;                      // the record last read
  // Told what each save or load came to, in the player's words, and whether it did what was asked
  // (the interface shows it a moment).
  std::function<void(eng::LocalText, bool done)> OnResult;
  // Told when a load has changed the state, so that what is derived from the levels follows (the
  // ship's stats; set by the scene).
  std::function<void()> OnLoaded;

  bool Invoke(std::string_view method) override;

  bool CheckLogin();
  void SaveToCloud();
  void BeforeLoad();
  void CancleLoad();
  void LoadFromCloud();
  void Cancling();

  // The record of the current state, as bytes for the saved game.
  std::vector<uint8_t> SaveToByte();
  // Applies a saved game's bytes to the scene's state, then tells OnLoaded. No bytes: nothing. Bytes the strict reader refuses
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
  // Ends the hold of the operation in progress, if one still is; a save on the way out then leaves.
  void EndOperation(bool quitIfAsked);
  void StartOperation();
  core::RunHolds* Holds() const;
  eng::GameServices& Client() const;
  void Report(bool save, eng::RequestStatus status);
  bool lastLoadRefused_ = false;  // the last bytes read were refused by the strict reader

  AliveGuard guard_;
};
