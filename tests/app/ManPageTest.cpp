/*
 * Holds the generated manual page against the command line's own help, so that an option added to
 * one cannot be absent from the other unnoticed. For the game and for each listed command it asks
 * the parser for --help, picks the long option names out of that text and looks for them in the
 * page in roff form. A new command has to be added to the list here to be covered.
 */
#include "app/ManPage.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/CommandLine.hpp"

namespace {

std::string Help(std::vector<const char*> args) {
  args.insert(args.begin(), "orbalune");
  args.push_back("--help");
  std::ostringstream out, err;
  app::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
  return out.str();
}

// Roff needs \- for a literal minus, so --help is looked for as \-\-help.
std::string RoffName(std::string name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// Every option --help shows, of the game and of each command, is in the page with its words.
TEST(ManPage, ListsWhatTheHelpShows) {
  const std::string page = app::ManPage("2026-12-25");
  EXPECT_EQ(page.find(".TH ORBALUNE 6 \"2026-12-25\""), page.find(".TH"));
  for (const char* section : {".SH NAME\norbalune \\- an idle space shooter\n", ".SH SYNOPSIS", ".SH OPTIONS",
                              ".SH COMMANDS", ".SH EXIT STATUS"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
  const std::vector<std::vector<const char*>> commands{
      {}, {"prefs", "show"}, {"prefs", "set"}, {"save", "show"}, {"save", "export"}, {"save", "import"}};
  // Matches a help line that starts with two spaces, an optional short form such as "-h," and a
  // long name, which is captured. Continuation lines of a description do not match and are
  // skipped.
  const std::regex option("^  (?:-\\w,)?(--[a-z-]+)");
  for (const auto& command : commands) {
    const std::string help = Help(command);
    std::string path;
    // Joins the words with single spaces: both branches yield path itself, the second after
    // appending a space, so {"prefs", "show"} becomes "prefs show".
    for (const char* word : command) (path.empty() ? path : path += ' ') += word;
    if (!path.empty()) {
      EXPECT_NE(page.find(".SS \"" + path + "\""), std::string::npos) << path;
    }
    int options = 0;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, option)) continue;
      ++options;
      EXPECT_NE(page.find("\\fB" + RoffName(match[1])), std::string::npos) << path << " " << match[1];
    }
    // Without this, a changed help layout that the pattern no longer matches would let the test
    // pass with nothing compared.
    EXPECT_GT(options, 0) << path;
  }
  EXPECT_NE(page.find("Stop after S seconds of the device clock"), std::string::npos);
  EXPECT_NE(page.find("; not with \\-\\-windowed"), std::string::npos);
}

}  // namespace
