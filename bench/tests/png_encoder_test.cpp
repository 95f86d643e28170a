// The PNG encoder: every picture comes back from libpng (through the tests'
// reader, cairo's) pixel for pixel as cairo's own PNG writer would give it back, in
// the colour type its alpha asks for.
#include "bench/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "bench/tests/png_picture.h"

namespace {

// 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4 each of width and height and 1 of
// bit depth come before it: 25.
const size_t COLOUR_TYPE_OFFSET = 25;  // in IHDR, after the signature
const unsigned char PNG_RGB = 2;
const unsigned char PNG_RGBA = 6;

// Cairo hands over the PNG in several pieces, so each is added to the end of the vector behind
// `closure`.
cairo_status_t append_bytes(void *closure, const unsigned char *data, unsigned int length) {
    auto *bytes = static_cast<std::vector<unsigned char> *>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A surface of `width` x `height` whose pixel at x, y is `pixel(x, y)`,
// premultiplied 0xAARRGGBB.
cairo_surface_t *surface_of(cairo_format_t format, int width, int height,
                            const std::function<uint32_t(int, int)> &pixel) {
    cairo_surface_t *surface = cairo_image_surface_create(format, width, height);
    // Cairo requires a flush before its pixels are touched directly and cairo_surface_mark_dirty
    // afterwards, or it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed width * 4, so rows are found on the byte pointer
    // before the cast to 32-bit pixels.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t *>(data + size_t(y) * stride)[x] = pixel(x, y);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Premultiplied: every channel at most the alpha.
uint32_t premultiplied(uint32_t alpha, uint32_t r, uint32_t g, uint32_t b) {
    // The division rounds down, so a channel of at most 255 never ends above the alpha. Alpha 128
    // with r 255, g 0, b 255 gives 0x80800080.
    return alpha << 24 | (r * alpha / 255) << 16 | (g * alpha / 255) << 8 | (b * alpha / 255);
}

struct Case {
    const char *what;
    cairo_format_t format;
    int width, height;
    // Both draws the surface and, for opaque pictures, supplies the expected pixels, so it must
    // return the same value each time it is asked.
    std::function<uint32_t(int, int)> pixel;
    unsigned char colour_type;
};

TEST(PngEncoderTest, PicturesComeBackAsFromCairosOwnWriterInTheirColourType) {
    // In the picture of every alpha, x is the alpha from 0 to 255, and y * 17 spreads the 16 rows
    // over the same range of red, with green running the other way.
    const Case CASES[] = {
        {"an opaque face-sized picture", CAIRO_FORMAT_ARGB32, 175, 175,
         [](int x, int y) { return 0xFF000000u | uint32_t(x * 7 % 256) << 16 | uint32_t(y) << 8 | 0x5C; },
         PNG_RGB},
        {"transparent corners", CAIRO_FORMAT_ARGB32, 40, 30,
         [](int x, int y) { return (x < 5 && y < 5) ? 0u : 0xFF102030u; }, PNG_RGBA},
        {"every alpha over every colour", CAIRO_FORMAT_ARGB32, 256, 16,
         [](int x, int y) { return premultiplied(x, y * 17, 255 - y * 17, (x + y) % 256); },
         PNG_RGBA},
        {"an RGB surface", CAIRO_FORMAT_RGB24, 33, 7,
         [](int x, int y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x ^ y); }, PNG_RGB},
        {"one pixel", CAIRO_FORMAT_ARGB32, 1, 1, [](int, int) { return 0x80402010u; }, PNG_RGBA},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.what);
        cairo_surface_t *surface = surface_of(c.format, c.width, c.height, c.pixel);
        std::vector<unsigned char> png, cairo_png;
        std::string error;
        ASSERT_TRUE(encode_png(surface, png, error)) << error;
        // The same surface goes through both writers and both results through one reader, so a
        // difference in pixels comes from the encoders.
        ASSERT_EQ(cairo_surface_write_to_png_stream(surface, append_bytes, &cairo_png),
                  CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);

        ASSERT_GT(png.size(), COLOUR_TYPE_OFFSET);
        EXPECT_EQ(png[COLOUR_TYPE_OFFSET], c.colour_type);
        Picture ours = decode_png_with_alpha(png);
        Picture theirs = decode_png_with_alpha(cairo_png);
        // Two failed decodes would both be empty and compare equal, so this stops the case first.
        ASSERT_NE(ours.width, 0) << "libpng rejects the PNG";
        EXPECT_EQ(ours.width, c.width);
        EXPECT_EQ(ours.height, c.height);
        EXPECT_EQ(ours.pixels, theirs.pixels);
        // Only opaque pictures are held to the source. PNG stores colours not multiplied by alpha,
        // and converting there and back can round them.
        if (c.colour_type == PNG_RGB) {  // opaque: the very pixels
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(ours.pixels[size_t(y) * c.width + x], 0xFF000000u | c.pixel(x, y))
                        << x << ", " << y;
        }
    }
}

TEST(PngEncoderTest, APictureOfAnotherFormatIsRefusedWithTheReason) {
    // A8 holds a single alpha byte per pixel and no colour, so there are no 32-bit pixels to
    // encode.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    std::vector<unsigned char> png;
    std::string error;
    EXPECT_FALSE(encode_png(surface, png, error));
    EXPECT_EQ(error, "cannot encode the PNG: the picture is not in 32-bit RGB");
    cairo_surface_destroy(surface);
}

}  // namespace
