#include "platform/gdi/Images.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace gdi;

namespace {

TEST(Png, RoundTripKeepsPixelsAndAlpha) {
    TImage img;
    img.Width = 3;
    img.Height = 2;
    img.HasAlpha = true;
    img.Pixels = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456, 0x01FFFFFF, 0xFF000000};
    const TImage back = DecodePng(EncodePng(img));
    EXPECT_EQ(back.Width, 3);
    EXPECT_EQ(back.Height, 2);
    EXPECT_TRUE(back.HasAlpha);
    EXPECT_EQ(back.Pixels, img.Pixels);
    img.HasAlpha = false;
    const TImage opaque = DecodePng(EncodePng(img));
    EXPECT_FALSE(opaque.HasAlpha);
    EXPECT_EQ(opaque.At(1, 0), 0xFF00FF00u);
}

TEST(Png, BrokenDataRaisesInvalidGraphic) {
    EXPECT_THROW(DecodePng({1, 2, 3}), EInvalidGraphic);
    TImage img;
    img.Width = img.Height = 4;
    img.Pixels.assign(16, 0xFF808080);
    std::vector<uint8_t> data = EncodePng(img);
    data.resize(data.size() / 2);
    EXPECT_THROW(DecodePng(data), EInvalidGraphic);
    EXPECT_THROW(EncodePng(TImage{}), EInvalidGraphic);
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A real small PNG whose header declares another size (with its checksum mended, so that only the size is wrong).
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
    TImage img;
    img.Width = img.Height = 1;
    img.Pixels = {0xFF000000};
    std::vector<uint8_t> data = EncodePng(img);
    const size_t ihdr = 8 + 4; // the chunk type after the signature and the length
    for (int i = 0; i < 4; ++i) {
        data[ihdr + 4 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
        data[ihdr + 8 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    }
    const uint32_t crc = Crc32(&data[ihdr], 4 + 13);
    for (int i = 0; i < 4; ++i)
        data[ihdr + 17 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return data;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Png, AHugeDeclaredSizeFailsBeforeThePixelsAreAllocated) {
    const long before = PeakKilobytes();
    for (uint32_t side : {32768u, 30000u, 8192u}) {
        SCOPED_TRACE(side);
        EXPECT_THROW(DecodePng(PngDeclaring(side, side)), EInvalidGraphic);
    }
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
    // A large picture that the file really holds still decodes.
    TImage big;
    big.Width = big.Height = 2048;
    big.Pixels.assign(size_t(2048) * 2048, 0xFF000000);
    EXPECT_EQ(DecodePng(EncodePng(big)).Pixels, big.Pixels);
}

// A 2 x 2 bitmap of 24 bits, rows bottom-up and padded to four bytes.
std::vector<uint8_t> SmallBmp() {
    std::vector<uint8_t> d(54 + 16, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            d[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    d[0] = 'B';
    d[1] = 'M';
    put(2, 70, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // bottom row: blue, green; top row: red, white (bytes B, G, R)
    const uint8_t rows[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    std::copy(std::begin(rows), std::end(rows), d.begin() + 54);
    return d;
}

TEST(Bmp, DecodesBottomUpRows) {
    const TImage img = DecodeBmp(SmallBmp());
    ASSERT_EQ(img.Width, 2);
    EXPECT_EQ(img.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.At(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(img.At(0, 1), 0xFF0000FFu);
    EXPECT_EQ(img.At(1, 1), 0xFF00FF00u);
    std::vector<uint8_t> truncated = SmallBmp();
    truncated.resize(60);
    EXPECT_THROW(DecodeBmp(truncated), EInvalidGraphic);
}

class Files : public rtltest::TempDirTest {};

TEST_F(Files, WriteThenReadAndReportMissingOrUnwritablePaths) {
    TImage img;
    img.Width = img.Height = 2;
    img.Pixels.assign(4, 0xFF102030);
    WritePng(img, Path("out.png"));
    EXPECT_EQ(ReadImage(Path("out.png")).Pixels, img.Pixels);
    const std::vector<uint8_t> bmp = SmallBmp();
    Spit(Path("in.bmp"), std::string(bmp.begin(), bmp.end()));
    EXPECT_EQ(ReadImage(Path("in.bmp")).At(0, 1), 0xFF0000FFu);
    EXPECT_THROW(ReadImage(Path("missing.png")), rtl::EFOpenError);
    EXPECT_THROW(WritePng(img, Path("no-such-folder/x.png")), rtl::EFCreateError);
    EXPECT_EQ(EntryCount(), 2u); // nothing left behind by the failed write
}

TEST(Bitmaps, ToAndFromPicturesWithPremultipliedAlpha) {
    TImage img;
    img.Width = 1;
    img.Height = 1;
    img.HasAlpha = true;
    img.Pixels = {0x80FF0000};
    HBITMAP b = BitmapFromImage(img, true);
    EXPECT_EQ(b->Row(0)[0], 0x80800000u);
    EXPECT_EQ(ImageFromBitmap(b).At(0, 0), 0xFF800000u);
    DeleteObject(b);
}

} // namespace
