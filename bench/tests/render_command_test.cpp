// `panelbench render` from its options to the PNG it writes, as a user
// runs it.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "bench/bench_panel.h"
#include "bench/commands.h"
#include "bench/tests/bench_panel_fixture.h"
#include "bench/tests/png_picture.h"
#include "substitute_host/resource_script_bitmaps.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, which lets a test check that nothing at all was
// written by finding the folder empty.
class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = make_temporary_folder("panelbench-test-render");
        ASSERT_FALSE(folder.empty());
        out = folder + "/face.png";
    }
    void TearDown() override { remove_folder(folder); }

    // Calls the command inside the test's process and returns its exit code. The arguments are
    // taken by value because argv points into these strings: they must be writable and outlive the
    // call. argv holds the options alone, with no program name before them.
    int render(std::vector<std::string> arguments) {
        std::vector<char *> argv;
        for (std::string &argument : arguments) argv.push_back(argument.data());
        return render_command(static_cast<int>(argv.size()), argv.data());
    }

    std::string folder, out;
};

// The expected tip colour is read from the pointer's own bitmap, so it follows a change of the
// artwork. Each case checks two points: the tip shows where the channel puts it and is absent at
// the other point, which a picture with the pointer drawn twice would fail.
TEST_F(RenderCommandTest, DrawsTheStateItIsAskedFor) {
    ResourceScriptBitmaps bitmaps;
    Bitmap pointer;
    std::string error;
    ASSERT_TRUE(bitmaps.open(default_resource_script(), error)) << error;
    ASSERT_TRUE(bitmaps.load(65535, pointer, error)) << error;
    Rgb tip = rgb_of(pointer.at(TIP_X_IN_BITMAP, TIP_Y_IN_BITMAP));
    for (const PointerCase &c : POINTER_CASES) {
        SCOPED_TRACE(c.name);
        std::string channel = std::to_string(c.tip.channel);
        ASSERT_EQ(render({"--out", out, "--channel", channel}), 0);
        Picture picture = read_png_file(out);
        ASSERT_EQ(picture.width, FACE_PX);
        EXPECT_TRUE(picture.at(c.tip.x, c.tip.y).near(tip, 24)) << picture.at(c.tip.x, c.tip.y);
        EXPECT_FALSE(picture.at(c.other.x, c.other.y).near(tip, 24))
            << "the pointer also shows at " << c.other.x << "," << c.other.y;
    }
}

TEST_F(RenderCommandTest, ScaleEnlargesThePicture) {
    ASSERT_EQ(render({"--out", out, "--scale", "3"}), 0);
    Picture picture = read_png_file(out);
    EXPECT_EQ(picture.width, 3 * FACE_PX);
    EXPECT_EQ(picture.height, 3 * FACE_PX);
}

// The file's name is a name, not words of a scenario line: spaces, a '#'
// or quotes in it were once refused as a scenario's snapshot name. A name
// near the longest a folder takes was refused as too long: its temporary
// name, with ".partial-PID" added, was.
TEST_F(RenderCommandTest, AnyNameEndingInPngIsWritten) {
    // NAME_MAX - 4 letters and the four characters of ".png" make a name of exactly NAME_MAX: 251
    // + 4 = 255 where the limit is 255.
    const std::string longest = std::string(NAME_MAX - 4, 'n') + ".png";
    for (const std::string &name :
         {std::string("my face.png"), std::string("face #2.png"),
          std::string("the \"off\" face.png"), std::string("a\tb.png"), longest}) {
        SCOPED_TRACE(name);
        std::string given = folder + "/" + name;
        ASSERT_EQ(render({"--out", given}), 0);
        EXPECT_EQ(read_png_file(given).width, FACE_PX);
    }
}

TEST_F(RenderCommandTest, DisplayShowsTheTestPatternOnlyDuringTheTest) {
    // Reads the picture last written to out and counts the dark pixels in a box of 115 x 26 on the
    // display. A pixel counts when its red, green and blue add up to less than the limit; with 60
    // that is an average below 20 per channel.
    auto display_pixels_darker_than = [&](int limit) {
        Picture picture = read_png_file(out);
        int count = 0;
        for (int y = 70; y < 96; ++y)
            for (int x = 30; x < 145; ++x) {
                Rgb c = picture.at(x, y);
                count += c.r + c.g + c.b < limit;
            }
        return count;
    };
    ASSERT_EQ(render({"--out", out, "--power", "0"}), 0);
    EXPECT_EQ(display_pixels_darker_than(60), 0) << "off: blank";
    // 700 ms falls in the part of the test that shows the pattern and 1200 ms in the blank part
    // after it, so the same threshold must find many dark pixels here and none there.
    ASSERT_EQ(render({"--out", out, "--after", "700"}), 0);
    int pattern = display_pixels_darker_than(60);
    EXPECT_GT(pattern, 100) << "188.88 is drawn";
    ASSERT_EQ(render({"--out", out, "--after", "1200"}), 0);
    EXPECT_EQ(display_pixels_darker_than(60), 0) << "1000-1499 ms: blank";
}

// Exit code 2 is expected for each bad option, a wrong file extension and a stray word alike.
TEST_F(RenderCommandTest, UnusableOptionsWriteNothing) {
    struct Case {
        const char *out_name;  // the --out file, in the test's folder
        std::vector<std::string> options;
    };
    static const Case CASES[] = {
        {"scale.png", {"--scale", "17"}},
        {"power.png", {"--power", "3"}},
        {"channel.png", {"--channel", "5"}},
        {"com.png", {"--com", "18.00"}},
        {"face.jpg", {}},  // not a PNG
        {"frame.png", {"--frame", "1"}},
        {"extra.png", {"extra"}},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.out_name);
        std::string given = folder + "/" + c.out_name;
        std::vector<std::string> full = {"--out", given};
        full.insert(full.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(render(full), 2);
        EXPECT_FALSE(fs::exists(given));
        // Looking for the named file alone would miss a temporary file left under another name, so
        // the whole folder must be empty.
        EXPECT_TRUE(fs::is_empty(folder)) << "something was written in " << folder;
    }
}

}  // namespace
