// Every picture of the catalog on two sheets (world pictures as sprites, interface pictures as
// images), each named. Set ORBALUNE_SHEET_DIR to keep the PNGs and look at them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/SdlFixture.hpp"

namespace {

using sdltest::Resources;

// Searching backwards from position 0 can only match at the start, so rfind works here as a prefix
// test.
bool IsInterface(const std::string& name) {
  return name.rfind("ui_", 0) == 0 || name.rfind("stone_", 0) == 0 || name == "hammer";
}

std::filesystem::path SheetDir() {
  // An empty variable counts as unset; otherwise the sheets would land in the current directory.
  if (const char* dir = std::getenv("ORBALUNE_SHEET_DIR"); dir && *dir) return dir;
  return std::filesystem::temp_directory_path();
}

class ContactSheet : public sdltest::SdlScene {};

TEST_F(ContactSheet, WorldPictures) {
  std::vector<std::string> names;
  for (const auto& name : Resources().art().Names())
    if (!IsInterface(name)) names.push_back(name);
  const int columns = 8;
  // The view is 45 world units wide, so each of the 8 cells is 5.625 units.
  const float cell = 45.0f / columns;
  for (size_t i = 0; i < names.size(); ++i) {
    // Cells count from the left edge at -22.5 and downwards from y = 40. Picture 0 is centred at x
    // = -22.5 + 2.81 = -19.69, and picture 8 starts the second row at the same x.
    const float x = -22.5f + cell * (static_cast<float>(i % columns) + 0.5f);
    const float y = 40 - cell * (static_cast<float>(i / columns) + 0.45f);
    const bool tall = names[i] == "laser_beam" || names[i].rfind("space_", 0) == 0;
    eng::GameObject& sprite = Sprite(names[i], {x, y}, cell * 0.72f);
    // These pictures are much taller than wide, so they are narrowed to half their width.
    if (tall) sprite.transform().localScale = {0.5f, 1, 1};
    eng::GameObject& label = scene.CreateObject(names[i] + "_label");
    label.transform().SetPosition({x, y - cell * 0.47f});
    auto& text = label.AddComponent<eng::WorldText>();
    text.text = names[i];
    text.height = 0.62f;
    text.color = {0.8f, 0.85f, 0.95f, 1};
  }
  std::string error;
  const auto png = SheetDir() / "sheet_world.png";
  ASSERT_TRUE(eng::sdl::SaveScreenshot(scene, Resources(), 1080, 1920, png, error)) << error;
  // A size check only catches an empty or truncated file; how the pictures look is for a person to
  // judge.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

TEST_F(ContactSheet, InterfacePictures) {
  std::vector<std::string> names;
  for (const auto& name : Resources().art().Names())
    if (IsInterface(name)) names.push_back(name);
  const int columns = 5;
  // Here y grows downwards and the canvas is 540 wide, so a cell is 108.
  const float cell = 540.0f / columns;
  float y = 8;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool big = names[i] == "ui_title" || names[i].rfind("ui_comic_", 0) == 0;
    // Heights follow the shape of the picture: the title is 9:16, so 97.2 wide gives 172.8 high,
    // comics are 4:3, and the rest are 84.2 × 65.7.
    const float w = big ? cell * 0.9f : cell * 0.78f, h = names[i] == "ui_title" ? w * 16 / 9 : big ? w * 0.75f : w * 0.78f;
    const float x = cell * static_cast<float>(i % columns) + (cell - w) / 2;
    // Moves down before the first picture of each row except the first, so that the first row
    // stays at y = 8.
    if (i % columns == 0 && i > 0) y += cell * 1.1f;
    eng::GameObject& box = Box(names[i], x, y, names[i] == "ui_panel" || names[i] == "ui_button" ? w : w, h);
    auto& image = box.AddComponent<eng::UiImage>();
    image.sprite = eng::InternSprite(names[i]);
    // Reaches 8 past the picture on both sides to give longer names room while staying centred
    // below it.
    eng::GameObject& label = Box(names[i] + "_label", x - 8, y + h, w + 16, 18);
    auto& text = label.AddComponent<eng::UiLabel>();
    text.text = names[i];
    text.fontSize = 12;
  }
  std::string error;
  const auto png = SheetDir() / "sheet_interface.png";
  ASSERT_TRUE(eng::sdl::SaveScreenshot(scene, Resources(), 1080, 1920, png, error)) << error;
}

}  // namespace
