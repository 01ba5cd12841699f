// PNG files through libpng: the packaged icons decode to the same pixels SDL_image gives, what is written
// reads back the same both ways, and a file that is not a PNG gives false and a reason.

#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/Assets.h"
#include "support/Processes.h"

using Ostrelle::Platform::PngFile;
namespace fs = std::filesystem;

namespace {

// Pixels as SDL_image reads them, in RGBA order without padding.
std::vector<std::uint8_t> ReadWithSdlImage(const std::string& path, int& w, int& h) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // RGBA32 means the bytes lie in memory as R, G, B, A on machines of either byte order, so they
    // compare directly with what PngFile gives.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    std::vector<std::uint8_t> out;
    // If loading fails, the result is empty and w and h keep the caller's values, so a comparison
    // with real pixels fails instead of passing.
    if (rgba) {
        w = rgba->w;
        h = rgba->h;
        out.resize(std::size_t(w) * std::size_t(h) * 4);
        // Copied row by row because a surface's pitch can be larger than w * 4, and the padding
        // must not end up in the result.
        for (int y = 0; y < h; ++y)
            std::memcpy(
                out.data() + std::size_t(y) * std::size_t(w) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                std::size_t(w) * 4);
    }
    // Freeing a null surface does nothing in SDL, so the failed paths need no check of their own.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return out;
}

TEST(PngFile, ThePackagedIconsReadAsSdlImageReadsThem) {
    int icons = 0;
    for (const auto& entry : fs::directory_iterator(Ostrelle::Common::Assets::Dir() / "icons")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        int w = 0, h = 0, sw = 0, sh = 0;
        std::vector<std::uint8_t> ours;
        ASSERT_TRUE(PngFile::Read(entry.path().string(), w, h, ours));
        const auto theirs = ReadWithSdlImage(entry.path().string(), sw, sh);
        EXPECT_EQ(w, sw);
        EXPECT_EQ(h, sh);
        // The vectors are compared to a single bool, so a mismatch does not print every byte of
        // both pictures.
        EXPECT_TRUE(ours == theirs);
        ++icons;
    }
    // Without this count, a folder with no PNG in it would pass with nothing compared.
    EXPECT_GT(icons, 0);
}

TEST(PngFile, WhatIsWrittenReadsBackTheSameWithAndWithoutAlpha) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("png");
    const int w = 5, h = 3;
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        // A row takes 5 * 4 + 2 = 22 bytes with alpha and 5 * 3 + 2 = 17 without. A writer that
        // ignored the stride would read the second row two bytes too early.
        const int channels = alpha ? 4 : 3, stride = w * channels + 2;  // rows with padding after them
        std::vector<std::uint8_t> pixels(std::size_t(stride) * h, 0xEE);
        // The largest value is 2 * 50 + 19 * 7 = 233, so nothing wraps and no pixel byte equals
        // the 0xEE of the padding. With alpha on, the fourth channel varies too, so changed alpha
        // shows.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * channels; ++x)
                pixels[std::size_t(y * stride + x)] = std::uint8_t(y * 50 + x * 7);
        const std::string path = (dir / (alpha ? "rgba.png" : "rgb.png")).string();
        ASSERT_TRUE(PngFile::Write(path, w, h, pixels.data(), stride, alpha));

        int rw = 0, rh = 0, sw = 0, sh = 0;
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(PngFile::Read(path, rw, rh, back));
        ASSERT_EQ(rw, w);
        ASSERT_EQ(rh, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Read gives four channels whatever the file holds, and a file without alpha
                    // reads as opaque. For RGB at x 1, y 1, channel 2, the source byte is 17 + 3 +
                    // 2 = 22 and the one read back is (5 + 1) * 4 + 2 = 26.
                    const std::uint8_t want =
                        c < channels ? pixels[std::size_t(y * stride + x * channels + c)] : 255;
                    ASSERT_EQ(back[std::size_t((y * w + x) * 4 + c)], want)
                        << x << "," << y << " channel " << c;
                }
        EXPECT_TRUE(ReadWithSdlImage(path, sw, sh) == back) << "SDL_image reads the file the same";
    }
    fs::remove_all(dir);
}

TEST(PngFile, WhatIsNotAPngGivesFalseAndAReasonAndLeavesTheOutputs) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("png-bad");
    std::ofstream(dir / "text.png") << "not a picture";
    // Values no failed read would produce by itself, so the checks below notice outputs that were
    // cleared or half filled.
    int w = 7, h = 9;
    std::vector<std::uint8_t> pixels{1, 2, 3};
    // Three ways to fail: wrong content, no file at all, and a folder where a file is expected.
    for (const fs::path& path : {dir / "text.png", dir / "missing.png", dir}) {
        SCOPED_TRACE(path.string());
        std::string why;
        EXPECT_FALSE(PngFile::Read(path.string(), w, h, pixels, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 9);
        EXPECT_EQ(pixels.size(), 3u);
    }
    // The three bytes left in pixels are just enough for one RGB pixel with a stride of 3, so only
    // the missing folder can make the write fail.
    std::string why;
    EXPECT_FALSE(
        PngFile::Write((dir / "no" / "such" / "folder.png").string(), 1, 1, pixels.data(), 3, false, &why));
    EXPECT_FALSE(why.empty());
    fs::remove_all(dir);
}

}  // namespace
