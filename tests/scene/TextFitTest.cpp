// Every text the game writes fits its label at 540 × 960, measured with the Korean font the window
// draws with, and has a glyph for each of its characters, in each language. The game writes its own texts
// here: each case brings the shipped scene to the state that makes the longest ones (the largest sums, the
// locked rows, the quest texts, the rock summary) and then measures every label of the scene, shown or not.
// In English no Hangul is left (but the name "한국어" on the language question), and in no language a
// numbered place ("{0}") is left unfilled.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Languages.hpp"
#include "platform/Texts.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/SdlFixture.hpp"
#include "rocks/StoneMove.hpp"
#include "run/GMMove.hpp"
#include "scene/BuiltScene.hpp"
#include "scene/SettingsPanel.hpp"
#include "services/SoundMove.hpp"
#include "ship/PlayerMove.hpp"

namespace {

using scenetest::BuiltGame;

std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
  return text;
}

// The first character of the text that the font draws as a box, or 0.
char32_t MissingGlyph(const eng::UiLabel& label) {
  TTF_Font* font = sdltest::Resources().fonts().Get(static_cast<int>(label.fontSize), label.bold);
  const std::string& t = label.text;
  for (size_t i = 0; i < t.size();) {
    const auto lead = static_cast<unsigned char>(t[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0xff >> (length + 1));
    for (size_t k = 1; k < length && i + k < t.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3f);
    i += length;
    if (c != U'\n' && !TTF_GlyphIsProvided32(font, c)) return c;
  }
  return 0;
}

// Why a label's text does not fit its rectangle ("name: "text" needs W×H, has W×H") or cannot be drawn
// whole; empty when it fits.
std::string Overflow(const eng::GameObject& object, const eng::UiLabel& label) {
  if (const char32_t c = MissingGlyph(label))
    return object.name() + ": \"" + label.text + "\" has no glyph for U+" + Hex(c);
  const eng::PixelRect rect = eng::ComputeRect(object);
  const eng::sdl::TextExtent extent =
      sdltest::Resources().fonts().Measure(label.text, label.fontSize, label.bold);
  if (static_cast<float>(extent.width) <= rect.w && static_cast<float>(extent.height) <= rect.h) return {};
  return object.name() + ": \"" + label.text + "\" needs " + std::to_string(extent.width) + "x" +
         std::to_string(extent.height) + ", has " + std::to_string(static_cast<int>(rect.w)) + "x" +
         std::to_string(static_cast<int>(rect.h));
}

bool HasHangul(std::string_view text) {
  // Hangul syllables U+AC00 … U+D7A3 are the UTF-8 sequences EA B0 80 … ED 9E A3.
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]), next = static_cast<unsigned char>(text[i + 1]);
    if ((lead == 0xea && next >= 0xb0) || lead == 0xeb || lead == 0xec || (lead == 0xed && next < 0x9f)) return true;
  }
  return false;
}

// What is wrong with a label's words in the scene's language; empty when nothing.
std::string Untranslated(const eng::Scene& scene, const eng::GameObject& object, const eng::UiLabel& label) {
  if (label.text.find('{') != std::string::npos && label.text.find('}') != std::string::npos)
    return object.name() + ": \"" + label.text + "\" has an unfilled place";
  // Plain text (a folder, a name) is the player's own, in any script.
  if (scene.services().texts.language() == "en" && label.local && HasHangul(label.text) && label.text != "한국어")
    return object.name() + ": \"" + label.text + "\" is not in English";
  return {};
}

