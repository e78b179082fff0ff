/*
 * Checks that a JPEG decodes into RGBA pixels and that broken or too large input gives an error
 * and no picture. The pictures are solid colours made by a test helper, so a good result can be
 * checked from its first pixel and bad ones can be cut from the same bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/jpeg_picture.h"
#include "support/https_test_server.h"

namespace bc {
namespace {

TEST(JpegPicture, DecodesIntoRgbaPixelsOfTheSameSizeAndColour) {
    const JpegPicture decoded = decode_jpeg_picture(test::solid_jpeg(40, 24, 200, 60, 30), PictureLimits{}, "icon");
    ASSERT_TRUE(decoded.picture) << decoded.error;
    EXPECT_EQ(decoded.picture->width(), 40);
    EXPECT_EQ(decoded.picture->height(), 24);
    EXPECT_EQ(decoded.picture->name(), "icon");
    const auto& px = decoded.picture->rgba();
    ASSERT_EQ(px.size(), 40u * 24u * 4u);
    // JPEG is lossy, so the colours may be off by up to 4. It has no alpha channel, so alpha is
    // filled in as exactly 255.
    EXPECT_NEAR(px[0], 200, 4);
    EXPECT_NEAR(px[1], 60, 4);
    EXPECT_NEAR(px[2], 30, 4);
    EXPECT_EQ(px[3], 255);
}

TEST(JpegPicture, RefusesWhatIsNotAWholeJpegOrIsOverTheLimits) {
    const std::string good = test::solid_jpeg(64, 32);
    // The good picture is 64 by 32, or 2048 pixels: a side cap of 32 is under its width, and a
    // pixel cap of 2047 is one short.
    const struct {
        const char* name;
        std::string bytes;
        PictureLimits limits;
        const char* error;
    } cases[] = {
        {"empty", "", {}, "not a JPEG picture"},
        {"html", "<html>not found</html>", {}, "not a JPEG picture"},
        {"header only", good.substr(0, 20), {}, ""},
        {"cut in the middle", good.substr(0, good.size() / 2), {}, ""},
        {"a side over the cap", good, {32, 1000000}, "over the limit"},
        {"pixels over the cap", good, {4096, 64 * 32 - 1}, "over the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegPicture decoded = decode_jpeg_picture(c.bytes, c.limits);
        EXPECT_FALSE(decoded.picture);
        EXPECT_FALSE(decoded.error.empty());
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
    }
    EXPECT_TRUE(decode_jpeg_picture(good, {64, 64 * 32}).picture) << "exactly at the caps is allowed";
}

}  // namespace
}  // namespace bc
