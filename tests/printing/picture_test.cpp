/*
 * Checks how pictures for logos are loaded: DecodeBmp on BMP bytes built in memory,
 * LoadPictureFile on PNG, JPEG, TIFF and BMP files in a temporary folder, and LoadLogo on top of
 * LoadPictureFile. The decoder is picked by the file's content, and damaged or cut-short files are
 * refused. Size limits are reported through a PictureProblem out-parameter, from the header alone
 * where the pixels are never read. Given a maximum width, a wider picture is decoded reduced and
 * its full size is reported separately, so the aspect ratio survives. Pixels come back row-major,
 * top row first, with alpha set.
 */
#include "printing/pictures.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "printing/logo.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::BmpLayout;

TEST(DecodeBmp, ReadsEveryDepthAndRowOrder) {
    const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;
    const std::vector<std::vector<uint32_t>> colors = {{R, G, B}, {W, R, G}};
    struct Case {
        const char* what;
        BmpLayout layout;
    };
    const std::vector<uint32_t> palette = {R, G, B, W};
    const std::vector<std::vector<uint32_t>> indexes = {{0, 1, 2}, {3, 0, 1}};
    // Depths of 8 bits or fewer keep palette indexes in rows; 24 and 32 bits keep colours there
    // directly. The 1 bit case has its own two-colour palette, as one bit only indexes R or W.
    const Case cases[] = {
        {"1 bit", {1, false, false, {R, W}, {{0, 1, 0}, {1, 0, 1}}}},
        {"4 bits", {4, false, false, palette, indexes}},
        {"8 bits", {8, false, false, palette, indexes}},
        {"8 bits top-down", {8, true, false, palette, indexes}},
        {"24 bits", {24, false, false, {}, colors}},
        {"24 bits top-down", {24, true, false, {}, colors}},
        {"32 bits", {32, false, false, {}, colors}},
        {"32 bits with bit fields", {32, false, true, {}, colors}},
    };
    for (const Case& c : cases) {
        auto picture = platform::DecodeBmp(test::BmpBytes(c.layout));
        ASSERT_TRUE(picture) << c.what;
        ASSERT_EQ(picture->width, 3) << c.what;
        ASSERT_EQ(picture->height, 2) << c.what;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Worked: in the 4 bit case, row 1 at x 0 holds index 3, which the palette turns
                // into W.
                uint32_t expected =
                    c.layout.bitsPerPixel <= 8 ? c.layout.palette[c.layout.rows[y][x]] : c.layout.rows[y][x];
                // Index y * 3 + x is row y from the top whatever the file's row order, and alpha
                // 0xFF is added to every pixel.
                EXPECT_EQ(picture->pixels[static_cast<size_t>(y * 3 + x)], 0xFF000000u | expected)
                    << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(DecodeBmp, RefusesDamagedFiles) {
    BmpLayout layout{24, false, false, {}, {{0x123456, 0x654321}}};
    const std::string good = test::BmpBytes(layout);
    ASSERT_TRUE(platform::DecodeBmp(good));
    EXPECT_FALSE(platform::DecodeBmp(good.substr(0, good.size() - 1)));  // pixel data cut short
    // Twenty bytes stop inside the info header, partway through the width field at offset 18.
    EXPECT_FALSE(platform::DecodeBmp(good.substr(0, 20)));
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(platform::DecodeBmp(wrongMagic));
    std::string hugeWidth = good;
    // Offset 18 holds the width; the claimed width is far more than the short pixel data could
    // hold.
    hugeWidth.replace(18, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    EXPECT_FALSE(platform::DecodeBmp(hugeWidth));
    std::string runLength = good;
    // Offset 30 holds the compression field; setting it to 1 asks for a run-length encoding, which
    // is refused.
    runLength[30] = 1;
    EXPECT_FALSE(platform::DecodeBmp(runLength));
}

TEST(LoadPictureFile, ChoosesTheDecoderByContent) {
    test::TempFolder folder;
    test::WritePng(folder.File("a.png"), 40, 20, 0x336699);
    test::WriteJpeg(folder.File("a.jpg"), 40, 10, 0x808080);
    test::WriteTiff(folder.File("a.tif"), 8, 16, 0x102030);
    // The same PNG bytes under a .bmp name still decode at 40 x 20, so the extension does not pick
    // the decoder.
    test::WriteBytes(folder.File("png-named.bmp"), test::ReadBytes(folder.File("a.png")));
    // Only the PNG signature and some text: the content leads to the PNG decoder, which then
    // fails.
    test::WriteBytes(folder.File("garbage.png"), "\x89PNG\r\n\x1A\n not really");
    struct Case {
        const char* name;
        int width, height;
    };
    for (Case c : {Case{"a.png", 40, 20}, Case{"a.jpg", 40, 10}, Case{"a.tif", 8, 16}, Case{"png-named.bmp", 40, 20}}) {
        auto picture = platform::LoadPictureFile(folder.File(c.name));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
    }
    EXPECT_EQ(platform::LoadPictureFile(folder.File("a.png"))->pixels[0], 0xFF336699u);
    EXPECT_EQ(platform::LoadPictureFile(folder.File("a.tif"))->pixels[0], 0xFF102030u);
    EXPECT_FALSE(platform::LoadPictureFile(folder.File("garbage.png")));
    EXPECT_FALSE(platform::LoadPictureFile(folder.File("missing.png")));
}

// A PNG of nothing but its signature and a header claiming this size: a
// decoder would find no pixels, so only the header was looked at.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    std::string b = "\x89PNG\r\n\x1A\n";
    // Next come the IHDR chunk's length and type; width and height follow big-endian, high byte
    // first.
    b += std::string("\0\0\0\x0DIHDR", 8);
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift & 0xFF);
    }
    // Five more header bytes end the chunk; no checksum or image data follows, so only a reader
    // that stops at the header can report these sizes.
    return b + std::string("\x08\x06\0\0\0", 5);
}

