#pragma once
// Interface of the cloud save component as the rest of the game uses it; the services code owns it.
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

class GMMove;
class PlayerMove;

class CloudSaving : public eng::BehaviourOf<CloudSaving> {
 public:
  static constexpr std::string_view kTypeName = "CloudSaving";
  eng::Ref<GMMove> GM;
  eng::Ref<PlayerMove> Player;
  eng::Ref<eng::GameObject> UI_CloudLoad;
  eng::Ref<eng::GameObject> Loading;
  bool LoadUsing = false;
  bool AfterQuit = false;

  bool Invoke(std::string_view method) override;
  bool CheckLogin();
  void SaveToCloud();
  void BeforeLoad();
  void CancleLoad();
  void LoadFromCloud();
  void Cancling();
};
