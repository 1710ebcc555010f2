/*
 * Runs one account command against a game-services server and turns the outcome into text and an
 * exit status. The server URL is normalized first, and that form is used from then on. Creating,
 * signing in and joining need no stored account: a good answer goes to KeepSignIn, which writes
 * its token to the data directory. The remaining actions load that stored account, require it to
 * belong to the same server and send its token as proof.
 */
#include "app/AccountTool.hpp"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppMessages.hpp"
#include "platform/ServicesAccount.hpp"
#include "platform/net/HttpWorker.hpp"

namespace app {
namespace {

using nlohmann::json;

// One line of `in`, without echo when it is the terminal.
std::string ReadPassword(std::istream& in, std::ostream& err, const char* prompt = "password") {
  // Compares addresses, so any other stream, or a piped standard input, is read without a prompt
  // and without touching the terminal.
  const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO) == 1;
  termios saved{};
  if (terminal) {
    err << prompt << ": " << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    // Only the echo flag changes, on a copy, so line editing keeps working and the untouched
    // settings can be put back afterwards.
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  // End of input leaves the string empty, just like a blank line; callers refuse both as a missing
  // password.
  std::getline(in, password);
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    err << "\n";
  }
  // getline drops only the line feed, so a piped "abc\r\n" would otherwise send "abc\r" as the
  // password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

// The server's message for a refusal, or what kept it from answering.
std::string Why(const eng::HttpAnswer& answer) {
  if (answer.status == 0) return "no answer (" + answer.error + ")";
  // With false as the last argument a malformed body gives a discarded value instead of throwing,
  // so an HTML page sent with 502 ends as "HTTP 502".
  const json j = json::parse(answer.body, nullptr, false);
  if (j.is_object() && j.contains("message") && j["message"].is_string())
    return j["message"].get<std::string>() + " (" + std::to_string(answer.status) + ")";
  return "HTTP " + std::to_string(answer.status);
}

int KeepSignIn(const std::string& server, const eng::HttpAnswer& answer, const std::filesystem::path& dataDir,
               std::ostream& out, std::ostream& err) {
  const json j = json::parse(answer.body, nullptr, false);
  if (!j.is_object() || !j.contains("token") || !j["token"].is_string() || !j.contains("account")) {
    err << "orbalune: " << server << " answered something that is not a sign-in\n";
    return 1;
  }
  // Stores the normalized URL, because RunAccountTool later matches it against its own by plain
  // string comparison.
  const eng::ServicesAccount account{server, j["account"].get<std::string>(), j["token"].get<std::string>()};
  // The server has already accepted by now, so a failed write does not undo the sign-in there; it
  // only makes the command exit with 1.
  try {
    eng::StoreServicesAccount(dataDir, account);
  } catch (const std::exception& e) {
    err << "orbalune: signed in, but the sign-in could not be kept: " << e.what() << "\n";
    return 1;
  }
  out << "signed in to " << server << " as " << account.account << "; play with --services " << server << "\n";
  return 0;
}

// `passwd` and `delete`: the current password proves it is the account's owner, not a stolen token.
int ChangeOrDelete(const std::string& action, const std::string& server, const eng::ServicesAccount& account,
                   const std::filesystem::path& dataDir, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string password = ReadPassword(in, err, "current password");
  json body = {{"password", password}};
  // Read second, so piped input must hold the current password on its first line and the new one
  // on its second.
  if (action == "passwd") body["new_password"] = ReadPassword(in, err, "new password");
  // Both values are checked before anything is sent. Keys iterate in sorted order, so when both
  // are empty the new password is the one reported.
  for (const auto& [key, value] : body.items())
    if (value.get<std::string>().empty()) {
      err << "orbalune: no " << (key == "password" ? "current" : "new") << " password on standard input\n";
      return kExitUsage;
    }
  const eng::HttpAnswer answer = eng::HttpWorker::Call(
      server, {action == "passwd" ? "PUT" : "DELETE", action == "passwd" ? "/v1/account/password" : "/v1/account",
               body.dump(), account.token});
  if (answer.status != 204) {
    err << "orbalune: " << server << ": " << Why(answer) << "\n";
    return 1;
  }
  if (action == "passwd") {
    out << "the password of " << account.account << " is changed; other devices sign in again\n";
    return 0;
  }
  // Reached only after the server confirmed the deletion; a refused one keeps the stored sign-in
  // usable.
  eng::ForgetServicesAccount(dataDir);
  out << "the account " << account.account << " and everything " << server << " kept of it are deleted\n";
  return 0;
}

}  // namespace

int RunAccountTool(const Options& options, const std::filesystem::path& dataDir, std::istream& in,
                   std::ostream& out, std::ostream& err) {
  const std::optional<std::string> server = eng::NormalizeServerUrl(options.accountServer);
  if (!server) {
    err << "orbalune: --server " << options.accountServer << ": expected http://HOST:PORT or https://HOST[:PORT]\n";
    return kExitUsage;
  }
  const std::string& action = options.accountAction;
  if (action == "create" || action == "signin") {
    const std::string password = ReadPassword(in, err);
    if (password.empty()) {
      err << "orbalune: no password on standard input\n";
      return kExitUsage;
    }
    const json body = {{"name", options.accountArgument}, {"password", password}};
    const eng::HttpAnswer answer = eng::HttpWorker::Call(
        *server, {"POST", action == "create" ? "/v1/accounts" : "/v1/sessions", body.dump(), ""});
    if (answer.status != 200 && answer.status != 201) {
      err << "orbalune: " << *server << ": " << Why(answer) << "\n";
      return 1;
    }
    return KeepSignIn(*server, answer, dataDir, out, err);
  }
  if (action == "join") {
    const eng::HttpAnswer answer =
        eng::HttpWorker::Call(*server, {"POST", "/v1/sessions/link", json{{"code", options.accountArgument}}.dump(), ""});
    if (answer.status != 200) {
      err << "orbalune: " << *server << ": " << Why(answer) << "\n";
      return 1;
    }
    return KeepSignIn(*server, answer, dataDir, out, err);
  }
  const std::optional<eng::ServicesAccount> account = eng::LoadServicesAccount(dataDir, AppMessages());
  // Keeps a token from being sent to a server other than the one it was stored for.
  if (!account || account->server != *server) {
    err << "orbalune: not signed in to " << *server << "\n";
    return 1;
  }
  if (action == "signout") {
    const eng::HttpAnswer answer = eng::HttpWorker::Call(*server, {"DELETE", "/v1/sessions/current", "", account->token});
    // Done before the status is looked at, so the local sign-in goes even when the server is
    // unreachable. A 401 counts as signed out, since the token is no longer accepted.
    eng::ForgetServicesAccount(dataDir);
    if (answer.status != 204 && answer.status != 401) {
      err << "orbalune: forgot the sign-in here, but " << *server << " did not revoke it: " << Why(answer) << "\n";
      return 1;
    }
    out << "signed out of " << *server << "\n";
    return 0;
  }
  if (action == "passwd" || action == "delete") return ChangeOrDelete(action, *server, *account, dataDir, in, out, err);
  // link
  const eng::HttpAnswer answer = eng::HttpWorker::Call(*server, {"POST", "/v1/link-codes", "", account->token});
  const json j = json::parse(answer.body, nullptr, false);
  if (answer.status != 201 || !j.is_object() || !j.contains("code") || !j["code"].is_string()) {
    err << "orbalune: " << *server << ": " << Why(answer) << "\n";
    return 1;
  }
  // Only the code goes to out, so a script can capture it; the hint goes to err.
  out << j["code"].get<std::string>() << "\n";
  // Whole minutes, rounded down: 600 seconds prints 10, 90 prints 1, and a missing field prints 0.
  err << "one use, for " << j.value("expires_in", 0) / 60 << " minutes; on the other device: orbalune account join "
      << j["code"].get<std::string>() << " --server " << *server << "\n";
  return 0;
}

}  // namespace app
