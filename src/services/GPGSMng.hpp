#pragma once
// The sign-in manager: configures and activates the game services and signs the player in.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "services/AliveGuard.hpp"
#include "services/Singleton.hpp"

namespace eng {
class GameServices;
}

class GPGSMng : public eng::ComponentOf<GPGSMng, Singleton<GPGSMng>> {
 public:
  static constexpr std::string_view kTypeName = "GPGSMng";
  bool bLogin = false;  // the result of the last sign-in attempt

  bool Invoke(std::string_view method) override;

  void InitializeGPGS();
  void LoginGPGS();
  void LoginCallBackGPGS(bool result);
  void LogoutGPGS();
  // The signed-in player's picture (a sprite name) and name; none while signed out.
  std::optional<std::string> GetImageGPGS();
  std::optional<std::string> GetNameGPGS();

 private:
  eng::GameServices& Client() const;
  AliveGuard guard_;
};
