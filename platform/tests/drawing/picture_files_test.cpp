/*
 * Tests the picture encoders. For BMP it checks the header fields and pixel order of a 3 by 2
 * image. For JPEG it checks the start marker, that the frame is baseline, and the size and channel
 * count read back through libjpeg. It also checks that an empty or inconsistent image, or a path
 * that cannot be written, gives false with an error instead of aborting. Picture fills an image
 * with bytes that change from each position to the next, so a swapped channel or row shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <jpeglib.h>

#include "platform/drawing/picture_files.h"

namespace velmora {
namespace {

TRgbImage Picture(int w, int h)
{
    // Three bytes a pixel in R, G, B order, rows top to bottom.
    TRgbImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3))};
    for (size_t i = 0; i < img.Pixels.size(); ++i) img.Pixels[i] = static_cast<uint8_t>(i * 7);
    return img;
}

// Reads n little-endian bytes starting at `at`.
uint32_t LE(const Bytes& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

TEST(PictureFiles, BmpIsBottomUpBgrWithPaddedRows)
{
    TRgbImage img = Picture(3, 2);
    const Bytes bmp = EncodeBmp(img);
    const uint32_t row = 12;  // 9 bytes padded to 12
    // 54 bytes are the 14-byte file header and the 40-byte info header, followed by two padded
    // rows.
    ASSERT_EQ(bmp.size(), 54u + 2 * row);
    EXPECT_EQ(bmp[0], 'B');
    // Offset 2 holds the file size, 10 the start of the pixels, 18 and 22 the width and height,
    // and 28 the bits per pixel.
    EXPECT_EQ(LE(bmp, 2, 4), bmp.size());
    EXPECT_EQ(LE(bmp, 10, 4), 54u);
    EXPECT_EQ(LE(bmp, 18, 4), 3u);
    EXPECT_EQ(LE(bmp, 22, 4), 2u);
    EXPECT_EQ(LE(bmp, 28, 2), 24u);
    // The first row of the file is the picture's last row, blue first.
    EXPECT_EQ(bmp[54], img.Pixels[9 + 2]);
    EXPECT_EQ(bmp[55], img.Pixels[9 + 1]);
    EXPECT_EQ(bmp[56], img.Pixels[9 + 0]);
    // The byte after a row's 9 pixel bytes is padding and must be zero.
    EXPECT_EQ(bmp[54 + 9], 0);
    // An image with no pixels encodes to nothing.
    EXPECT_TRUE(EncodeBmp(TRgbImage{}).empty());
}

TEST(PictureFiles, JpegIsBaselineAndDecodesToTheSameSize)
{
    const TRgbImage img = Picture(751, 335);
    Bytes jpg;
    ASSERT_TRUE(EncodeJpeg(img, 90, jpg));
    ASSERT_GT(jpg.size(), 4u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    bool baseline = false, progressive = false;
    // Looks for frame markers: 0xFF 0xC0 starts a baseline frame and 0xFF 0xC2 a progressive one.
    for (size_t i = 0; i + 1 < jpg.size(); ++i) {
        if (jpg[i] != 0xFF) continue;
        baseline |= jpg[i + 1] == 0xC0;
        progressive |= jpg[i + 1] == 0xC2;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);

    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpg.data(), static_cast<unsigned long>(jpg.size()));
    // Only the header is decoded. Its width, height and three components show the encoder kept the
    // image's size and colour channels.
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(cinfo.image_width, 751u);
    EXPECT_EQ(cinfo.image_height, 335u);
    EXPECT_EQ(cinfo.num_components, 3);
    jpeg_destroy_decompress(&cinfo);
}

TEST(PictureFiles, FailuresAreReportedNotFatal)
{
    std::string error;
    // A missing folder makes both saves fail and fills in the error.
    EXPECT_FALSE(SaveJpeg("/nonexistent-folder/x.jpg", Picture(4, 4), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SaveBmp("/nonexistent-folder/x.bmp", Picture(4, 4), &error));
    Bytes out;
    EXPECT_FALSE(EncodeJpeg(TRgbImage{}, 90, out, &error));
    TRgbImage wrong = Picture(4, 4);
    wrong.Pixels.pop_back();  // fewer pixels than the size says
    EXPECT_FALSE(EncodeJpeg(wrong, 90, out, &error));
}

}  // namespace
}  // namespace velmora
