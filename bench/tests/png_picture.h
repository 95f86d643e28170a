// PNG pictures as the tests read them back: decoded by cairo into opaque
// 0x00RRGGBB pixels, with a colour type that compares within a tolerance.
#pragma once

#include <stdint.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
    bool near(const Rgb &other, int tolerance) const {
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
               std::abs(b - other.b) <= tolerance;
    }
};

inline Rgb rgb_of(uint32_t pixel) {
    return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

std::ostream &operator<<(std::ostream &out, const Rgb &c);

struct Picture {
    int width = 0, height = 0;  // 0 when the bytes were no PNG
    std::vector<uint32_t> pixels;
    Rgb at(int x, int y) const { return rgb_of(pixels[size_t(y) * width + x]); }
};

Picture decode_png(const std::vector<unsigned char> &png);

// The same PNG's pixels whole, as cairo decodes them: premultiplied
// 0xAARRGGBB, alpha 0xFF where the PNG has none.
Picture decode_png_with_alpha(const std::vector<unsigned char> &png);
Picture read_png_file(const std::string &path);
