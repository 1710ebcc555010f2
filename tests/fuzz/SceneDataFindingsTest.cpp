// What SceneDataFuzz found: the loader's errors quoted bytes of the file raw (toml++ quotes the
// character it choked on, a quoted key may hold any character), so an error could span lines or drive
// the terminal (tests/fuzz/findings/scene_data/ replays the input found).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scene/SceneData.hpp"

namespace {

std::string ErrorOf(const std::string& text) {
  try {
    scene::ParseSceneData(text, "scene.toml");
  } catch (const scene::SceneDataError& error) {
    return error.what();
  }
  return "(accepted)";
}

std::string ShippedData() {
  std::ifstream in(std::string(ORBALUNE_SOURCE_DATA_DIR) + "/scene.toml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SceneDataFindings, ErrorsQuoteTheFilesBytesEscaped) {
  EXPECT_EQ(ErrorOf("o=f\n"), "scene.toml:1: TOML syntax: Error while parsing boolean: expected 'false', saw 'f\\x0a'");

  std::string data = ShippedData();
  const size_t camera = data.find("[camera]\n");
  ASSERT_NE(camera, std::string::npos);
  data.insert(camera + 9, "\"half\\u0007Height\" = 1\n");
  const std::string error = ErrorOf(data);
  EXPECT_NE(error.find(": camera.half\\x07Height: unknown key"), std::string::npos) << error;
}

}  // namespace
