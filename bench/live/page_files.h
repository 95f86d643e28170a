// The live page's static files, compiled into the program from
// bench/live/page/. The server serves these and nothing else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct PageFile {
    const char *path;          // the exact request path
    const char *content_type;
    const unsigned char *data;
    size_t size;
    bool sized_face = false;   // the page itself, served with the face's size (below)
};

// The file served at `path`, or null.
const PageFile *find_page_file(const std::string &path);

// The page with the size its face image will have written into the
// image's width and height, so that the browser lays the page out once,
// before the first state comes. The page's own numbers stand where the
// image has none.
std::string page_with_face_size(std::string_view page, int width, int height);
