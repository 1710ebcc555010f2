/*
 * Checks a reader of gettext PO text and the filling of numbered places in the texts it gives.
 * Parse turns the text into a catalogue or throws an error with file and line, and Lookup falls
 * back to the text asked for when there is no usable translation. FillPlaces then puts values into
 * a text by number, so a translation may reorder or repeat them.
 */
#include "core/Catalogue.hpp"

#include <gtest/gtest.h>

namespace {

// In a raw string the backslashes stay as written, so \n and \" reach the parser as two characters
// each and its own escape handling is tested.
constexpr std::string_view kPo = R"po(# A header and comments are skipped.
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

#: src/ship/PlayerMove.cpp
msgid "- 자금 : {0}원"
msgstr "- Funds: {0} won"

msgid "줄이 "
"이어집니다\n"
msgstr "A line "
"goes on\n"

msgctxt "tab"
msgid "강화"
msgstr "Upgrades"

msgid "강화"
msgstr "Upgrade"

#, fuzzy
msgid "닫기"
msgstr "Shut"

msgid "취소"
msgstr ""

msgid "따옴표 \"와\" 역슬래시 \\"
msgstr "quotes \"and\" backslash \\"
)po";

TEST(Catalogue, ReadsEntriesContextsAndContinuedLines) {
  const core::Catalogue c = core::Catalogue::Parse(kPo, "en.po");
  EXPECT_EQ(c.Lookup("- 자금 : {0}원"), "- Funds: {0} won");
  EXPECT_EQ(c.Lookup("줄이 이어집니다\n"), "A line goes on\n");
  EXPECT_EQ(c.Lookup("강화"), "Upgrade");
  EXPECT_EQ(c.Lookup("강화", "tab"), "Upgrades");
  EXPECT_EQ(c.Lookup("따옴표 \"와\" 역슬래시 \\"), "quotes \"and\" backslash \\");
  // Fuzzy, untranslated and unknown texts show as they are, as gettext shows them.
  EXPECT_EQ(c.Lookup("닫기"), "닫기");
  EXPECT_EQ(c.Lookup("취소"), "취소");
  EXPECT_EQ(c.Lookup("없는 말"), "없는 말");
  EXPECT_FALSE(c.Has("닫기"));
  // The five are the funds line, the continued line, the two entries told apart by context, and
  // the quotes. The header, the fuzzy entry and the empty translation do not count.
  EXPECT_EQ(c.size(), 5u);
}

TEST(Catalogue, RefusesDamagedFilesWithTheirLine) {
  struct Case {
    std::string_view po, message;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"a\"\nmsgstr \"c\"\n", "en.po:3: msgid \"a\" appears twice"},
      {"msgid \"a\"\n", "en.po:1: an entry needs a msgid and a msgstr"},
      {"msgstr \"b\"\n", "en.po:1: msgstr without its msgid"},
      {"msgid \"a\nmsgstr \"b\"\n", "en.po:1: a text must end with a quote"},
      {"msgid \"a\\q\"\nmsgstr \"b\"\n", "en.po:1: unknown escape \\q"},
      {"\"loose\"\n", "en.po:1: a quoted text outside msgctxt, msgid or msgstr"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n", "en.po:2: plural forms are not used"},
      {"msgfoo \"a\"\n", "en.po:1: unknown keyword \"msgfoo\""},
  };
  for (const Case& c : cases) {
    try {
      core::Catalogue::Parse(c.po, "en.po");
      ADD_FAILURE() << "accepted: " << c.po;
    } catch (const core::Catalogue::Error& e) {
      EXPECT_TRUE(std::string_view(e.what()).starts_with(c.message)) << e.what();
    }
  }
}

TEST(Catalogue, FillsNumberedPlacesInTheTranslationsOrder) {
  EXPECT_EQ(core::FillPlaces("- 자금 : {0}원", {"1,234"}), "- 자금 : 1,234원");
  EXPECT_EQ(core::FillPlaces("{1} of {0}, {1}", {"a", "b"}), "b of a, b");
  // Braces that open no place, and places without a value, stay as written.
  EXPECT_EQ(core::FillPlaces("{x} {} {7} {0", {"a"}), "{x} {} {7} {0");
  // Places come in ascending order and once each, although {1} is written first and twice.
  EXPECT_EQ(core::PlacesOf("{1} of {0}, {1} {x}"), (std::vector<int>{0, 1}));
}

}  // namespace
