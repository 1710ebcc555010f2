/*
 * Checks the JSON writer from two sides: the exact text it produces, down to indentation and the
 * final newline, and what an independent parser reads back from that text. ShortestText is tested
 * alone first, then as the form that numbers must keep inside a document. The last tests cover
 * input that is not valid UTF-8 and calls made in an order that JSON does not allow.
 */
#include "app/Json.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

namespace {

// Numbers are written in their shortest exact form: the text reads back as the same float or double.
TEST(Json, NumbersAreShortestRoundTrip) {
  // The float overload matters here: 0.1f widened to double would need many more digits than 0.1
  // to read back exactly.
  EXPECT_EQ(app::ShortestText(0.1f), "0.1");
  EXPECT_EQ(app::ShortestText(5.6000376f), "5.6000376");
  EXPECT_EQ(app::ShortestText(0.1), "0.1");
  EXPECT_EQ(app::ShortestText(4.999999888241291), "4.999999888241291");
  EXPECT_EQ(app::ShortestText(500000000000.0), "500000000000");
  EXPECT_EQ(app::ShortestText(1e25), "1e+25");
  EXPECT_EQ(app::ShortestText(1.5e-7f), "1.5e-07");
  // The sign of negative zero is kept, since "0" would read back as a different bit pattern.
  EXPECT_EQ(app::ShortestText(-0.0), "-0");
  // JSON has no infinity, so a value that is not finite becomes null.
  EXPECT_EQ(app::ShortestText(1.0 / 0.0), "null");
  EXPECT_EQ(std::stof(app::ShortestText(2.675f)), 2.675f);
}

TEST(Json, WritesNestedDocumentsWithEscapedText) {
  app::JsonWriter json;
  json.BeginObject();
  json.Key("label").Value("- 자금 : 1,000원\n\"a\"\\\t\x01");
  json.Key("list").BeginArray();
  json.Value(int32_t{-3});
  json.Value(true);
  json.Null();
  json.EndArray();
  // An object closed without members stays on one line as {}, unlike the list above it.
  json.Key("empty").BeginObject();
  json.EndObject();
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"label\": \"- 자금 : 1,000원\\n\\\"a\\\"\\\\\\t\\u0001\",\n"
            "  \"list\": [\n"
            "    -3,\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"empty\": {}\n"
            "}\n");
}

// Numbers in a document keep that text (the library alone would write 3679.7289517057998 and a float
// widened to double, 0.10000000149011612), read back as the same value, and keys keep their order.
TEST(Json, DocumentsKeepShortestNumbersAndKeyOrder) {
  app::JsonWriter json;
  json.BeginObject();
  json.Key("zeta").Value(3679.7289517058);
  json.Key("alpha").Value(0.1f);
  json.Key("money").Value(500000000000.0);
  json.Key("tiny").Value(1.5e-7f);
  json.Key("huge").Value(1e25);
  json.Key("negZero").Value(-0.0);
  json.Key("notFinite").Value(1.0 / 0.0);
  // This is 2^64 - 1. A double is exact for every whole number only up to 2^53, so the count must
  // not pass through one on its way to the text.
  json.Key("count").Value(uint64_t{18446744073709551615u});
  // A key and a text that contain number-like parts must come out untouched: 1.50 must not be
  // shortened to 1.5 here.
  json.Key("text 1.5e3").Value("1.50 and -2.0e5 stay text");
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"zeta\": 3679.7289517058,\n"
            "  \"alpha\": 0.1,\n"
            "  \"money\": 500000000000,\n"
            "  \"tiny\": 1.5e-07,\n"
            "  \"huge\": 1e+25,\n"
            "  \"negZero\": -0,\n"
            "  \"notFinite\": null,\n"
            "  \"count\": 18446744073709551615,\n"
            "  \"text 1.5e3\": \"1.50 and -2.0e5 stay text\"\n"
            "}\n");
}

// Random doubles and floats of every magnitude read back as themselves, in their shortest text.
TEST(Json, RandomNumbersReadBackExactly) {
  std::mt19937_64 rng(7);
  std::vector<double> doubles;
  std::vector<float> floats;
  app::JsonWriter json;
  json.BeginObject();
  json.Key("d").BeginArray();
  for (int i = 0; i < 2000; ++i) {
    // The exponent runs from -80 to 79. The remainder is cast to int before 80 is subtracted,
    // because the unsigned result of rng() would wrap below zero. The order in which the two
    // arguments draw from rng is not fixed by the language, so the values may differ between
    // compilers; the checks hold for any values.
    const double d = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), static_cast<int>(rng() % 160) - 80);
    doubles.push_back(d);
    json.Value(d);
  }
  json.EndArray();
  json.Key("f").BeginArray();
  for (int i = 0; i < 2000; ++i) {
    const float f = std::ldexp(std::uniform_real_distribution<float>(-1, 1)(rng), static_cast<int>(rng() % 80) - 40);
    floats.push_back(f);
    json.Value(f);
  }
  json.EndArray();
  json.EndObject();
  const auto back = nlohmann::json::parse(json.Text());
  ASSERT_EQ(back["d"].size(), doubles.size());
  for (size_t i = 0; i < doubles.size(); ++i) {
    EXPECT_EQ(back["d"][i].get<double>(), doubles[i]);
    // Reading back exactly would also pass with needless digits, such as 0.10000000000000001 for
    // 0.1, so the shortest text itself has to appear in the document.
    EXPECT_NE(json.Text().find(app::ShortestText(doubles[i])), std::string::npos) << app::ShortestText(doubles[i]);
  }
  for (size_t i = 0; i < floats.size(); ++i) {
    // The text is the shortest for a float, so parsing it as a double gives a nearby value, not
    // the widened float. Only after narrowing are the two equal.
    EXPECT_EQ(static_cast<float>(back["f"][i].get<double>()), floats[i]);
    EXPECT_NE(json.Text().find(app::ShortestText(floats[i])), std::string::npos) << app::ShortestText(floats[i]);
  }
}

TEST(Json, TextThatIsNotUtf8StillMakesValidJson) {
  app::JsonWriter json;
  json.BeginArray();
  json.Value(std::string_view("ok \xff\xfe end"));
  json.EndArray();
  const auto back = nlohmann::json::parse(json.Text());
  // Each of the two invalid bytes is replaced by U+FFFD, whose UTF-8 form is EF BF BD; the text
  // around them is kept.
  EXPECT_EQ(back[0].get<std::string>(), "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
}

TEST(Json, MisuseIsRefused) {
  app::JsonWriter json;
  json.BeginObject();
  // All three misuses run on one writer, so the first refusal must leave the object open for
  // EndArray to be refused as the wrong closing.
  EXPECT_THROW(json.Value(1.0), std::logic_error);  // a value in an object needs a key
  EXPECT_THROW(json.EndArray(), std::logic_error);
  // Key("a") is accepted here; the second key throws because the first still waits for its value.
  EXPECT_THROW(json.Key("a").Key("b"), std::logic_error);
}

}  // namespace
