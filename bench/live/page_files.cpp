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

const PageFile PAGE_FILES[] = {
    PAGE_FILE("/", HTML, live_page_index),
    PAGE_FILE("/index.html", HTML, live_page_index),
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
