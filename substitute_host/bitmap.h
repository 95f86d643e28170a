// Windows device-independent bitmaps, as a module's bitmap resources hold
// them: uncompressed, 16 bits (5-5-5) or 24 bits per pixel.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct Bitmap {
    int id = 0;
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Parses a bitmap resource: a BITMAPINFOHEADER followed by the pixel rows.
bool parse_bitmap_resource(const uint8_t *data, size_t size, Bitmap &bitmap,
                           std::string &error);

// Parses a .bmp file: a BITMAPFILEHEADER, then as a resource.
bool parse_bitmap_file(const std::vector<uint8_t> &bytes, Bitmap &bitmap,
                       std::string &error);

// Where a host finds a module's bitmaps by resource id.
class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual bool load(int id, Bitmap &bitmap, std::string &error) = 0;
};
