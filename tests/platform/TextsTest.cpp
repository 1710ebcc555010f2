/*
 * Tests how Korean source text with numbered places becomes shown text, and how labels follow a
 * change of language. A `LocalText` pairs the text with its arguments, and `Texts` looks it up in
 * the catalogue in use. A label given words must be able to build them again, so after a switch
 * `RefreshTexts` has to run over the scene before its `text` is compared. The last test checks the
 * embedded catalogues entry by entry.
 */
#include "platform/Texts.hpp"

#include <gtest/gtest.h>

#include "platform/Languages.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"

namespace {

// The second entry swaps its places, so filling them in order of appearance instead of by number
// would give a wrong sentence.
constexpr std::string_view kPo = R"po(
msgid "- 레벨 : {0}"
msgstr "- Level: {0}"
msgid "{0} 레벨 {1} 이상"
msgstr "level {1} of {0}"
msgid "기본 무기"
msgstr "Basic weapon"
)po";

TEST(Texts, PlacesHoldNumbersAndTheGamesOwnWords) {
  eng::Texts texts;
  const eng::LocalText rule{"{0} 레벨 {1} 이상", {"기본 무기", "10"}};
  EXPECT_EQ(texts.Say(rule), "기본 무기 레벨 10 이상");  // Korean needs no catalogue
  texts.Use("en", core::Catalogue::Parse(kPo, "en.po"));
  // The argument "기본 무기" has an entry of its own and is translated before it fills {0}; "10" has
  // none and goes in unchanged.
  EXPECT_EQ(texts.Say(rule), "level 10 of Basic weapon");
  EXPECT_EQ(texts.Say("없는 말"), "없는 말");
}

TEST(Texts, ASwitchShowsEveryLabelOfTheGamesWordsAgain) {
  eng::Services services;
  eng::Scene scene(services);
  auto& words = scene.CreateObject("Txt_Level").AddComponent<eng::UiLabel>();
  auto& plain = scene.CreateObject("Txt_Name").AddComponent<eng::UiLabel>();
  words.Say({"- 레벨 : {0}", {"7"}});
  plain.SetPlain("김철수");
  EXPECT_EQ(words.text, "- 레벨 : 7");

  services.texts.Use("en", core::Catalogue::Parse(kPo, "en.po"));
  eng::RefreshTexts(scene);
  EXPECT_EQ(words.text, "- Level: 7");
  EXPECT_EQ(plain.text, "김철수");

  // The label already shows English here, so the Korean can return only from the words it was
  // given, not from its `text`.
  eng::UseLanguage(services.texts, "ko");
  eng::RefreshTexts(scene);
  EXPECT_EQ(words.text, "- 레벨 : 7");
}

TEST(Texts, ALabelOfNumbersIsBuiltOnlyWhenTheyChangeAndStillFollowsTheLanguage) {
  eng::Services services;
  eng::Scene scene(services);
  auto& label = scene.CreateObject("Txt_Level").AddComponent<eng::UiLabel>();
  int built = 0;
  auto level = [&](int value) {
    ++built;
    return eng::LocalText{"- 레벨 : {0}", {std::to_string(value)}};
  };
  label.SayOf(level, 7);
  label.SayOf(level, 7);
  EXPECT_EQ(label.text, "- 레벨 : 7");
  EXPECT_EQ(built, 1);
  label.SayOf(level, 8);
  EXPECT_EQ(label.text, "- 레벨 : 8");

  // Text set otherwise in between is replaced again, and so is another maker's text of the same number.
  label.text = "something else";
  label.SayOf(level, 8);
  EXPECT_EQ(label.text, "- 레벨 : 8");
  // The value is still 8, but this lambda is a different maker, so the number alone can't decide
  // whether the label is up to date.
  label.SayOf([](int value) { return eng::LocalText{"{0} 레벨 {1} 이상", {"기본 무기", std::to_string(value)}}; }, 8);
  EXPECT_EQ(label.text, "기본 무기 레벨 8 이상");
  label.SetPlainOf([](int value) { return std::to_string(value); }, 8);
  EXPECT_EQ(label.text, "8");
  label.SayOf(level, 8);
  EXPECT_EQ(label.text, "- 레벨 : 8");
  // The four builds by `level` are the first 7, the first 8, the 8 after `text` was overwritten,
  // and the 8 after `SetPlainOf`.
  EXPECT_EQ(built, 4);

  // A switch of language shows the same words in the new one, and the next refresh keeps them there.
  services.texts.Use("en", core::Catalogue::Parse(kPo, "en.po"));
  eng::RefreshTexts(scene);
  label.SayOf(level, 8);
  EXPECT_EQ(label.text, "- Level: 8");
  label.SayOf(level, 9);
  EXPECT_EQ(label.text, "- Level: 9");
}

// Looks for the UTF-8 bytes of the syllables U+AC00 to U+D7A3, which run from EA B0 80 to ED 9E
// A3; "레", for example, is EB A0 88. Stepping byte by byte is sound because continuation bytes
// stay below 0xC0 and can't pass for a lead byte. Writing the bound as `i + 2 < size` keeps short
// or empty text from underflowing.
bool HasHangul(std::string_view text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]), next = static_cast<unsigned char>(text[i + 1]);
    if ((lead == 0xea && next >= 0xb0) || lead == 0xeb || lead == 0xec || (lead == 0xed && next < 0x9f)) return true;
  }
  return false;
}

// The shipped catalogues: each translation fills the same places as its text, and is in its language
// (a language's own name aside).
TEST(Texts, ShippedCataloguesKeepEveryPlace) {
  for (std::string_view language : eng::kLanguages) {
    if (language == eng::Texts::kKorean) continue;
    const core::Catalogue catalogue =
        core::Catalogue::Parse(eng::EmbeddedCatalogueText(language), std::string(language) + ".po");
    // Without a minimum, a catalogue that parsed to nothing would pass, as the loop below would
    // have no entries to check.
    EXPECT_GT(catalogue.size(), 100u) << language;
    for (const auto& [id, translation] : catalogue.entries()) {
      EXPECT_EQ(core::PlacesOf(id), core::PlacesOf(translation)) << id << " → " << translation;
      EXPECT_TRUE(id == "한국어" || !HasHangul(translation)) << id << " → " << translation;
    }
  }
}

}  // namespace
