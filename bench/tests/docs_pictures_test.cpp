// The pictures in docs/ are what the bench draws now. scripts/demo
// --screenshots copies them there from the demo's results, with one
// `copy_if_changed` line each; this plays the demo and compares each copy
// with what it drew (the demo itself, with the panelbench built here),
// pixel by pixel and byte for byte (the same picture is
// always encoded the same, so the demo leaves an unchanged copy alone), so
// a change to the renderer or the chart that leaves a stale picture behind
// fails here with the command that draws it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "bench/bench_panel.h"
#include "bench/tests/png_picture.h"

namespace fs = std::filesystem;

namespace {

const char REDRAW[] = "scripts/demo --screenshots";

struct Copy {
    std::string result;  // a picture in the demo's results
    std::string docs;    // its copy under docs/
};

std::string read_file(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The `copy_if_changed RESULT docs/NAME` lines of scripts/demo.
std::vector<Copy> copies_the_demo_makes() {
    std::ifstream script(std::string(SOURCE_DIR) + "/scripts/demo");
    std::stringstream text;
    text << script.rdbuf();
    std::string lines = text.str();
    static const std::regex COPY(R"re(\n +copy_if_changed ([^ \n]+) (docs/[^ \n]+))re");
    std::vector<Copy> copies;
    for (std::sregex_iterator it(lines.begin(), lines.end(), COPY), end; it != end; ++it)
        copies.push_back({(*it)[1], (*it)[2]});
    return copies;
}

TEST(DocsPicturesTest, EachPictureInDocsIsWhatTheDemoDrawsNow) {
    std::vector<Copy> copies = copies_the_demo_makes();
    ASSERT_FALSE(copies.empty()) << "scripts/demo copies no picture into docs/";
    for (const auto &entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/docs")) {
        if (entry.path().extension() != ".png") continue;
        std::string name = "docs/" + entry.path().filename().string();
        bool drawn = std::any_of(copies.begin(), copies.end(),
                                 [&](const Copy &copy) { return copy.docs == name; });
        EXPECT_TRUE(drawn) << name << " is no picture that " << REDRAW << " copies there";
    }

    std::string folder = make_temporary_folder("panelbench-test-docs");
    ASSERT_FALSE(folder.empty());
    std::string demo = std::string("PANELBENCH='") + PANELBENCH_PATH + "' bash '" + SOURCE_DIR +
                       "/scripts/demo' '" + folder + "' >/dev/null";
    ASSERT_EQ(std::system(demo.c_str()), 0) << demo;
    for (const Copy &copy : copies) {
        SCOPED_TRACE(copy.docs);
        Picture committed = read_png_file(std::string(SOURCE_DIR) + "/" + copy.docs);
        Picture drawn = read_png_file(folder + "/" + copy.result);
        ASSERT_GT(drawn.width, 0) << "the demo drew no " << copy.result;
        ASSERT_GT(committed.width, 0) << copy.docs << " is no PNG; " << REDRAW << " draws it again";
        ASSERT_TRUE(committed.width == drawn.width && committed.height == drawn.height)
            << copy.docs << " is " << committed.width << " x " << committed.height
            << " pixels, the bench now draws " << drawn.width << " x " << drawn.height << "; "
            << REDRAW << " draws it again";
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < drawn.pixels.size(); ++i)
            if (drawn.pixels[i] != committed.pixels[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << copy.docs << " is not what the bench draws now: " << differing
                                 << " of " << drawn.pixels.size() << " pixels differ, the first at "
                                 << first % drawn.width << "," << first / drawn.width << "; "
                                 << REDRAW << " draws it again";
        EXPECT_TRUE(read_file(std::string(SOURCE_DIR) + "/" + copy.docs) ==
                    read_file(folder + "/" + copy.result))
            << copy.docs << " has the pixels but other bytes, so " << REDRAW
            << " would rewrite it; it draws it again";
    }
    remove_folder(folder);
}

}  // namespace
