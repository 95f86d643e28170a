/*
 * Turns a cairo image surface into a PNG held in memory. The entry function checks the surface,
 * chooses between RGB and RGBA and owns the buffers and libpng structs, while write_png makes the
 * libpng calls under a setjmp. Output bytes and the error text both travel through one Encoding,
 * which libpng hands back to the callbacks as a plain pointer. Rows are converted one at a time
 * into a single reused buffer.
 */
#include "bench/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <new>

namespace {

const int RGBA_BYTES = 4;
const int ZLIB_LEVEL = 1;
const uint32_t OPAQUE = 0xFF;

// Where libpng's failures and output go while one PNG is made.
struct Encoding {
    // Borrowed from the caller; append_bytes grows it.
    std::vector<unsigned char> *png;
    // A fixed array, so storing the text needs no allocation; a longer message is cut at 255
    // characters.
    char message[256];
};

// libpng requires this handler not to return. Once write_png has set its jump point, the longjmp
// lands there and makes it return false.
void on_png_error(png_structp writer, png_const_charp message) {
    auto *encoding = static_cast<Encoding *>(png_get_error_ptr(writer));
    std::snprintf(encoding->message, sizeof encoding->message, "%s", message);
    png_longjmp(writer, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void append_bytes(png_structp writer, png_bytep data, png_size_t length) {
    auto *encoding = static_cast<Encoding *>(png_get_io_ptr(writer));
    try {
        encoding->png->insert(encoding->png->end(), data, data + length);
    } catch (const std::bad_alloc &) {
        png_error(writer, "out of memory");
    }
}

// A vector needs no flush, but a null in its place would select libpng's default, which treats the
// io pointer as a FILE.
void flush_nothing(png_structp) {}

// One channel of a premultiplied pixel divided back by its alpha, rounded
// as cairo's own PNG writer rounds it.
unsigned char unpremultiplied(uint32_t channel, uint32_t alpha) {
    // Half of alpha is added to round to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
    // = 128. The caller must keep alpha above 0.
    return static_cast<unsigned char>((channel * 255 + alpha / 2) / alpha);
}

// A row of cairo's native-endian 0xAARRGGBB pixels as PNG bytes, R G B (A).
void convert_row(const uint32_t *pixels, int width, bool with_alpha, unsigned char *out) {
    for (int x = 0; x < width; ++x) {
        uint32_t pixel = pixels[x];
        // Cairo leaves the top byte of RGB24 undefined, so without alpha it is not read and the
        // pixel counts as opaque.
        uint32_t alpha = with_alpha ? pixel >> 24 : OPAQUE;
        uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
        if (alpha != OPAQUE) {
            if (alpha == 0) {
                r = g = b = 0;
            } else {
                r = unpremultiplied(r, alpha);
                g = unpremultiplied(g, alpha);
                b = unpremultiplied(b, alpha);
            }
        }
        *out++ = static_cast<unsigned char>(r);
        *out++ = static_cast<unsigned char>(g);
        *out++ = static_cast<unsigned char>(b);
        if (with_alpha) *out++ = static_cast<unsigned char>(alpha);
    }
}

bool every_pixel_opaque(const unsigned char *data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which may exceed width * 4. Widening y first keeps a large
        // offset from overflowing int.
        const auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            if (row[x] >> 24 != OPAQUE) return false;
    }
    return true;
}

// The whole PNG; false with the message in `encoding` on libpng's failure.
// No object with a destructor lives here: libpng's failures leave through
// longjmp.
bool write_png(png_structp writer, png_infop info, const unsigned char *data, int width,
               int height, int stride, bool with_alpha, unsigned char *row) {
    if (setjmp(png_jmpbuf(writer))) return false;
    png_set_write_fn(writer, png_get_error_ptr(writer), append_bytes, flush_nothing);
    png_set_compression_level(writer, ZLIB_LEVEL);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(writer, info, width, height, 8,
                 with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        convert_row(reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride),
                    width, with_alpha, row);
        png_write_row(writer, row);
    }
    png_write_end(writer, info);
    return true;
}

}  // namespace

bool encode_png(cairo_surface_t *surface, std::vector<unsigned char> &png, std::string &error) {
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        error = "cannot encode the PNG: the picture is not in 32-bit RGB";
        return false;
    }
    cairo_surface_flush(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (!data || width <= 0 || height <= 0) {
        error = "cannot encode the PNG: the picture is empty";
        return false;
    }
    bool with_alpha =
        format == CAIRO_FORMAT_ARGB32 && !every_pixel_opaque(data, width, height, stride);
    // Four bytes a pixel suffice for either colour type. The buffer lives here so that a longjmp
    // out of write_png skips no destructor.
    std::vector<unsigned char> row(static_cast<size_t>(width) * RGBA_BYTES);

    Encoding encoding{&png, ""};
    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, on_png_error, on_png_warning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        error = "cannot encode the PNG: out of memory";
        return false;
    }
    // Cleared only now, so the refusals above leave the caller's bytes as they were, while a
    // failure during writing leaves png empty.
    png.clear();
    bool written = write_png(writer, info, data, width, height, stride, with_alpha, row.data());
    png_destroy_write_struct(&writer, &info);
    if (!written) {
        png.clear();
        error = std::string("cannot encode the PNG: ") + encoding.message;
        return false;
    }
    return true;
}