TEST(LoadPictureFile, PicturesTooLargeForALogoAreRefusedBeforeDecoding) {
    test::TempFolder folder;
    test::WritePng(folder.File("tall.png"), 1, 100000, 0x000000);
    test::WriteJpeg(folder.File("tall.jpg"), 1, 65500, 0x000000);
    test::WriteTiff(folder.File("tall.tif"), 2, 30000, 0x000000);
    test::BmpLayout bmp;
    bmp.rows.assign(100000, std::vector<uint32_t>{0});
    test::WriteBytes(folder.File("tall.bmp"), test::BmpBytes(bmp));
    test::WriteBytes(folder.File("claims-wide.png"), PngHeaderOnly(10001, 10));
    // 7000 x 7000 is 49,000,000 pixels, under the width limit and the ten-to-one ratio, yet too
    // many to decode whole.
    test::WriteBytes(folder.File("claims-many.png"), PngHeaderOnly(7000, 7000));
    // 1001 rows on 100 columns is just over ten times as tall, one row past where ten.png sits.
    test::WriteBytes(folder.File("claims-tall.png"), PngHeaderOnly(100, 1001));
    test::WriteBytes(folder.File("sparse.png"), PngHeaderOnly(10, 10));
    // The 10 x 10 header passes, so TooLarge can only come from the file's size; truncate extends
    // it without writing data.
    ASSERT_EQ(::truncate(folder.File("sparse.png").c_str(), 100LL << 30), 0);  // 100 GB, never read
    // A mebibyte of text has no signature that any decoder accepts, and it is not refused for its
    // size.
    test::WriteBytes(folder.File("text.png"), std::string(1 << 20, 'x'));
    struct Case {
        const char* name;
        platform::PictureProblem problem;
    };
    const Case cases[] = {
        {"tall.png", platform::PictureProblem::TooTall},
        {"tall.jpg", platform::PictureProblem::TooTall},
        {"tall.tif", platform::PictureProblem::TooTall},
        {"tall.bmp", platform::PictureProblem::TooTall},
        {"claims-wide.png", platform::PictureProblem::TooWide},
        {"claims-many.png", platform::PictureProblem::TooLarge},  // 49 megapixels, decoded whole
        {"claims-tall.png", platform::PictureProblem::TooTall},
        {"sparse.png", platform::PictureProblem::TooLarge},
        {"text.png", platform::PictureProblem::Unreadable},
    };
    for (const Case& c : cases) {
        platform::PictureProblem problem = platform::PictureProblem::None;
        EXPECT_FALSE(platform::LoadPictureFile(folder.File(c.name), &problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
    // Within the bounds: ten times taller than wide is still a logo.
    test::WritePng(folder.File("ten.png"), 10, 100, 0x123456);
    // Starting from TooLarge shows that a successful load resets the problem to None.
    platform::PictureProblem problem = platform::PictureProblem::TooLarge;
    EXPECT_TRUE(platform::LoadPictureFile(folder.File("ten.png"), &problem));
    EXPECT_EQ(problem, platform::PictureProblem::None);
}

// A picture wider than asked is decoded reduced, each kind as it reads: the
// size asked for, its colours kept, the halves of a two-coloured picture in
// their places, and the full size given for the aspect ratio.
TEST(LoadPictureFile, AWidePictureIsDecodedReduced) {
    test::TempFolder folder;
    test::WritePng(folder.File("big.png"), 6000, 3000, 0x336699);
    test::WriteJpeg(folder.File("big.jpg"), 6000, 3000, 0x336699);
    test::WriteTiff(folder.File("big.tif"), 6000, 3000, 0x336699);
    test::WriteInterlacedPng(folder.File("interlaced.png"), 6000, 3000, 0x000000, 0xFFFFFF);
    test::WriteInterlacedPng(folder.File("small-interlaced.png"), 2000, 1000, 0x000000, 0xFFFFFF);
    test::BmpLayout bmp;  // 1 bit: black left, white right
    bmp.bitsPerPixel = 1;
    bmp.palette = {0x000000, 0xFFFFFF};
    std::vector<uint32_t> row(2400, 0);
    std::fill(row.begin() + 1200, row.end(), 1);
    // 2400 x 1200 one-bit pixels: columns 0 to 1199 index black, 1200 onward white.
    bmp.rows.assign(1200, row);
    test::WriteBytes(folder.File("big.bmp"), test::BmpBytes(bmp));
    const struct {
        const char* name;
        int width, height;
        bool twoHalves;  // else every pixel 0x336699 (within JPEG's error)
        int64_t fullWidth, fullHeight;
    } cases[] = {
        {"big.png", 1000, 500, false, 6000, 3000},
        {"big.jpg", 1000, 500, false, 6000, 3000},
        {"big.tif", 1000, 500, false, 6000, 3000},
        // More pixels than an interlaced picture is read whole for: its first
        // pass, one pixel in eight each way.
        {"interlaced.png", 750, 375, true, 6000, 3000},
        {"small-interlaced.png", 1000, 500, true, 2000, 1000},
        {"big.bmp", 1000, 500, true, 2400, 1200},
    };
    for (const auto& c : cases) {
        platform::PictureSize full;
        // The third argument is the widest decode wanted, and full receives the size before
        // reduction. Worked: 6000 x 3000 at 1000 wide scales by one sixth to 1000 x 500.
        const std::optional<Picture> picture = platform::LoadPictureFile(folder.File(c.name), nullptr, 1000, &full);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_NEAR(picture->height, c.height, 1) << c.name;
        EXPECT_EQ(full.width, c.fullWidth) << c.name;
        EXPECT_EQ(full.height, c.fullHeight) << c.name;
        auto at = [&](int x, int y) {
            return picture
                ->pixels[static_cast<size_t>(y) * static_cast<size_t>(picture->width) + static_cast<size_t>(x)];
        };
        const int w = picture->width, h = picture->height;
        if (c.twoHalves) {
            // A tenth in from each side, x 100 and 900 at width 1000, stays well clear of the line
            // between the halves.
            EXPECT_EQ(at(w / 10, h / 2), 0xFF000000u) << c.name;
            EXPECT_EQ(at(w - w / 10, h / 2), 0xFFFFFFFFu) << c.name;
        } else {
            for (int shift : {16, 8, 0}) {
                EXPECT_NEAR(static_cast<int>((at(w / 2, h / 2) >> shift) & 0xFF), (0x336699 >> shift) & 0xFF, 3)
                    << c.name;
            }
        }
    }
    // Not wider than asked: as it is.
    test::WritePng(folder.File("narrow.png"), 800, 400, 0x336699);
    // 800 is under the 1000 asked for, so nothing is reduced.
    const std::optional<Picture> narrow = platform::LoadPictureFile(folder.File("narrow.png"), nullptr, 1000);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->width, 800);
    EXPECT_EQ(narrow->height, 400);
}

TEST(LoadLogo, ATooTallPictureGivesNoLogoAndNoPicture) {
    test::TempFolder folder;
    test::WritePng(folder.File("tall.png"), 1, 100000, 0x000000);
    platform::PictureProblem problem = platform::PictureProblem::None;
    // TooTall leaves the returned state with no picture at all, not a partly filled one.
    const LogoState logo = LoadLogo(folder.File("tall.png"), true, &problem);
    EXPECT_EQ(problem, platform::PictureProblem::TooTall);
    EXPECT_EQ(LogoRefusalText(problem),
              "The picture is too tall to use as a logo: it is more than ten times as tall as it is wide.");
    EXPECT_FALSE(logo.present);
    EXPECT_EQ(logo.picture.width, 0);
    EXPECT_TRUE(logo.picture.pixels.empty());
}

// A phone photo of 48 megapixels is decoded reduced and makes a logo; decoded
// whole it would be refused for its size.
TEST(LoadLogo, APhonePhotoOfFortyEightMegapixelsIsALogo) {
    test::TempFolder folder;
    test::WritePng(folder.File("phone.png"), 8000, 6000, 0x336699);
    platform::PictureProblem problem = platform::PictureProblem::TooLarge;
    const LogoState logo = LoadLogo(folder.File("phone.png"), true, &problem);
    EXPECT_EQ(problem, platform::PictureProblem::None);
    EXPECT_TRUE(logo.present);
    // aspect is height over width: 6000 / 8000 is 0.75.
    EXPECT_FLOAT_EQ(logo.aspect, 0.75f);
    // With 0 as the reduced width, the same 48,000,000 pixels are judged as decoded whole and
    // refused.
    EXPECT_EQ(platform::PictureSizeProblem({8000, 6000}, 0), platform::PictureProblem::TooLarge);
    // A width of 100001 is refused even when a decode reduced to 1000 wide is asked for.
    EXPECT_EQ(platform::PictureSizeProblem({100'001, 2000}, 1000), platform::PictureProblem::TooLarge);
}

}  // namespace
}  // namespace qm
