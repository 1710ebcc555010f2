/*
 * Feeds the text to the scene loader and judges whichever way it comes out. A returned SceneData
 * goes to CheckTables, which measures its tables against the sizes in the scene constants. A
 * SceneDataError goes to CheckMessage, which takes its message apart from left to right. Another
 * standard exception is itself the finding.
 */
#include "checks/SceneDataCheck.hpp"

#include <algorithm>
#include <charconv>
#include <exception>

#include "scene/SceneData.hpp"

namespace fuzz {
namespace {

// Handed to the loader as the file's name and expected back at the front of its messages, so both
// uses must stay the same.
constexpr std::string_view kSource = "scene.toml";

// "scene.toml:LINE: key: what", LINE from 1 to one past the text's last line.
Finding CheckMessage(std::string_view message, std::string_view text) {
  // Built first because `message` is cut down piece by piece below, while findings should quote it
  // whole.
  const std::string where = "the error \"" + std::string(message) + "\" ";
  const std::string prefix = std::string(kSource) + ":";
  if (!message.starts_with(prefix)) return where + "does not start with the file name";
  if (!IsPrintableLine(message)) return where + "carries control bytes from the file";
  message.remove_prefix(prefix.size());
  uint64_t line = 0;
  // Parsing into an unsigned type refuses a minus sign, and a number too large for 64 bits sets ec
  // instead of wrapping. `end` is left just after the digits.
  const auto [end, ec] = std::from_chars(message.data(), message.data() + message.size(), line);
  // A final newline counts as starting one more line: "a\nb\n" gives 3, so line numbers up to 4
  // pass.
  const auto lines = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (ec != std::errc() || line < 1 || line > lines + 1) return where + "has no line within the text";
  message.remove_prefix(static_cast<size_t>(end - message.data()));
  // The search starts at 2 to skip the separator after the line number. In ": key: what" it finds
  // 5; a result of 2 would mean an empty key, and a separator ending the message an empty
  // description.
  const size_t keyEnd = message.find(": ", 2);
  if (!message.starts_with(": ") || keyEnd == std::string_view::npos || keyEnd == 2 ||
      keyEnd + 2 == message.size())
    return where + "does not read \"LINE: key: what is wrong\"";
  return {};
}

// Accepted data must hold every entry that the game's code indexes.
Finding CheckTables(const scene::SceneData& d) {
  struct Need {
    const char* table;
    size_t has, needs;
  };
  // Each size is a minimum, so longer tables pass. A table that the game starts to index by one of
  // these constants needs a row here, or a short one would go unnoticed.
  const Need needs[] = {
      {"meteors.Mob_HPa", d.meteors.pool->Mob_HPa.size(), scene::kMeteorKinds},
      {"meteors.Mob_HPb", d.meteors.pool->Mob_HPb.size(), scene::kMeteorKinds},
      {"meteors.Mob_Spa", d.meteors.pool->Mob_Spa.size(), scene::kMeteorKinds},
      {"meteors.Mob_Spb", d.meteors.pool->Mob_Spb.size(), scene::kMeteorKinds},
      {"meteors.Mob_Mya", d.meteors.pool->Mob_Mya.size(), scene::kMeteorKinds},
      {"meteors.Mob_Myb", d.meteors.pool->Mob_Myb.size(), scene::kMeteorKinds},
      {"meteors.Mob_Dfa", d.meteors.pool->Mob_Dfa.size(), scene::kMeteorKinds},
      {"meteors.Mob_Dfb", d.meteors.pool->Mob_Dfb.size(), scene::kMeteorKinds},
      {"meteors.Mob_Max", d.meteors.pool->Mob_Max.size(), scene::kMeteorKinds},
      {"meteors.Mob_Img", d.meteors.Mob_Img.size(), scene::kMeteorKinds},
      {"meteors.Mob_Clr", d.meteors.pool->Mob_Clr.size(), scene::kMeteorLevels},
      {"kings.Mob_HPa", d.kings.pool->Mob_HPa.size(), scene::kQuests},
      {"kings.Mob_Spa", d.kings.pool->Mob_Spa.size(), scene::kQuests},
      {"kings.Mob_Mya", d.kings.pool->Mob_Mya.size(), scene::kQuests},
      {"kings.Mob_Dfa", d.kings.pool->Mob_Dfa.size(), scene::kQuests},
      {"kings.Mob_Max", d.kings.pool->Mob_Max.size(), scene::kQuests},
      {"kings.Mob_Img", d.kings.Mob_Img.size(), scene::kQuests},
      {"kings.Mob_Clr", d.kings.pool->Mob_Clr.size(), scene::kQuests},
      {"run.QuestCoolMax", d.run->QuestCoolMax.size(), scene::kQuests},
      {"stars.Star_Spa", d.stars.pool->Star_Spa.size(), 1},
      {"stars.Star_Spb", d.stars.pool->Star_Spb.size(), 1},
      {"stars.Star_Mya", d.stars.pool->Star_Mya.size(), 1},
      {"stars.Star_Myb", d.stars.pool->Star_Myb.size(), 1},
      {"stars.Star_Max", d.stars.pool->Star_Max.size(), 1},
      {"smoke.Smokes_Img", d.smoke.Smokes_Img.size(), scene::kSmokePictures},
      {"smoke.Smokes_Clr", d.smoke.pool->Smokes_Clr.size(), scene::kSmokeColours},
      {"projectiles.Bullet_Img", d.projectiles.Bullet_Img.size(), scene::kProjectileKinds},
      {"bosses", d.bosses.size(), scene::kBossTemplates},
      {"ufos", d.ufos.size(), scene::kUfoTemplates},
      {"pirates", d.pirates.size(), scene::kPirateTemplates},
  };
  // Only the first short table is reported, in the order of the rows above.
  for (const Need& need : needs)
    if (need.has < need.needs)
      return std::string("accepted with ") + need.table + " holding " + std::to_string(need.has) + " of " +
             std::to_string(need.needs) + " entries";
  return {};
}

}  // namespace

Finding CheckSceneData(Bytes input) {
  const std::string_view text = AsText(input);
  try {
    // CheckTables gets the result directly, so it runs only when the loader returns without
    // throwing.
    return CheckTables(scene::ParseSceneData(text, std::string(kSource)));
  } catch (const scene::SceneDataError& error) {
    return CheckMessage(error.what(), text);
  } catch (const std::exception& error) {
    // Handlers are tried in order, so this one must stay below the SceneDataError handler to catch
    // just the remaining standard exceptions.
    return std::string("the loader threw something other than a SceneDataError: ") + error.what();
  }
}

}  // namespace fuzz
