/*
 * Converts between RGBA pixels and PNG bytes in memory through libpng's simplified interface.
 * WritePng runs EncodePng first and opens the file only once that has succeeded, so an image that
 * cannot be encoded leaves an existing file untouched. Failures return an empty vector, false or
 * nullopt, with the reason in `error`.
 */
#include "platform/sdl/Png.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#if ORBALUNE_HAVE_LIBPNG
#include <png.h>
#endif

namespace eng::sdl {

namespace {

bool SizeIsRight(int width, int height, std::span<const uint8_t> rgba) {
  // The signs are tested before the casts, which would turn a negative into a huge size.
  // Multiplying as size_t avoids int overflow: 540 × 960 needs exactly 2,073,600 bytes.
  return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

#if ORBALUNE_HAVE_LIBPNG

// libpng's simplified interface: whole images to and from memory, its errors as text in `message`.
struct PngImageStruct {
  png_image image{};
  PngImageStruct() {
    image.version = PNG_IMAGE_VERSION;
  }
  // Frees the read state libpng still holds when decoding returns early; after a completed read
  // there is nothing left to free.
  ~PngImageStruct() { png_image_free(&image); }
  std::string Message() const { return image.message[0] ? image.message : "libpng gave no reason"; }
};

#endif

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba, std::string& error) {
  if (!SizeIsRight(width, height, rgba)) {
    error = "the image is empty or its pixel buffer has the wrong size";
    return {};
  }
#if ORBALUNE_HAVE_LIBPNG
  PngImageStruct png;
  png.image.width = static_cast<png_uint_32>(width);
  png.image.height = static_cast<png_uint_32>(height);
  png.image.format = PNG_FORMAT_RGBA;
  // Screenshots: a quick deflate (a larger file) keeps a start-up that writes one about as quick as one
  // that does not. One pass, into a buffer of the largest size the image can take.
  png.image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
  std::vector<uint8_t> bytes(size);
  // `size` goes in as the buffer's capacity and comes back as the bytes written. Row stride 0
  // means tightly packed rows.
  if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
    error = "cannot encode the PNG: " + png.Message();
    return {};
  }
  bytes.resize(size);
  return bytes;
#else
  error = "this build writes no PNG files (it was made without libpng)";
  return {};
#endif
}

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
              std::string& error) {
  const std::vector<uint8_t> png = EncodePng(width, height, rgba, error);
  // An encoded PNG is never empty, so empty means failure.
  if (png.empty()) {
    error = "cannot write " + path.string() + ": " + error;
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffered bytes, so a late write error, such as a full disk, still reaches
  // the check below.
  if (out) out.close();
  if (!out) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<PngImage> DecodePng(std::span<const uint8_t> bytes, std::string& error) {
#if ORBALUNE_HAVE_LIBPNG
  PngImageStruct png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    error = "not a readable PNG: " + png.Message();
    return std::nullopt;
  }
  // Set after the header read, which stores the file's own format here, and before PNG_IMAGE_SIZE,
  // which depends on it. libpng then converts to RGBA.
  png.image.format = PNG_FORMAT_RGBA;
  PngImage out;
  out.width = static_cast<int>(png.image.width);
  out.height = static_cast<int>(png.image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(png.image));
  if (!png_image_finish_read(&png.image, nullptr, out.rgba.data(), 0, nullptr)) {
    error = "not a readable PNG: " + png.Message();
    return std::nullopt;
  }
  return out;
#else
  (void)bytes;
  error = "this build reads no PNG files (it was made without libpng)";
  return std::nullopt;
#endif
}

}  // namespace eng::sdl
