/*
 * Finds a regular and a bold font file, then opens them through SDL_ttf on demand, keeping one
 * open font for each size, weight and outline. A font file given in the setting wins; otherwise
 * the system is searched, through fontconfig when built with it and in fixed folders when not.
 * Open loads one size before handing the object out, so an unreadable file is reported at the
 * start. Measuring goes through the same cache as drawing. The Fonts object owns what Get returns,
 * so those pointers must not be closed by callers or outlive it.
 */
#include "platform/sdl/Fonts.hpp"

#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#if ORBALUNE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace eng::sdl {

namespace {

bool IsFile(const std::filesystem::path& p) {
  // With an error code the check does not throw for a path that cannot be examined; it counts as
  // no file.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

#if ORBALUNE_HAVE_FONTCONFIG

// Rounded, friendly shapes first; the plainer families after; then any font for Korean the system has.
constexpr std::array<const char*, 3> kFamilies{"NanumSquareRound", "NanumGothic", "NanumBarunGothic"};

// fontconfig objects need their own destroy calls; the deleters make every early return release
// them.
struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The text belongs to the pattern, so it is copied to outlive it. A missing property gives an
// empty string, which IsFile rejects when it stands for the path.
std::string StringOf(FcPattern* font, const char* object) {
  FcChar8* value = nullptr;
  return FcPatternGetString(font, object, 0, &value) == FcResultMatch && value ? reinterpret_cast<char*>(value)
                                                                              : std::string();
}
int IntOf(FcPattern* font, const char* object, int fallback) {
  int value = fallback;
  return FcPatternGetInteger(font, object, 0, &value) == FcResultMatch ? value : fallback;
}

// A scalable font file the font library can open that covers Korean.
bool UsableForKorean(FcPattern* font) {
  FcBool outline = FcFalse;
  if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return false;
  FcLangSet* langs = nullptr;
  // Only a different language is refused; Korean listed with a territory still counts as covered.
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch ||
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ko")) == FcLangDifferentLang)
    return false;
  return IsFile(StringOf(font, FC_FILE));
}

Pattern Query(const std::vector<std::string>& families, int weight) {
  Pattern pattern(FcPatternCreate());
  // The order of adding is the order of preference.
  for (const std::string& family : families)
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  // Both substitutions have to run before the pattern is sorted or matched: the first applies the
  // system's configuration, the second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The system's best Korean font, our families first, its bold face when the family has one.
std::optional<FontFiles> SystemKoreanFont() {
  if (!FcInit()) return std::nullopt;
  FcResult result = FcResultNoMatch;
  const Pattern regularQuery = Query({kFamilies.begin(), kFamilies.end()}, FC_WEIGHT_REGULAR);
  // Untrimmed and sorted best first, so the first usable entry in the loop is the answer. The set
  // owns its patterns and must live as long as they are read.
  std::unique_ptr<FcFontSet, FontSetFree> sorted(FcFontSort(nullptr, regularQuery.get(), FcFalse, nullptr, &result));
  if (!sorted) return std::nullopt;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    if (!UsableForKorean(font)) continue;
    FontFiles files;
    files.regular = StringOf(font, FC_FILE);
    files.regularIndex = IntOf(font, FC_INDEX, 0);
    const std::string family = StringOf(font, FC_FAMILY);
    Pattern boldQuery = Query({family}, FC_WEIGHT_BOLD);
    Pattern bold(FcFontMatch(nullptr, boldQuery.get(), &result));
    // A match returns the nearest font there is, perhaps another family or the regular face again,
    // so family and weight are both checked. A face that reports no weight counts as regular and
    // is refused.
    if (bold && StringOf(bold.get(), FC_FAMILY) == family &&
        IntOf(bold.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD && UsableForKorean(bold.get())) {
      files.bold = StringOf(bold.get(), FC_FILE);
      files.boldIndex = IntOf(bold.get(), FC_INDEX, 0);
    } else {
      // The regular file stands in for bold, and the flag makes Get thicken it.
      files.bold = files.regular;
      files.boldIndex = files.regularIndex;
      files.boldIsSeparate = false;
    }
    return files;
  }
  return std::nullopt;
}

constexpr const char* kNoFontWhere = "fontconfig knows no font for Korean (fc-list :lang=ko lists none)";

#else

// Without fontconfig: the folders the Debian package and a user's own fonts use.
std::optional<FontFiles> SystemKoreanFont() {
  std::vector<std::filesystem::path> dirs{"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum",
                                          "/usr/local/share/fonts"};
  // XDG_DATA_HOME takes the place of the folder under HOME rather than adding to it; an empty
  // value counts as unset.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
    dirs.emplace_back(std::filesystem::path(dataHome) / "fonts");
  else if (const char* home = std::getenv("HOME"); home && *home)
    dirs.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
  constexpr std::array<std::pair<const char*, const char*>, 3> kFiles{{
      {"NanumSquareRoundR.ttf", "NanumSquareRoundB.ttf"},
      {"NanumGothic.ttf", "NanumGothicBold.ttf"},
      {"NanumBarunGothic.ttf", "NanumBarunGothicBold.ttf"},
  }};
  // The family outranks the folder: NanumSquareRound in the last folder is chosen before
  // NanumGothic in the first.
  for (const auto& [regular, bold] : kFiles)
    for (const auto& dir : dirs)
      if (IsFile(dir / regular)) {
        // The bold file is looked for only beside the regular one, not in the other folders.
        const bool hasBold = IsFile(dir / bold);
        FontFiles files{dir / regular, hasBold ? dir / bold : dir / regular};
        files.boldIsSeparate = hasBold;
        return files;
      }
  return std::nullopt;
}

constexpr const char* kNoFontWhere = "no Nanum font in /usr/share/fonts/truetype/nanum or the user's font folder";

#endif

}  // namespace

std::optional<FontFiles> FindKoreanFont(const std::filesystem::path& setting, std::string& error) {
  if (!setting.empty()) {
    // A given file that is missing is an error, with no fall back to the system's font.
    if (!IsFile(setting)) {
      error = "the font file " + setting.string() + " does not exist; fix the font setting or remove it to use the "
              "system's font for Korean (Debian package fonts-nanum)";
      return std::nullopt;
    }
    // One file serves both weights, so bold is synthesised, and the face index stays 0.
    FontFiles files{setting, setting};
    files.boldIsSeparate = false;
    return files;
  }
  if (std::optional<FontFiles> files = SystemKoreanFont()) return files;
  error = std::string("no Korean font found: ") + kNoFontWhere +
          ". Install the Debian package fonts-nanum (apt-get install fonts-nanum) or give a font file in the font "
          "setting";
  return std::nullopt;
}

std::unique_ptr<Fonts> Fonts::Open(const std::filesystem::path& setting, std::string& error) {
  std::optional<FontFiles> files = FindKoreanFont(setting, error);
  if (!files) return nullptr;
  if (TTF_Init() != 0) {
    error = std::string("the font library could not start: ") + TTF_GetError();
    return nullptr;
  }
  // Built only after the library has started, because the destructor shuts it down again; the
  // failure below relies on that too.
  std::unique_ptr<Fonts> fonts(new Fonts(*files));
  // Loads a first size to prove the file readable. The error text is taken before the return,
  // ahead of the destructor's library calls.
  if (fonts->Get(22, false) == nullptr) {
    error = "cannot read the font file " + files->regular.string() + ": " + TTF_GetError() +
            " (reinstall the Debian package fonts-nanum or fix the font setting)";
    return nullptr;
  }
  return fonts;
}

Fonts::~Fonts() {
  // Fonts must be closed before the library quits. Sizes that failed to open are stored as null
  // and skipped.
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* Fonts::Get(int pixelSize, bool bold, int outline) {
  pixelSize = std::max(1, pixelSize);
  // The outline is a setting of the open font itself, so outlined and plain text need separate
  // entries; sharing one would change the other's drawing.
  const auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const std::filesystem::path& file = bold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), pixelSize, bold ? files_.boldIndex : files_.regularIndex);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold && !files_.boldIsSeparate) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  // A failed open is stored as well, so later calls return null at once instead of trying the file
  // again.
  open_[key] = font;
  return font;
}

int Fonts::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Get(pixelSize, bold);
  // Without a font the pixel size serves as the line height, so layouts still get a usable number.
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

TextExtent Fonts::Measure(std::string_view text, float pixelSize, bool bold) {
  const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
  TTF_Font* font = Get(size, bold);
  TextExtent extent;
  int lines = 0;
  ForEachLine(text, [&](std::string_view line) {
    // Counted before empty lines are skipped, so they add height but no width: "a", a blank line
    // and "b" measure three lines high.
    ++lines;
    if (!font || line.empty()) return;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a view into a longer text is not, hence the copy.
    if (TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) == 0) extent.width = std::max(extent.width, w);
  });
  extent.height = lines * LineHeight(size, bold);
  return extent;
}

}  // namespace eng::sdl
