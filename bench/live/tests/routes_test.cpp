// The live server's routes: exact paths, the method each takes, and the
// embedded page files.
#include "bench/live/request_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

namespace {

// One request and the answer find_route must give for it. A row is checked in two stages: status
// and allow in all cases, then either the reason of a refusal or, for a 200, which of the match's
// two pointers is set.
struct RouteCase {
    const char *method;
    const char *path;
    int status;
    // True when the match must carry an embedded file, false when file must be null and route must
    // be set instead. /face.png is a 200 with false here: it is answered by a route, not from the
    // embedded page files.
    bool page_file;
    // Compared on 200 and 404 rows too, so those hold an empty string rather than null.
    const char *allow;   // for 405
    const char *name;
};

// A path listed with both a right and a wrong method pins down 405 against 404: POST
// /recording/stop matches, GET on it gives 405 with allow "POST", while /state/ is 404 because its
// path is unknown whatever the method.
const RouteCase ROUTE_CASES[] = {
    {"GET", "/", 200, true, "", "the page"},
    {"HEAD", "/", 200, true, "", "the page's head"},
    {"GET", "/panel.js", 200, true, "", "the script"},
    {"GET", "/panel.css", 200, true, "", "the style sheet"},
    {"GET", "/face.png", 200, false, "", "the face"},
    {"GET", "/state", 200, false, "", "the state"},
    {"GET", "/events", 200, false, "", "the event stream"},
    {"POST", "/mouse", 200, false, "", "a mouse event"},
    {"POST", "/variable", 200, false, "", "a variable"},
    {"POST", "/reload", 200, false, "", "reload"},
    {"POST", "/recording/start", 200, false, "", "record"},
    {"POST", "/recording/mark", 200, false, "", "mark"},
    {"POST", "/recording/stop", 200, false, "", "stop recording"},
    {"GET", "/recording/stop", 405, false, "POST", "stop is a post"},
    {"POST", "/ramp", 200, false, "", "the airspeed ramp"},
    {"GET", "/ramp", 405, false, "POST", "getting the ramp"},
    {"GET", "/index.html", 200, true, "", "the page under its file name"},
    {"GET", "/favicon.svg", 200, true, "", "the icon"},
    {"GET", "/link.js", 200, true, "", "the link script"},
    {"GET", "/favicon.ico", 404, false, "", "an icon the page does not name"},
    {"GET", "/page/panel.js", 404, false, "", "a source folder"},
    {"GET", "/../CMakeLists.txt", 404, false, "", "a path out"},
    {"GET", "/state/", 404, false, "", "a trailing slash"},
    {"GET", "/STATE", 404, false, "", "another case"},
    {"POST", "/nothing", 404, false, "", "an unknown post"},
    {"POST", "/", 405, false, "GET", "posting the page"},
    {"GET", "/mouse", 405, false, "POST", "getting a post route"},
    {"PUT", "/state", 405, false, "GET", "putting the state"},
    {"DELETE", "/reload", 405, false, "POST", "deleting reload"},
};

TEST(FindRoute, MatchesExactPathsAndMethods) {
    for (const RouteCase &c : ROUTE_CASES) {
        SCOPED_TRACE(c.name);
        RouteMatch match = find_route(c.method, c.path);
        EXPECT_EQ(match.status, c.status);
        EXPECT_EQ(match.allow, c.allow);
        // A refusal has to say why, and the file and route checks below apply to matches alone.
        if (c.status != 200) {
            EXPECT_FALSE(match.reason.empty());
            continue;
        }
        EXPECT_EQ(match.file != nullptr, c.page_file);
        if (!c.page_file) {
            // Stops the test here, since the next line reads through the pointer; the remaining
            // rows are then not tried.
            ASSERT_NE(match.route, nullptr);
            EXPECT_STREQ(match.route->path, c.path);
        }
    }
}

struct PageFileCase {
    const char *path;
    const char *content_type;
    const char *starts_with;
};

const PageFileCase PAGE_FILE_CASES[] = {
    {"/", "text/html; charset=utf-8", "<!doctype html>"},
    {"/index.html", "text/html; charset=utf-8", "<!doctype html>"},
    {"/favicon.svg", "image/svg+xml", "<svg"},
    {"/link.js", "text/javascript; charset=utf-8", "// The page's link to the server"},
    {"/panel.css", "text/css; charset=utf-8", ":root"},
    {"/panel.js", "text/javascript; charset=utf-8", "// The live panel page"},
};

TEST(PageFiles, HoldTheFilesWithTheirTypes) {
    for (const PageFileCase &c : PAGE_FILE_CASES) {
        SCOPED_TRACE(c.path);
        const PageFile *file = find_page_file(c.path);
        ASSERT_NE(file, nullptr);
        EXPECT_STREQ(file->content_type, c.content_type);
        // Guards the read below, which takes as many bytes as the prefix has: "<svg" needs a file
        // of at least 4.
        ASSERT_GE(file->size, std::strlen(c.starts_with));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(file->data), std::strlen(c.starts_with)),
                  c.starts_with);
    }
}

// Where the page's files name a path on this server: the file, a pattern
// whose first group is the path, the method the browser uses for it, and
// how many such names the file has at least.
struct ReferenceCase {
    const char *file;
    const char *pattern;
    const char *method;
    // Keeps a pattern that no longer matches anything from passing unnoticed. With 0, as for the
    // style sheet, finding none is fine, but a path that is found must still resolve.
    size_t at_least;
    const char *name;
};

const ReferenceCase REFERENCE_CASES[] = {
    {"/", R"re(\b(?:href|src)\s*=\s*["']?([^"'\s>]*))re", "GET", 4, "links and sources in the page"},
    {"/panel.css", R"re(\burl\(\s*["']?([^"')]*))re", "GET", 0, "pictures in the style sheet"},
    {"/panel.js", R"re(\bpost\(\s*["'`]([^"'`]*))re", "POST", 3, "the script's posts"},
    {"/link.js", R"re(\bfetch\(\s*["'`]([^"'`]*))re", "GET", 2, "the link's requests"},
    {"/panel.js", R"re(\.src\s*=\s*["'`]([^"'`]*))re", "GET", 1, "pictures the script shows"},
};

TEST(PageFiles, PageNamesOnlyFilesTheServerHas) {
    for (const ReferenceCase &c : REFERENCE_CASES) {
        SCOPED_TRACE(c.name);
        const PageFile *file = find_page_file(c.file);
        ASSERT_NE(file, nullptr) << c.file;
        // Built from pointer and size, so the data needs no terminating null. The iterators below
        // refer to this string and to the pattern, so both must outlive the loop.
        std::string text(reinterpret_cast<const char *>(file->data), file->size);
        std::regex pattern(c.pattern);
        size_t found = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
             ++it, ++found) {
            std::string reference = (*it)[1].str();
            // Cutting at $ also drops a template literal's inserted part: "/face.png?v=${n}" gives
            // "/face.png", and "/a${n}" gives "/a". With none of the three characters,
            // find_first_of returns npos and substr keeps the whole text. No leading slash is
            // added.
            std::string path = reference.substr(0, reference.find_first_of("?#$"));  // the query aside
            RouteMatch match = find_route(c.method, path);
            // EXPECT rather than ASSERT, so one run reports all the bad names in a file.
            EXPECT_EQ(match.status, 200) << c.file << " names " << reference << " (" << c.method
                                         << " " << path << "): " << match.reason;
        }
        EXPECT_GE(found, c.at_least) << "the paths " << c.file << " names";
    }
}

}  // namespace
