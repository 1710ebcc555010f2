/*
 * Writes the manual page as one roff string by walking the CLI11 parser that MakeCommandLine
 * builds. ManPage gathers the commands without subcommands once and goes through that list twice,
 * for the synopsis and for the command sections, so both keep the same order. Names and
 * descriptions from the parser go through Roff before font escapes are put around them; the other
 * way round, the escapes' own backslashes would be printed.
 */
#include "app/ManPage.hpp"

#include <CLI/CLI.hpp>

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "app/CommandLine.hpp"

namespace app {

namespace {

// Text safe in roff: backslashes and hyphens escaped, no line taken for a request.
std::string Roff(std::string_view text) {
  // The text may land at the start of an output line, where roff takes a leading '.' or single
  // quote for a request; the zero-width \& prevents that. ".5-1" becomes "\&.5\-1".
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    lineStart = c == '\n';
  }
  return out;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// CLI11 leaves an option with an empty group out of --help, and the page does the same.
bool Shown(const CLI::Option* option) {
  return !option->get_group().empty();
}

// "--seconds S" in bold and italics.
std::string OptionTerm(const CLI::Option* option) {
  std::string term = "\\fB" + Roff(option->get_name(false, true)) + "\\fR";
  // The replacement is 8 characters long and holds a comma itself, so the search resumes behind
  // it; from comma + 1 it would find that comma again without end.
  for (size_t comma = term.find(','); comma != std::string::npos; comma = term.find(',', comma + 8))
    term.replace(comma, 1, "\\fR, \\fB");
  if (const std::string type = option->get_type_name(); !type.empty() && option->get_expected_max() != 0)
    term += " \\fI" + Roff(type) + "\\fR";
  return term;
}

void OptionList(std::string& out, const CLI::App& app, bool withHelp) {
  for (const CLI::Option* option : app.get_options()) {
    if (!Shown(option) || (!withHelp && option->get_name() == "--help")) continue;
    // .TP takes the next line as the tag and what follows as its indented text, so the term and
    // the description need lines of their own.
    out += ".TP\n";
    out += option->get_positional() ? "\\fI" + Roff(Upper(option->get_name(true))) + "\\fR" : OptionTerm(option);
    out += '\n' + Roff(option->get_description());
    for (const CLI::Option* other : option->get_excludes()) out += "; not with " + Roff(other->get_name());
    out += '\n';
  }
}

// "prefs set KEY TYPE VALUE [--data-dir DIR]"
std::string Usage(const std::string& path, const CLI::App& command) {
  std::string usage = "\\fBorbalune " + Roff(path) + "\\fR";
  for (const CLI::Option* option : command.get_options()) {
    if (!Shown(option) || option->get_name() == "--help") continue;
    if (option->get_positional()) {
      const std::string name = "\\fI" + Roff(Upper(option->get_name(true))) + "\\fR";
      usage += option->get_required() ? " " + name : " [" + name + "]";
    } else {
      usage += " [" + OptionTerm(option) + "]";
    }
  }
  return usage;
}

// Every command without commands of its own, by its path ("prefs set").
void Leaves(CLI::App& app, const std::string& path, std::vector<std::pair<std::string, CLI::App*>>& leaves) {
  // The empty filter selects all subcommands; get_subcommands() without an argument gives only the
  // parsed ones, and nothing is parsed here.
  for (CLI::App* sub : app.get_subcommands({})) {
    const std::string subPath = path.empty() ? sub->get_name() : path + " " + sub->get_name();
    if (sub->get_subcommands({}).empty())
      leaves.emplace_back(subPath, sub);
    else
      Leaves(*sub, subPath, leaves);
  }
}

}  // namespace

std::string ManPage(std::string_view date) {
  // Declared before the parser, so it is destroyed after it.
  Options options;
  const std::unique_ptr<CLI::App> app = MakeCommandLine(options);
  const std::string description = app->get_description();
  // "Orbalune: an idle space shooter. Without ..." → "an idle space shooter"
  const size_t colon = description.find(": "), stop = description.find('.');
  // With the colon at 8 and the stop at 31 this takes 21 characters from position 10. A stop
  // before the colon would make the unsigned length wrap, so the whole description serves then.
  const std::string summary = colon != std::string::npos && stop != std::string::npos && stop > colon
                                  ? description.substr(colon + 2, stop - colon - 2)
                                  : description;
  std::vector<std::pair<std::string, CLI::App*>> leaves;
  Leaves(*app, "", leaves);

  std::string out = ".\\\" Made from the game's command line at build time; edit src/app/CommandLine.cpp instead.\n";
  // The date goes in unescaped between quotes, so it must not hold a double quote.
  out += ".TH ORBALUNE 6 \"" + std::string(date) + "\" \"orbalune " ORBALUNE_VERSION "\" \"Games\"\n";
  out += ".SH NAME\norbalune \\- " + Roff(summary) + "\n";
  out += ".SH SYNOPSIS\n\\fBorbalune\\fR [\\fIOPTIONS\\fR]\n";
  // .br starts each usage on a line of its own; roff would otherwise run them together.
  for (const auto& [path, command] : leaves) out += ".br\n" + Usage(path, *command) + "\n";
  out += ".SH DESCRIPTION\n" + Roff(description) + "\n";
  out += ".PP\nThe game keeps the player's progress in the data directory and saves it every second of game time.\n";
  out += ".SH OPTIONS\n";
  OptionList(out, *app, true);
  out += ".SH COMMANDS\n";
  for (const auto& [path, command] : leaves) {
    out += ".SS \"" + Roff(path) + "\"\n" + Roff(command->get_description()) + "\n";
    OptionList(out, *command, false);
  }
  // From here on the text is fixed and bypasses Roff, so roff escapes are spelled out in it, and a
  // change of exit codes or paths has to be made here by hand.
  out += ".SH EXIT STATUS\n"
         ".TP\n\\fB0\\fR\ndone\n"
         ".TP\n\\fB1\\fR\na file or the disk refused, or a replay ended elsewhere than its recording\n"
         ".TP\n\\fB2\\fR\na usage error: an unknown option, a bad value, a damaged scene file or script\n";
  out += ".SH FILES\n"
         ".TP\n\\fI$XDG_DATA_HOME/orbalune\\fR, else \\fI~/.local/share/orbalune\\fR\n"
         "the data directory: the preference store, the saved game and the statistics (statistics.toml)\n"
         ".TP\n\\fI$XDG_CONFIG_HOME/orbalune/settings.toml\\fR, else \\fI~/.config/orbalune/settings.toml\\fR\n"
         "the desktop settings: volume, fullscreen, interface scale, fewer flashes, language, hints\n";
  out += ".SH SEE ALSO\n"
         "The README, installed with the game's documentation: \\fI/usr/share/doc/orbalune/README.md.gz\\fR "
         "(\\fIshare/doc/orbalune\\fR under another install prefix): play scripts, recordings, the balance "
         "report, the game services and their server.\n";
  return out;
}

}  // namespace app
