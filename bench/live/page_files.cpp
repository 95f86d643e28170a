// The page's files, put into the program's read-only data by the
// assembler's .incbin from LIVE_PAGE_DIR (bench/live/page/, which the
// build names); a file served at two paths is there once.
#include "bench/live/page_files.h"

// The bytes of `file` from `name` up to `name`_end: symbols of the whole
// program, exported by no shared object.
#define PAGE_BYTES(name, file)                                                                     \
    asm(".pushsection .rodata\n.globl " #name ", " #name "_end\n.hidden " #name ", " #name "_end\n" \
        #name ":\n.incbin \"" LIVE_PAGE_DIR "/" file "\"\n" #name "_end:\n.popsection");           \
    extern "C" const unsigned char name[], name##_end[]

PAGE_BYTES(live_page_index, "index.html");
PAGE_BYTES(live_page_favicon, "favicon.svg");
PAGE_BYTES(live_page_link, "link.js");
PAGE_BYTES(live_page_css, "panel.css");
PAGE_BYTES(live_page_panel, "panel.js");
PAGE_BYTES(live_page_recording, "recording.js");

namespace {

constexpr const char *HTML = "text/html; charset=utf-8";
constexpr const char *SCRIPT = "text/javascript; charset=utf-8";

#define PAGE_FILE(path, type, name) {path, type, name, static_cast<size_t>(name##_end - name)}
#define PAGE_DOCUMENT(path, name) {path, HTML, name, static_cast<size_t>(name##_end - name), true}

const PageFile PAGE_FILES[] = {
    PAGE_DOCUMENT("/", live_page_index),
    PAGE_DOCUMENT("/index.html", live_page_index),
    PAGE_FILE("/favicon.svg", "image/svg+xml", live_page_favicon),
    PAGE_FILE("/link.js", SCRIPT, live_page_link),
    PAGE_FILE("/panel.css", "text/css; charset=utf-8", live_page_css),
    PAGE_FILE("/panel.js", SCRIPT, live_page_panel),
    PAGE_FILE("/recording.js", SCRIPT, live_page_recording),
};

}  // namespace

const PageFile *find_page_file(const std::string &path) {
    for (const PageFile &file : PAGE_FILES)
        if (path == file.path) return &file;
    return nullptr;
}

std::string page_with_face_size(std::string_view page, int width, int height) {
    std::string sized(page);
    size_t image = sized.find("<img id=\"face\"");
    size_t end = image == std::string::npos ? image : sized.find('>', image);
    for (const auto &[name, value] : {std::pair{" width=\"", width}, std::pair{" height=\"", height}}) {
        size_t at = end == std::string::npos ? end : sized.find(name, image);
        if (at == std::string::npos || at > end) continue;
        size_t from = at + std::char_traits<char>::length(name), to = sized.find('"', from);
        std::string number = std::to_string(value);
        sized.replace(from, to - from, number);
        end = end + number.size() - (to - from);
    }
    return sized;
}
