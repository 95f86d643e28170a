/*
 * Turns the bytes of an uncompressed Windows bitmap into rows of 0x00RRGGBB pixels, top row first.
 * The file entry point checks the two-letter mark, skips the 14-byte file header and hands the
 * rest to the resource parser, so both kinds of input share one decoder. The parser checks header,
 * compression, depth, dimensions and data length before it touches the output, so a failure
 * returns false with a message and leaves the caller's bitmap as it was.
 */
#include "substitute_host/bitmap.h"

namespace {

const size_t FILE_HEADER_BYTES = 14;
const size_t INFO_HEADER_BYTES = 40;
const uint32_t BI_RGB = 0;

uint32_t read_u32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t read_u16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

// 5-5-5 to 8-8-8, each channel's top bits repeated into its low bits.
uint32_t rgb_from_555(uint16_t word) {
    uint32_t r = (word >> 10) & 0x1F, g = (word >> 5) & 0x1F, b = word & 0x1F;
    // Repeating the top bits makes full intensity reach 255: 31 gives 248 | 7 = 255, and 16 gives
    // 128 | 4 = 132.
    r = r << 3 | r >> 2;
    g = g << 3 | g >> 2;
    b = b << 3 | b >> 2;
    return r << 16 | g << 8 | b;
}

}  // namespace

bool parse_bitmap_resource(const uint8_t *data, size_t size, Bitmap &bitmap,
                           std::string &error) {
    if (size < INFO_HEADER_BYTES || read_u32(data) < INFO_HEADER_BYTES) {
        error = "bitmap header is missing or short";
        return false;
    }
    int32_t width = static_cast<int32_t>(read_u32(data + 4));
    int32_t height = static_cast<int32_t>(read_u32(data + 8));
    uint16_t bits = read_u16(data + 14);
    uint32_t compression = read_u32(data + 16);
    uint32_t palette_entries = read_u32(data + 32);
    if (compression != BI_RGB) {
        error = "bitmap is compressed (compression " + std::to_string(compression) + ")";
        return false;
    }
    if (bits != 16 && bits != 24) {
        error = "bitmap has " + std::to_string(bits) + " bits per pixel, not 16 or 24";
        return false;
    }
    bool bottom_up = height > 0;
    // A negative height marks rows stored top first. It is widened before the sign change because
    // the lowest 32-bit value has no positive 32-bit counterpart.
    int64_t rows = bottom_up ? height : -static_cast<int64_t>(height);
    if (width <= 0 || rows <= 0 || width > 4096 || rows > 4096) {
        error = "bitmap size " + std::to_string(width) + " x " + std::to_string(rows) + " is not usable";
        return false;
    }
    // Rows are padded to a multiple of four bytes: 29 pixels at 16 bits take 58 bytes, so the
    // stride is 60.
    size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) & ~size_t(3);
    size_t offset = read_u32(data) + size_t(palette_entries) * 4;
    // The offset is tested first, since size - offset is unsigned and would wrap if the offset
    // were larger.
    if (offset > size || (size - offset) / stride < static_cast<size_t>(rows)) {
        error = "bitmap pixel rows are cut short";
        return false;
    }
    bitmap.width = width;
    bitmap.height = static_cast<int>(rows);
    bitmap.bits_per_pixel = bits;
    bitmap.pixels.assign(static_cast<size_t>(width) * rows, 0);
    for (int y = 0; y < bitmap.height; ++y) {
        int file_row = bottom_up ? bitmap.height - 1 - y : y;
        const uint8_t *row = data + offset + stride * file_row;
        for (int x = 0; x < width; ++x) {
            // A 24-bit pixel is stored blue, green, red.
            uint32_t rgb = bits == 24
                               ? uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x]
                               : rgb_from_555(read_u16(row + 2 * x));
            bitmap.pixels[static_cast<size_t>(y) * width + x] = rgb;
        }
    }
    return true;
}

bool parse_bitmap_file(const std::vector<uint8_t> &bytes, Bitmap &bitmap,
                       std::string &error) {
    if (bytes.size() < FILE_HEADER_BYTES || bytes[0] != 'B' || bytes[1] != 'M') {
        error = "not a .bmp file";
        return false;
    }
    return parse_bitmap_resource(bytes.data() + FILE_HEADER_BYTES,
                                 bytes.size() - FILE_HEADER_BYTES, bitmap, error);
}
