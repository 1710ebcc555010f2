/*
 * Checks font lookup, opening and text measuring against a Nanum font installed on the machine, so
 * these tests need one there. Two tests use the font set shared by the whole test binary; the
 * other two call the lookup directly and read the message it leaves in error.
 */
#include "platform/sdl/Fonts.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlFixture.hpp"

namespace {

using sdltest::Resources;

TEST(Fonts, TheKoreanFontIsNanumAndHasHangul) {
  eng::sdl::Fonts& fonts = Resources().fonts();
  EXPECT_NE(fonts.files().regular.filename().string().find("Nanum"), std::string::npos);
  TTF_Font* font = fonts.Get(22, false);
  ASSERT_NE(font, nullptr);
  for (char32_t c : {U'운', U'석', U'광', U'년', U'원'}) EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << static_cast<int>(c);
  EXPECT_NE(fonts.Get(22, true), nullptr);
}

TEST(Fonts, MeasuresKoreanTextLineByLine) {
  eng::sdl::Fonts& fonts = Resources().fonts();
  const auto one = fonts.Measure("운석", 22);
  EXPECT_GT(one.width, 22);  // two full-width syllables
  EXPECT_EQ(one.height, fonts.LineHeight(22, false));
  const auto twice = fonts.Measure("운석운석", 22);
  EXPECT_NEAR(twice.width, 2 * one.width, 2);
  const auto lines = fonts.Measure("운석\n광년을 날아서", 22);
  EXPECT_EQ(lines.height, 2 * fonts.LineHeight(22, false));
  // A text of several lines is as wide as its widest line, here the second.
  EXPECT_EQ(lines.width, fonts.Measure("광년을 날아서", 22).width);
  const auto big = fonts.Measure("운석", 44);
  // Twice the size gives about twice the width; the slack is 15% of the smaller width.
  EXPECT_NEAR(big.width, 2 * one.width, one.width * 0.15);
  EXPECT_GE(fonts.Measure("운석", 22, true).width, one.width);
  EXPECT_EQ(fonts.Measure("", 22).width, 0);
}

TEST(Fonts, AMissingFontFileIsAClearError) {
  std::string error;
  EXPECT_FALSE(eng::sdl::FindKoreanFont("/no/such/font.ttf", error));
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-nanum"), std::string::npos) << error;
  EXPECT_EQ(eng::sdl::Fonts::Open("/no/such/font.ttf", error), nullptr);
}

TEST(Fonts, AGivenFontFileIsUsedForBothWeights) {
  std::string error;
  const auto system = eng::sdl::FindKoreanFont({}, error);
  ASSERT_TRUE(system) << error;
  const auto given = eng::sdl::FindKoreanFont(system->regular, error);
  ASSERT_TRUE(given) << error;
  // The regular file found above serves as a path known to exist. Bold must then repeat it, even
  // where the system lookup found a separate bold file.
  EXPECT_EQ(given->regular, system->regular);
  EXPECT_EQ(given->bold, system->regular);
  EXPECT_FALSE(given->boldIsSeparate);
}

}  // namespace
