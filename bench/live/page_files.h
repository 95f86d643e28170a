// The live page's static files, compiled into the program from
// bench/live/page/. The server serves these and nothing else.
#pragma once

#include <cstddef>
#include <string>

struct PageFile {
    const char *path;          // the exact request path
    const char *content_type;
    const unsigned char *data;
    size_t size;
};

// The file served at `path`, or null.
const PageFile *find_page_file(const std::string &path);
