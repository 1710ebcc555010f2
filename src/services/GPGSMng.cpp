/*
 * Sets up the game services with saved games enabled, then signs the player in and out through the
 * scene's client. Signing in is asynchronous: the answer arrives in LoginCallBackGPGS, which
 * records it in bLogin. The decisions here ask the client itself whether it is authenticated and
 * do not read bLogin.
 */
#include "services/GPGSMng.hpp"

#include "platform/Actions.hpp"
#include "platform/GameServices.hpp"
#include "platform/Scene.hpp"

bool GPGSMng::Invoke(std::string_view method) {
  return eng::Dispatch(this, method,
                       {{"InitializeGPGS", &GPGSMng::InitializeGPGS},
                        {"LoginGPGS", &GPGSMng::LoginGPGS},
                        {"LogoutGPGS", &GPGSMng::LogoutGPGS}});
}

eng::GameServices& GPGSMng::Client() const {
  return *scene().services().gameServices;
}

void GPGSMng::InitializeGPGS() {
  bLogin = false;
  eng::ClientConfiguration config;
  config.savedGamesEnabled = true;
  Client().Initialize(config);
  Client().SetDebugLog(false);
  Client().Activate();
}

void GPGSMng::LoginGPGS() {
  if (Client().IsAuthenticated()) return;
  // The guard drops the answer if this component is destroyed before it arrives.
  Client().Authenticate(guard_.Guarded(this, &GPGSMng::LoginCallBackGPGS));
}

void GPGSMng::LoginCallBackGPGS(bool result) {
  bLogin = result;
}

void GPGSMng::LogoutGPGS() {
  if (!Client().IsAuthenticated()) return;
  Client().SignOut();
  bLogin = false;
}

std::optional<std::string> GPGSMng::GetImageGPGS() {
  if (!Client().IsAuthenticated()) return std::nullopt;
  return Client().PlayerImage();
}

std::optional<std::string> GPGSMng::GetNameGPGS() {
  if (!Client().IsAuthenticated()) return std::nullopt;
  return Client().PlayerName();
}
