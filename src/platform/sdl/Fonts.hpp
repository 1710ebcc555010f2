#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

// The Korean font files: regular and bold (the same file when only one is known; bold is then
// synthesised), with the face's index inside a font collection.
struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
  bool boldIsSeparate = true;
  long regularIndex = 0, boldIndex = 0;
};

// The font to use: `setting` (a .ttf/.otf file) when given, else the system's font for Korean as
// fontconfig finds it, the Nanum families first (NanumSquareRound, NanumGothic, NanumBarunGothic,
// from the Debian package fonts-nanum), with its bold face when it has one. None found → nullopt and
// an error naming the package to install.
std::optional<FontFiles> FindKoreanFont(const std::filesystem::path& setting, std::string& error);

struct TextExtent {
  int width = 0, height = 0;
};

// Open fonts by pixel size and weight; measures text the way the renderer draws it.
class Fonts {
 public:
  static std::unique_ptr<Fonts> Open(const std::filesystem::path& setting, std::string& error);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The font at a pixel size (rounded, at least 1), optionally drawing only a glyph outline of
  // `outline` pixels around the shapes; null only when the file cannot be read.
  TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
  int LineHeight(int pixelSize, bool bold);
  // Width of the widest line and height of all lines ("\n" breaks lines) at a pixel size.
  TextExtent Measure(std::string_view text, float pixelSize, bool bold = false);
  const FontFiles& files() const { return files_; }

 private:
  explicit Fonts(FontFiles files) : files_(std::move(files)) {}
  FontFiles files_;
  std::map<std::tuple<int, bool, int>, TTF_Font*> open_;
};

// Splits text at "\n" (an empty text is one empty line).
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace eng::sdl
