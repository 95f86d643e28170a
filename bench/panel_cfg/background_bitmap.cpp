/*
 * Finds a picture by a name written in the Windows manner, then decodes it into a Bitmap of one
 * 32-bit value per pixel. The two steps are separate: find_beside gives a path or an empty string,
 * and read_background_bitmap takes such a path.
 */
#include "bench/panel_cfg/background_bitmap.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <system_error>

#include "bench/panel_cfg/panel_cfg.h"

namespace fs = std::filesystem;

std::string find_beside(const std::string &folder, const std::string &name) {
    fs::path found = folder.empty() ? fs::path(".") : fs::path(folder);
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        start = end + 1;
        // Leading, doubled and trailing separators give empty parts, which are skipped; an empty
        // name therefore returns the folder itself.
        if (part.empty() || part == ".") continue;
        std::error_code error;
        // An exact match wins over one that differs in case, and it saves listing the folder.
        if (fs::exists(found / part, error)) {
            found /= part;
            continue;
        }
        fs::path match;
        // Takes the first entry equal in lower case, in whatever order the folder lists them. An
        // unreadable folder ends the loop and counts as no match.
        for (fs::directory_iterator it(found, error), last; !error && it != last; it.increment(error))
            if (lower_case(it->path().filename().string()) == lower_case(part)) {
                match = it->path();
                break;
            }
        if (match.empty()) return "";
        found = match;
    }
    return found.string();
}

bool read_background_bitmap(const std::string &path, Bitmap &bitmap,
                            std::string &error) {
    GError *failure = nullptr;
    GdkPixbuf *pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &failure);
    if (!pixbuf) {
        error = failure ? failure->message : "unreadable";
        if (failure) g_error_free(failure);
        return false;
    }
    int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar *data = gdk_pixbuf_read_pixels(pixbuf);
    // The depth of the decoded picture, not of the file: 8 bits in 3 channels give 24, even for a
    // palette image.
    bitmap.bits_per_pixel = gdk_pixbuf_get_bits_per_sample(pixbuf) * channels;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are `stride` bytes apart, which may be more than width * channels because of
            // padding.
            const guchar *p = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
            // Packed as 0xRRGGBB: bytes 12 34 56 (hex) become 0x123456. A fourth channel, alpha,
            // is dropped.
            bitmap.pixels[static_cast<size_t>(y) * width + x] =
                uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    g_object_unref(pixbuf);
    return true;
}
