#pragma once
// Interface of the sign-in manager as the rest of the game uses it; the services code owns it.
#include <string_view>

#include "platform/Component.hpp"
#include "services/Singleton.hpp"

class GPGSMng : public eng::ComponentOf<GPGSMng, Singleton<GPGSMng>> {
 public:
  static constexpr std::string_view kTypeName = "GPGSMng";
  bool bLogin = false;
  void InitializeGPGS();
  void LoginGPGS();
  void LoginCallBackGPGS(bool result);
  void LogoutGPGS();
};
