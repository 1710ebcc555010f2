#include "platform/sdl/Fonts.hpp"

#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace eng::sdl {

namespace {

std::vector<std::filesystem::path> FontDirectories() {
  std::vector<std::filesystem::path> dirs{"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum",
                                          "/usr/local/share/fonts"};
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
    dirs.emplace_back(std::filesystem::path(dataHome) / "fonts");
  else if (const char* home = std::getenv("HOME"); home && *home)
    dirs.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
  return dirs;
}

// Rounded, friendly shapes first; the plainer families after.
constexpr std::array<std::pair<const char*, const char*>, 3> kFamilies{{
    {"NanumSquareRoundR.ttf", "NanumSquareRoundB.ttf"},
    {"NanumGothic.ttf", "NanumGothicBold.ttf"},
    {"NanumBarunGothic.ttf", "NanumBarunGothicBold.ttf"},
}};

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::optional<FontFiles> FindKoreanFont(const std::filesystem::path& setting, std::string& error) {
  if (!setting.empty()) {
    if (!IsFile(setting)) {
      error = "the font file " + setting.string() + " does not exist; fix the font setting or remove it to use the "
              "system's Nanum fonts (Debian package fonts-nanum)";
      return std::nullopt;
    }
    return FontFiles{setting, setting, false};
  }
  for (const auto& [regular, bold] : kFamilies)
    for (const auto& dir : FontDirectories())
      if (IsFile(dir / regular)) {
        const bool hasBold = IsFile(dir / bold);
        return FontFiles{dir / regular, hasBold ? dir / bold : dir / regular, hasBold};
      }
  error = "no Korean font found (looked for NanumSquareRound, NanumGothic and NanumBarunGothic in "
          "/usr/share/fonts/truetype/nanum and the user's font folder): install the Debian package fonts-nanum "
          "(apt-get install fonts-nanum) or give a font file in the font setting";
  return std::nullopt;
}

std::unique_ptr<Fonts> Fonts::Open(const std::filesystem::path& setting, std::string& error) {
  std::optional<FontFiles> files = FindKoreanFont(setting, error);
  if (!files) return nullptr;
  if (TTF_Init() != 0) {
    error = std::string("the font library could not start: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<Fonts> fonts(new Fonts(*files));
  if (fonts->Get(22, false) == nullptr) {
    error = "cannot read the font file " + files->regular.string() + ": " + TTF_GetError() +
            " (reinstall the Debian package fonts-nanum or fix the font setting)";
    return nullptr;
  }
  return fonts;
}

Fonts::~Fonts() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* Fonts::Get(int pixelSize, bool bold, int outline) {
  pixelSize = std::max(1, pixelSize);
  const auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const std::filesystem::path& file = bold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold && !files_.boldIsSeparate) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  open_[key] = font;
  return font;
}

int Fonts::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Get(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

TextExtent Fonts::Measure(std::string_view text, float pixelSize, bool bold) {
  const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
  TTF_Font* font = Get(size, bold);
  TextExtent extent;
  int lines = 0;
  ForEachLine(text, [&](std::string_view line) {
    ++lines;
    if (!font || line.empty()) return;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) == 0) extent.width = std::max(extent.width, w);
  });
  extent.height = lines * LineHeight(size, bold);
  return extent;
}

}  // namespace eng::sdl