// Every label of the scene, shown or not, whose text does not fit or is not in the scene's language.
std::vector<std::string> Overflows(const eng::Scene& scene) {
  std::vector<std::string> problems;
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder()) {
    const auto* label = object->isTemplate() ? nullptr : object->GetComponent<eng::UiLabel>();
    if (!label || label->text.empty()) continue;
    if (std::string why = Overflow(*object, *label); !why.empty()) problems.push_back(why);
    if (std::string why = Untranslated(scene, *object, *label); !why.empty()) problems.push_back(why);
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

#define EXPECT_ALL_FIT(game) EXPECT_EQ(Joined(Overflows(*(game).scene)), "")

struct Case {
  const char* name;
  // Values in the store before the first frame.
  std::function<void(eng::PrefStore&)> store;
  // What to do once the game runs, measuring after every step that writes texts.
  std::function<void(BuiltGame&, const std::function<void()>& measure)> play;
};

void StoreInts(eng::PrefStore& prefs, const std::string& prefix, int count, int value) {
  for (int i = 0; i < count; ++i) prefs.SetInt(prefix + std::to_string(i), value);
}

GMMove& Run(BuiltGame& game) {
  return *game.built.gm->GetComponent<GMMove>();
}

const Case kCases[] = {
    // A new game: every row locked behind its prerequisite ("플라즈마 레이저 레벨 35 이상" …).
    {"first launch", [](eng::PrefStore&) {}, nullptr},
    // The largest sums the labels can show: money at its cap, power stones at theirs, every add-on at its
    // maximum and the basic weapon far beyond any price, supers where their prices stop growing.
    {"everything at its largest",
     [](eng::PrefStore& prefs) {
       prefs.SetString("SMoney", "500000000000");
       prefs.SetInt("PowerStone", 2000000000);
       prefs.SetInt("Stone", 2147483647);
       prefs.SetInt("KillStones", 2147483647);
       prefs.SetInt("BasicLevel", 1000000);
       StoreInts(prefs, "AddonLev", 16, 5000);
       StoreInts(prefs, "SuperLevels", 5, 100000);
       prefs.SetFloat("LightYear", 99999.99f);
       prefs.SetFloat("BestLightYear", 99999.99f);
       prefs.SetFloat("BurnTime", 120);
     },
     [](BuiltGame& game, const std::function<void()>& measure) {
       game.built.gm->Invoke("GMMove.MainStart");
       game.built.gm->Invoke("GMMove.CartoonStart");
       game.Run(1);
       measure();
       // The data directory of someone with a long name, deep in a long path.
       auto& settings = *game.scene->FindObjectOfType<scene::SettingsPanel>();
       settings.Open();
       settings.Txt_DataDir->SetPlain(
           scene::ShortPath("/mnt/외장하드/사용자/김철수의 게임 저장소/아주 긴 폴더 이름/orbalune/data"));
       measure();
       game.scene->FindObjectOfType<SoundMove>()->SoundOnOff();  // "소리 Off"
       measure();
     }},
    // Prices one level before each cap: the cost labels at their longest, with and without stones.
    {"prices at their caps",
     [](eng::PrefStore& prefs) {
       prefs.SetInt("BasicLevel", 85);
       const int justBelowCap[16] = {68, 67, 66, 65, 55, 54, 54, 54, 53, 53, 53, 52, 48, 46, 46, 32};
       for (int i = 0; i < 16; ++i) prefs.SetInt("AddonLev" + std::to_string(i), justBelowCap[i]);
       StoreInts(prefs, "SuperLevels", 5, 4000);
     },
     nullptr},
    // The five quest offers, their rewards and the failure.
    {"quests", [](eng::PrefStore&) {},
     [](BuiltGame& game, const std::function<void()>& measure) {
       game.built.gm->Invoke("GMMove.MainStart");
       game.built.gm->Invoke("GMMove.CartoonStart");
       const float windows[] = {70, 40, 120, 225, 400};
       for (float lightYear : windows) {
         Run(game).State().run.LightYear = lightYear;
         game.Run(0.05);
         game.built.gm->Invoke("GMMove.MoveStop");
         measure();
         game.built.gm->Invoke("GMMove.QuestNo");
         for (float& cool : Run(game).State().run.QuestCoolCur) cool = 0;
       }
       for (const char* result : {"GMMove.ClearMarse", "GMMove.ClearMoons", "GMMove.ClearJupit",
                                  "GMMove.ClearSatur", "GMMove.ClearUranu", "GMMove.FailMarse"}) {
         game.built.gm->Invoke(result);
         measure();
       }
     }},
    // The rock screen: blows with the biggest multiplier, then the summary of a thousand at once.
    {"rocks",
     [](eng::PrefStore& prefs) {
       prefs.SetInt("Stone", 5000);
       prefs.SetInt("KillStones", 2147483647);
     },
     [](BuiltGame& game, const std::function<void()>& measure) {
       game.Run(0.05);
       auto* stones = game.scene->FindObjectOfType<StoneMove>();
       std::set<std::string> outcomes;  // the result text up to its amount
       for (int i = 0; i < 200; ++i) {
         stones->EndHammer();
         const std::string& text = stones->Txt_Result->text;
         outcomes.insert(text.substr(0, text.find_first_of("0123456789")));
         EXPECT_EQ(Overflow(stones->Txt_Result->gameObject(), *stones->Txt_Result), "");
       }
       EXPECT_GE(outcomes.size(), 5u) << "every outcome of the reward table was shown";
       stones->OneShotting();
       measure();
     }},
};

class TextFit : public ::testing::TestWithParam<std::tuple<Case, std::string_view>> {};

TEST_P(TextFit, EveryLabelHoldsItsText) {
  const auto& [c, language] = GetParam();
  BuiltGame game;
  // As the settings switch it: the built scene's labels change at once.
  eng::UseLanguage(game.platform.texts, language);
  eng::RefreshTexts(*game.scene);
  c.store(game.prefs);
  game.Run(0.1);
  EXPECT_ALL_FIT(game);
  if (c.play) c.play(game, [&game] { EXPECT_ALL_FIT(game); });
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFit, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(eng::kLanguages)),
                         [](const auto& param) {
                           std::string name;
                           for (const char* p = std::get<0>(param.param).name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name + "_" + std::string(std::get<1>(param.param));
                         });

}  // namespace
