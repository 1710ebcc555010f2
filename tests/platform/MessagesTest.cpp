// The engine layer's own messages carry the context the application hands in, and name nothing of
// their own.
#include "platform/Messages.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../app/TempDir.hpp"
#include "app/AppMessages.hpp"
#include "platform/LocalServicesStore.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"

namespace {

// Binary mode keeps the bytes as given. The stream closes at the end of the statement, so the
// content is in the file before anything reads it.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(Messages, EachEngineMessageCarriesTheContextHandedIn) {
  apptest::TempDir dir;
  std::ostringstream out;
  const eng::Messages messages("some-app", &out);

  WriteBytes(dir.path() / "prefs.store", "garbage");
  // The garbage has to be in place first: nothing more is called on the store, so its message
  // comes from the constructor.
  eng::PrefStore store(dir.path() / "prefs.store", eng::PrefStore::Options{}, messages);
  WriteBytes(dir.path() / "game-services.txt", "garbage");
  eng::LocalServicesStore(dir.path(), messages).ReadRecords();
  eng::DesktopOs(messages).OpenUrl("file:///etc/passwd");

  std::istringstream lines(out.str());
  std::vector<std::string> seen;
  for (std::string line; std::getline(lines, line);) seen.push_back(line);
  // One line from each of the three parts. This is an assertion because the checks below index
  // into the list.
  ASSERT_EQ(seen.size(), 3u) << out.str();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // line begins with this text.
  EXPECT_EQ(seen[0].rfind("some-app: preference store ", 0), 0u) << seen[0];
  EXPECT_EQ(seen[1].rfind("some-app: game-services records ", 0), 0u) << seen[1];
  EXPECT_EQ(seen[2], "some-app: not opening \"file:///etc/passwd\": only http:// and https:// addresses are opened");
  EXPECT_EQ(out.str().find("orbalune: "), std::string::npos);  // (the temporary folder has the name)
}

TEST(Messages, WithoutAContextTheLineGoesOutBare) {
  std::ostringstream out;
  // An empty context must leave out the separator as well, not print a line that starts with ": ".
  eng::Messages(std::string(), &out).Line("the preferences are saved again");
  EXPECT_EQ(out.str(), "the preferences are saved again\n");
  testing::internal::CaptureStderr();
  // Given no stream, the application's messages go to standard error with its own prefix.
  app::AppMessages().Line("a line for the terminal");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "orbalune: a line for the terminal\n");
}

}  // namespace
