/*
 * Decodes a PNG file into a tightly packed RGBA buffer and encodes a pixel buffer back to a PNG,
 * both through libpng. Each direction opens the file, creates the libpng structs with the local
 * string why as their error target, then runs the helper steps that may be left by longjmp.
 * Reading takes two steps, because the buffer can only be sized once the header has given the
 * width and height. A failing step returns false, and the caller destroys the structs and hands on
 * the message.
 */
#include "platform/sdl/PngFile.h"

#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "common/BoundedFile.h"

namespace Ostrelle::Platform {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Must not return to libpng: it stores the message in the caller's string, then jumps to the
// setjmp of the step that is running, which returns false.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so the steps that call it hold nothing with a destructor (the
// browser build's exceptions also forbid setjmp beside anything that could throw).
bool ReadHeader(png_structp png, png_infop info, std::FILE* file, png_uint_32& w, png_uint_32& h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    // Everything to 8-bit RGBA, as stored: no gamma handling, as SDL_image does it.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only where the pixels have no alpha yet, so every colour type ends
    // up at 4 bytes per pixel, the row size Read allocates for.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transformations requested above, so it has to come after all of them and before
    // any row is read.
    png_read_update_info(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end of the PNG, so a file cut off after its last row still counts as a
    // failure.
    png_read_end(png, nullptr);
    return true;
}

bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height, bool alpha,
               const png_const_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows), png_uint_32(height));
    png_write_end(png, info);
    return true;
}
}  // namespace

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                   std::string* error) {
    std::string why = "cannot be opened";
    // Icons are a few kilobytes; a pipe or a device in the asset folder must not stall the start.
    constexpr std::size_t kMaxBytes = 4u << 20;
    Common::BoundedFile::Status status;
    const int fd = Common::BoundedFile::OpenToRead(path, kMaxBytes, status, why);
    File file(fd >= 0 ? fdopen(fd, "rb") : nullptr);
    // fdopen takes over the descriptor only when it succeeds; otherwise it still has to be closed
    // here.
    if (fd >= 0 && !file) ::close(fd);
    png_structp png =
        file ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, OnError, OnWarning) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        if (error) *error = file ? "libpng could not start" : why;
        return false;
    }
    png_uint_32 w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    bool read = ReadHeader(png, info, file.get(), w, h);
    if (read) {
        pixels.resize(std::size_t(w) * h * 4);
        rows.resize(h);
        // Rows point into the one buffer: with w = 3 and h = 2 it holds 24 bytes and row 1 starts
        // at byte 12.
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + std::size_t(y) * w * 4;
        read = ReadRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        if (error) *error = why;
        return false;
    }
    // The outputs are first touched here, after every step has succeeded.
    width = int(w);
    height = int(h);
    rgba = std::move(pixels);
    return true;
}

bool PngFile::Write(const std::string& path, int width, int height, const std::uint8_t* pixels, int stride,
                    bool alpha, std::string* error) {
    std::string why = "cannot be written";
    File file(std::fopen(path.c_str(), "wb"));
    png_structp png =
        file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, OnError, OnWarning) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || width <= 0 || height <= 0) {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (error)
            *error = !file ? why : width <= 0 || height <= 0 ? "empty picture" : "libpng could not start";
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    // The stride may exceed the pixel bytes: 5 RGB pixels with a stride of 16 use 15 bytes, and
    // row 2 starts at byte 32.
    for (int y = 0; y < height; ++y) rows[std::size_t(y)] = pixels + std::ptrdiff_t(y) * stride;
    const bool written = WriteRows(png, info, file.get(), width, height, alpha, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!written) {
        if (error) *error = why;
        return false;
    }
    // Forces out what stdio still buffers, so a full disk is reported here; FileCloser ignores the
    // result of fclose.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace Ostrelle::Platform
