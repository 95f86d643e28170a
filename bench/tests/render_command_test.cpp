// `panelbench render` from its options to the PNG it writes, as a user
// runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "bench/bench_panel.h"
#include "bench/commands.h"
#include "bench/tests/png_picture.h"
#include "substitute_host/resource_script_bitmaps.h"

namespace fs = std::filesystem;

namespace {

const int FACE_PX = 175;

class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = make_temporary_folder("panelbench-test-render");
        ASSERT_FALSE(folder.empty());
        out = folder + "/face.png";
    }
    void TearDown() override { remove_folder(folder); }

    int render(std::vector<std::string> arguments) {
        std::vector<char *> argv;
        for (std::string &argument : arguments) argv.push_back(argument.data());
        return render_command(static_cast<int>(argv.size()), argv.data());
    }

    std::string folder, out;
};

TEST_F(RenderCommandTest, DrawsTheStateItIsAskedFor) {
    // The selector pointer's tip, 8 px from its pivot 42,134: up-left at
    // channel 4, to the right at channel 0.
    ResourceScriptBitmaps bitmaps;
    Bitmap pointer;
    std::string error;
    ASSERT_TRUE(bitmaps.open(default_resource_script(), error)) << error;
    ASSERT_TRUE(bitmaps.load(65535, pointer, error)) << error;
    Rgb tip = rgb_of(pointer.at(10, 2));
    struct Case {
        const char *channel;
        int tip_x, tip_y;
    };
    static const Case CASES[] = {{"4", 38, 127}, {"0", 49, 134}};
    for (const Case &c : CASES) {
        SCOPED_TRACE(std::string("channel ") + c.channel);
        ASSERT_EQ(render({"--out", out, "--channel", c.channel}), 0);
        Picture picture = read_png_file(out);
        ASSERT_EQ(picture.width, FACE_PX);
        EXPECT_TRUE(picture.at(c.tip_x, c.tip_y).near(tip, 24)) << picture.at(c.tip_x, c.tip_y);
    }
}

TEST_F(RenderCommandTest, ScaleEnlargesThePicture) {
    ASSERT_EQ(render({"--out", out, "--scale", "3"}), 0);
    Picture picture = read_png_file(out);
    EXPECT_EQ(picture.width, 3 * FACE_PX);
    EXPECT_EQ(picture.height, 3 * FACE_PX);
}

TEST_F(RenderCommandTest, DisplayShowsTheTestPatternOnlyDuringTheTest) {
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
    ASSERT_EQ(render({"--out", out, "--after", "700"}), 0);
    int pattern = display_pixels_darker_than(60);
    EXPECT_GT(pattern, 100) << "188.88 is drawn";
    ASSERT_EQ(render({"--out", out, "--after", "1200"}), 0);
    EXPECT_EQ(display_pixels_darker_than(60), 0) << "1000-1499 ms: blank";
}

TEST_F(RenderCommandTest, UnusableOptionsWriteNothing) {
    static const std::vector<std::string> CASES[] = {
        {"--scale", "17"}, {"--power", "3"}, {"--channel", "5"},
        {"--com", "18.00"}, {"--out", "face.jpg"}, {"--frame", "1"}, {"extra"},
    };
    for (const std::vector<std::string> &arguments : CASES) {
        SCOPED_TRACE(arguments[0]);
        std::vector<std::string> full = arguments;
        if (arguments[0] != "--out") full.insert(full.begin(), {"--out", out});
        EXPECT_EQ(render(full), 2);
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
