#include "app/Json.hpp"

#include <gtest/gtest.h>

namespace {

// Numbers are written in their shortest exact form: the text reads back as the same float or double.
TEST(Json, NumbersAreShortestRoundTrip) {
  EXPECT_EQ(app::ShortestText(0.1f), "0.1");
  EXPECT_EQ(app::ShortestText(5.6000376f), "5.6000376");
  EXPECT_EQ(app::ShortestText(0.1), "0.1");
  EXPECT_EQ(app::ShortestText(4.999999888241291), "4.999999888241291");
  EXPECT_EQ(app::ShortestText(500000000000.0), "500000000000");
  EXPECT_EQ(app::ShortestText(1e25), "1e+25");
  EXPECT_EQ(app::ShortestText(1.5e-7f), "1.5e-07");
  EXPECT_EQ(app::ShortestText(-0.0), "-0");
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

TEST(Json, MisuseIsRefused) {
  app::JsonWriter json;
  json.BeginObject();
  EXPECT_THROW(json.Value(1.0), std::logic_error);  // a value in an object needs a key
  EXPECT_THROW(json.EndArray(), std::logic_error);
}

}  // namespace
