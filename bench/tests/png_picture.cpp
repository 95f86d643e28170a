/*
 * Turns PNG bytes or files into pixel arrays through cairo's stream reader. read_png_file passes a
 * file's bytes to decode_png, which takes the result of decode_png_with_alpha and clears the
 * alpha. A failure at any stage ends as a 0 x 0 picture, so callers check the width before reading
 * pixels.
 */
#include "bench/tests/png_picture.h"

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <iterator>

std::ostream &operator<<(std::ostream &out, const Rgb &c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

namespace {

struct PngReader {
    const std::vector<unsigned char> *bytes;
    size_t at;
};

cairo_status_t read_png(void *closure, unsigned char *data, unsigned int length) {
    auto *reader = static_cast<PngReader *>(closure);
    // Cairo wants exactly `length` bytes. A truncated PNG therefore fails here and leaves the
    // surface in an error state.
    if (reader->at + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Picture decode_png_with_alpha(const std::vector<unsigned char> &png) {
    PngReader reader{&png, 0};
    cairo_surface_t *surface = cairo_image_surface_create_from_png_stream(read_png, &reader);
    Picture picture;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // Cairo leaves the top byte of RGB24 pixels undefined, so it is forced to 0xFF.
        uint32_t opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
        const unsigned char *data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(
                    reinterpret_cast<const uint32_t *>(data + size_t(y) * stride)[x] | opaque);
    }
    cairo_surface_destroy(surface);
    return picture;
}

Picture decode_png(const std::vector<unsigned char> &png) {
    Picture picture = decode_png_with_alpha(png);
    // Colours stay premultiplied, so a half-transparent white reads as mid grey.
    for (uint32_t &pixel : picture.pixels) pixel &= 0xFFFFFF;
    return picture;
}

Picture read_png_file(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields no bytes and so a 0 x 0 picture.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    return decode_png(bytes);
}
