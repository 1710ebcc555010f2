/*
 * Drives the sign-in manager inside a scene whose services are a recording client and a recording
 * Os. Requests land in client_.calls in order, and a sign-in completes only when a test calls
 * Pump, so bLogin can be checked both before and after the completion. The lookup tests come first
 * and show that the remembered instance belongs to one scene; the others follow setup, sign-in,
 * sign-out and actions run by name.
 */
#include "services/GPGSMng.hpp"

#include <gtest/gtest.h>

#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/Scene.hpp"
#include "services/RecordingGameServices.hpp"

namespace {

using services_test::RecordingGameServices;
using Calls = std::vector<std::string>;

class SignIn : public testing::Test {
 protected:
  SignIn() {
    services_.gameServices = &client_;
    services_.os = &os_;
    scene_ = std::make_unique<eng::Scene>(services_);
  }
  GPGSMng& AddManager(const char* name = "GPGS") {
    return scene_->CreateObject(name).AddComponent<GPGSMng>();
  }

  RecordingGameServices client_;
  eng::RecordingOs os_;
  eng::Services services_;
  // Declared last and so destroyed first, while the client and Os that services_ points to still
  // exist.
  std::unique_ptr<eng::Scene> scene_;
};

TEST_F(SignIn, GetInstanceFindsTheManagerOnceAndRemembersIt) {
  GPGSMng& manager = AddManager();
  EXPECT_EQ(Singleton<GPGSMng>::GetInstance(*scene_), &manager);
  manager.gameObject().SetActive(false);  // no longer found by a lookup, but remembered
  EXPECT_EQ(Singleton<GPGSMng>::GetInstance(*scene_), &manager);
}

TEST_F(SignIn, GetInstanceWithoutAManagerSaysNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Singleton<GPGSMng>::GetInstance(*scene_), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nothing\n");
}

TEST_F(SignIn, TheRememberedInstanceGoesWithItsScene) {
  AddManager();
  ASSERT_NE(Singleton<GPGSMng>::GetInstance(*scene_), nullptr);
  // The new scene is built before the assignment destroys the old one, and the old manager goes
  // with it. A lookup that still returned the remembered pointer would hand out a dead object.
  scene_ = std::make_unique<eng::Scene>(services_);
  GPGSMng& fresh = AddManager("GPGS again");
  EXPECT_EQ(Singleton<GPGSMng>::GetInstance(*scene_), &fresh);

  eng::Scene other(services_);
  GPGSMng& inOther = other.CreateObject("GPGS").AddComponent<GPGSMng>();
  EXPECT_EQ(Singleton<GPGSMng>::GetInstance(other), &inOther) << "not the instance of another scene";
}

TEST_F(SignIn, InitialiseConfiguresAndActivatesThenLoginSetsTheResult) {
  GPGSMng& manager = AddManager();
  // Set to true first, so the check below shows that InitializeGPGS clears it.
  manager.bLogin = true;
  manager.InitializeGPGS();
  EXPECT_FALSE(manager.bLogin);
  EXPECT_EQ(client_.calls, (Calls{"Initialize(saved games)", "SetDebugLog(off)", "Activate"}));

  manager.LoginGPGS();
  EXPECT_FALSE(manager.bLogin);  // the completion comes later
  client_.Pump(0);
  EXPECT_TRUE(manager.bLogin);

  client_.signInResult = false;
  manager.LoginGPGS();
  client_.Pump(0);
  EXPECT_FALSE(manager.bLogin);
}

TEST_F(SignIn, LoginWhileSignedInStartsNoSecondSignIn) {
  GPGSMng& manager = AddManager();
  client_.authenticated = true;
  manager.InitializeGPGS();
  manager.LoginGPGS();
  EXPECT_EQ(client_.calls.back(), "Activate");
  EXPECT_FALSE(manager.bLogin) << "bLogin stays false while the client reports the player signed in";
}

TEST_F(SignIn, LogoutAndThePlayersPictureAndName) {
  GPGSMng& manager = AddManager();
  EXPECT_EQ(manager.GetNameGPGS(), std::nullopt);
  EXPECT_EQ(manager.GetImageGPGS(), std::nullopt);
  manager.LogoutGPGS();
  // With nobody signed in, LogoutGPGS must not reach the client at all.
  EXPECT_TRUE(client_.calls.empty());

  client_.authenticated = true;
  manager.bLogin = true;
  EXPECT_EQ(manager.GetNameGPGS(), "name");
  EXPECT_EQ(manager.GetImageGPGS(), "picture");
  manager.LogoutGPGS();
  EXPECT_EQ(client_.calls, (Calls{"SignOut"}));
  EXPECT_FALSE(manager.bLogin);
}

TEST_F(SignIn, ASignInCompletingAfterTheManagerIsGoneIsDropped) {
  AddManager().LoginGPGS();
  // The completion is still queued in client_, which outlives the scene. Running it must not touch
  // the destroyed manager; getting past Pump is the whole check.
  scene_.reset();
  client_.Pump(0);
  SUCCEED();
}

TEST_F(SignIn, ActionsRunByName) {
  GPGSMng& manager = AddManager();
  EXPECT_TRUE(manager.Invoke("InitializeGPGS"));
  EXPECT_TRUE(manager.Invoke("LoginGPGS"));
  // The completion handler is not among the actions that can be run by name, so Invoke returns
  // false and Authenticate stays the last call.
  EXPECT_FALSE(manager.Invoke("LoginCallBackGPGS"));
  EXPECT_EQ(client_.calls.back(), "Authenticate");
}

}  // namespace
