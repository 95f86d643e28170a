// `panelbench render --panel`, run as a designer runs it: the release
// package's own example panel.cfg and the hand-written fixture drawn as the
// simulator lays them out, and each kind of bad input refused with its file,
// line and exit 2, writing nothing; `serve --panel` refuses it alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "bench/bench_panel.h"
#include "bench/tests/panelbench_process.h"
#include "bench/tests/png_picture.h"

namespace fs = std::filesystem;

namespace {

const std::string PACKAGE_PANEL = std::string(SOURCE_DIR) + "/release/panel.cfg";
const std::string FIXTURE = std::string(SOURCE_DIR) + "/bench/panels/sample_panel.cfg";
const int FACE_PX = 175;
// For colours that come out of a bitmap or a scaled face. Plain fills are compared with a
// tolerance of 0 instead.
const int COLOUR_TOLERANCE = 6;

// Each test has its own folder, which is also the working folder of the panelbench processes it
// starts. Relative names such as p.cfg and p.png therefore land in it, and messages show them
// without a path.
class RenderPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = make_temporary_folder("panelbench-test-panel");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { remove_folder(folder); }
    void write(const std::string &name, const std::string &bytes) {
        // Binary mode keeps the line ends and zero bytes of the test texts as given. The stream is
        // a temporary, so the file is closed at the end of this statement, before a child process
        // reads it.
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    std::string folder;
};

// The share of the box's pixels in `window` that differ by more than a
// blend of neighbours from the face drawn at the same size.
double share_unlike_face(const Picture &window, const Picture &face, int x0, int y0) {
    // The face's top left corner is laid at x0, y0 of the window. Picture::at does not check its
    // range, so the window must be large enough to hold the whole face there.
    size_t unlike = 0;
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x)
            if (!window.at(x0 + x, y0 + y).near(face.at(x, y), 48)) ++unlike;
    // If the face could not be decoded its size is 0 and this is 0.0 / 0, which is NaN; the
    // caller's EXPECT_LT then fails, as a NaN is not less than anything.
    return double(unlike) / (double(face.width) * face.height);
}

// The same channel and frequency are given to both runs, so the panel and the single face show the
// same state and can be compared with a tolerance of 0.
TEST_F(RenderPanelTest, ThePackagesExamplePanelShowsTheRadioAtItsPlaceAndOwnSize) {
    ProcessResult result = run_panelbench(
        {"render", "--panel", PACKAGE_PANEL, "--channel", "0", "--com", "121.50", "--out", "p.png"},
        folder);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Window00, 735 x 595:\n"
                          "  gauge00 TaveloGau!Com_AR3201 at 560, 420, 175 x 175\n"
                          "  gauge01 TaveloGau!Becs at 0, 0, 1 x 1\n"
                          "Wrote p.png\n");
    ProcessResult face =
        run_panelbench({"render", "--channel", "0", "--com", "121.50", "--out", "face.png"}, folder);
    ASSERT_EQ(face.exit_code, 0) << face.err;
    Picture window = read_png_file(folder + "/p.png");
    Picture alone = read_png_file(folder + "/face.png");
    ASSERT_EQ(window.width, 735);
    ASSERT_EQ(alone.width, FACE_PX);
    size_t differing = 0;
    // The radio ends exactly at the window's edges: 560 + 175 = 735 and 420 + 175 = 595.
    for (int y = 0; y < FACE_PX; ++y)
        for (int x = 0; x < FACE_PX; ++x)
            if (!window.at(560 + x, 420 + y).near(alone.at(x, y), 0)) ++differing;
    EXPECT_EQ(differing, 0u) << "at its own size the radio is the face pixel for pixel";
    EXPECT_TRUE(window.at(300, 300).near(rgb_of(0x505458), 0)) << "the plain panel colour";
}

// Most colours checked here belong to the fixture panel and its bitmap, so a change to those files
// must be carried over to these points.
TEST_F(RenderPanelTest, TheFixturesWindowsShowTheRadioScaledAndOtherGaugesAsBoxes) {
    // Drawn at scale 2 the face is 350 pixels wide, the size the fixture gives the radio. At 280,
    // 120 it ends at 630, 470, inside the 640 x 480 window.
    ProcessResult twice = run_panelbench(
        {"render", "--scale", "2", "--channel", "0", "--com", "121.50", "--out", "face2.png"}, folder);
    ASSERT_EQ(twice.exit_code, 0) << twice.err;
    ProcessResult main = run_panelbench(
        {"render", "--panel", FIXTURE, "--channel", "0", "--com", "121.50", "--out", "main.png"},
        folder);
    ASSERT_EQ(main.exit_code, 0) << main.err;
    EXPECT_NE(main.out.find("gauge102 SomeOtherPanel!Past_The_Gap not placed: from gauge100 on"),
              std::string::npos)
        << main.out;
    Picture window = read_png_file(folder + "/main.png");
    ASSERT_EQ(window.width, 640);
    ASSERT_EQ(window.height, 480) << "size_mm gives the width, the bitmap's aspect the height";
    // Scaling in a panel need not give the same pixels as render --scale, so up to 2 % of them may
    // differ clearly.
    EXPECT_LT(share_unlike_face(window, read_png_file(folder + "/face2.png"), 280, 120), 0.02)
        << "the radio at 280, 120, twice its size";
    EXPECT_TRUE(window.at(40, 40).near(rgb_of(0x9A9A9A), 0)) << "another module's clock, a box";
    EXPECT_TRUE(window.at(40, 300).near(rgb_of(0x2030C0), COLOUR_TOLERANCE))
        << "the bitmap, found in another case beside the panel.cfg";
    EXPECT_TRUE(window.at(636, 300).near(rgb_of(0x20A030), COLOUR_TOLERANCE));
    EXPECT_TRUE(window.at(575, 80).near(rgb_of(0x20A030), COLOUR_TOLERANCE))
        << "the gauge past the gap is not drawn";

    // No channel or frequency is given, since this part looks at the background and the radio's
    // extent, not at what the radio shows.
    ProcessResult half =
        run_panelbench({"render", "--panel", FIXTURE, "--window", "Window01", "--out", "half.png"}, folder);
    ASSERT_EQ(half.exit_code, 0) << half.err;
    Picture small = read_png_file(folder + "/half.png");
    ASSERT_EQ(small.width, 400);
    EXPECT_TRUE(small.at(5, 5).near(rgb_of(0x1E2832), 0)) << "background_color";
    EXPECT_FALSE(small.at(50, 50).near(rgb_of(0x1E2832), COLOUR_TOLERANCE)) << "the radio at 0.5x";
    // Half of 175 is 87.5, hence a box of 88 pixels; x = 100 lies to the right of it.
    EXPECT_TRUE(small.at(100, 50).near(rgb_of(0x1E2832), 0)) << "nothing past the 88 px box";
}

// These three are markers, not panel texts: the loop compares a case's panel with them by content
// and passes another path instead of writing p.cfg.
const char NO_FILE[] = "no file";
const char ENDLESS_FILE[] = "endless file";  // /dev/zero, read once to the end of memory
const char UTF16_FIXTURE[] = "UTF-16 fixture";
const std::string UTF16_FIXTURE_PATH = std::string(SOURCE_DIR) + "/bench/panels/utf16_without_bom.cfg";

// A subcommand with the options it needs besides the ones under test.
struct Command {
    std::string name;
    std::vector<std::string> options;
};

// In the child: a command that does not end by itself within 5 s is ended.
bool end_within_seconds() {
    // A pending alarm outlives the exec that starts panelbench, and its signal ends the process by
    // default. A command that hangs then gives exit code -1 instead of stopping the suite.
    alarm(5);
    return true;
}

// The text as UTF-16 with its byte order mark, as Notepad can save it.
std::string utf16_text(const std::string &ascii) {
    // FF FE marks little-endian text, so each ASCII character is followed by a zero byte: "[W"
    // becomes 5B 00 57 00. The brace list below appends both bytes; a C string would stop at the
    // zero.
    std::string text = "\xFF\xFE";
    for (char c : ascii) text += {c, '\0'};
    return text;
}

// One panel input with the message it must give. The warning cases further down use it too, though
// there the panel is drawn.
struct Refusal {
    std::string panel;  // the panel.cfg's text, written as p.cfg; empty: the fixture
    std::vector<std::string> more;
    const char *message;
    const char *name;
};

TEST_F(RenderPanelTest, BadInputIsNamedWithItsFileAndLineAndNothingIsWritten) {
    // A message that begins with FIXTURE or UTF16_FIXTURE has that word replaced by the real path
    // further down. The doubled backslashes are expected as visible text: the bytes of a window
    // title that are not ASCII are printed as escapes.
    const Refusal CASES[] = {
        {"[Window00]\r\n\r\ngauge00=TaveloGau!Com_AR3201, 560\r\n", {},
         "p.cfg:3: gauge00: expected the gauge's x and y after TaveloGau!Com_AR3201, found 1 number",
         "too few numbers"},
        {"[Window00]\ngauge00=TaveloGau!Com_AR3201, 560, 4x0\n", {},
         "p.cfg:2: gauge00: expected a whole number for the gauge's y, found '4x0'",
         "a field that is not a number"},
        {"[Window00]\ngauge00=TaveloGau!Com_AR3201, 2000000, 4\n", {},
         "p.cfg:2: gauge00: expected the gauge's x from -1000000 to 1000000, found '2000000'",
         "a number out of range, once called no whole number"},
        {"[Window00]\ngauge00=TaveloGau!Com_AR3201, 1, 2, -3, 5\n", {},
         "p.cfg:2: gauge00: expected a width of 0 or more, found '-3'",
         "a width below 0 (once a width of 0, which places the gauge with no area)"},
        {"[Window00]\ngauge00=Com_AR3201, 1, 2\n", {},
         "p.cfg:2: gauge00: expected MODULE!GAUGE before the first comma, found 'Com_AR3201'",
         "no module"},
        {"[Window00]\nsize_mm=wide\ngauge00=TaveloGau!Com_AR3201, 1, 2\n", {},
         "p.cfg:2: expected size_mm=WIDTH,HEIGHT or WIDTH, each from 1 to 4096, found 'wide'",
         "a size that is not one"},
        {"[Window00]\nbackground_color=0,0,300\ngauge00=TaveloGau!Com_AR3201, 1, 2\n", {},
         "p.cfg:2: expected background_color=R,G,B, each from 0 to 255, found '0,0,300'",
         "a colour out of range"},
        {"", {"--window", "Window09"},
         "FIXTURE: there is no window Window09; the windows are Window00 (Tableau principal), "
         "WINDOW01 (Copilote \\xE2\\x80\\x93 radio), Window02 (Vide), Window03 (Radio Stack), "
         "VCockpit01",
         "a window that is not there"},
        {"[Window00]\ngauge00=Other!Clock, 1, 2\n[Window01]\n", {},
         "p.cfg: no window places a TaveloGau gauge (windows: Window00, Window01)",
         "no window with a TaveloGau gauge"},
        {"// points elsewhere\n[fltsim]\nalias=Cessna172\\panel\n", {},
         "p.cfg:3: this panel.cfg only points at the panel in the folder Cessna172\\panel "
         "(alias=), which is not followed; give that folder's panel.cfg instead",
         "a panel.cfg that only points at another"},
        {NO_FILE, {}, "none.cfg: cannot read the panel.cfg: No such file or directory",
         "no panel.cfg there"},
        {ENDLESS_FILE, {}, "/dev/zero: is larger than 16 MB, not a panel.cfg",
         "a file with no end"},
        {utf16_text("[Window00]\r\ngauge00=TaveloGau!Com_AR3201, 1, 2\r\n"), {},
         "p.cfg: is UTF-16 text; save it as UTF-8", "UTF-16 text"},
        {UTF16_FIXTURE, {}, "UTF16_FIXTURE: is UTF-16 text; save it as UTF-8",
         "UTF-16 text without a byte order mark, once read as no window at all"},
        {utf16_text("[Window00]\r\n").substr(2), {}, "p.cfg: is UTF-16 text; save it as UTF-8",
         "a short UTF-16 text without a byte order mark"},
    };
    // serve refuses before it serves; were it to serve, the alarm ends it.
    const Command COMMANDS[] = {{"render", {"--out", "out/p.png"}},
                                {"serve", {"--port", "0", "--profile", "out"}}};
    for (const Command &command : COMMANDS)
        for (const Refusal &c : CASES) {
            SCOPED_TRACE(command.name + ": " + c.name);
            // The path is passed just as the message must show it, so p.cfg and none.cfg stay
            // relative to the test's folder.
            std::string panel = c.panel.empty()          ? FIXTURE
                                : c.panel == NO_FILE      ? "none.cfg"
                                : c.panel == ENDLESS_FILE ? "/dev/zero"
                                : c.panel == UTF16_FIXTURE ? UTF16_FIXTURE_PATH
                                                          : "p.cfg";
            if (panel == "p.cfg") write("p.cfg", c.panel);
            std::vector<std::string> arguments = {command.name, "--panel", panel};
            arguments.insert(arguments.end(), command.options.begin(), command.options.end());
            // The case's own options, such as a window that does not exist, come after the
            // command's.
            arguments.insert(arguments.end(), c.more.begin(), c.more.end());
            ProcessResult result = run_panelbench(arguments, folder, end_within_seconds);
            std::string message = c.message;
            // 7 and 13 are the lengths of the words FIXTURE and UTF16_FIXTURE at the start of the
            // message; a message using them must begin with exactly that word.
            if (c.panel.empty()) message.replace(0, 7, FIXTURE);
            if (c.panel == UTF16_FIXTURE) message.replace(0, 13, UTF16_FIXTURE_PATH);
            EXPECT_EQ(result.exit_code, 2);
            // The whole of stderr is compared, so a second message or a stray warning fails the
            // case as well.
            EXPECT_EQ(result.err, "panelbench " + command.name + ": " + message + "\n");
            EXPECT_EQ(result.out, "");
            // render would write its picture in out, and serve has it as its profile folder. The
            // test's folder itself cannot be checked for being empty, because p.cfg is in it.
            EXPECT_FALSE(fs::exists(folder + "/out")) << "nothing written, no folder made";
        }
}

// The window's name is not looked up at all here: without a panel file the option itself is
// refused.
TEST_F(RenderPanelTest, AWindowWithoutAPanelIsRefusedByRenderAndServeAlike) {
    const Command COMMANDS[] = {{"render", {"--out", "p.png"}}, {"serve", {"--port", "0"}}};
    for (const Command &c : COMMANDS) {
        SCOPED_TRACE(c.name);
        const std::string &command = c.name;
        std::vector<std::string> arguments = {command, "--window", "Window01"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ProcessResult result = run_panelbench(arguments, folder, end_within_seconds);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.err, "panelbench " + command +
                                  ": --window chooses a window of the --panel file, and there is "
                                  "none (see panelbench " + command + " --help)\n");
    }
}

// Unlike the inputs above, a bitmap that cannot be used leaves the exit code at 0: the warning
// names the line that asks for it, and size_mm still gives the window its width.
TEST_F(RenderPanelTest, AMissingOrUnreadableBitmapIsAWarningAndTheWindowIsDrawnWithoutIt) {
    write("not_a_picture.bmp", "BM but nothing more");
    const Refusal CASES[] = {
        {"[Window00]\nfile=gone.bmp\nsize_mm=300,200\ngauge00=TaveloGau!Com_AR3201, 1, 2\n", {},
         "p.cfg:2: warning: the bitmap gone.bmp is not there; the window is drawn without it",
         "a missing bitmap"},
        {"[Window00]\nfile_1024=not_a_picture.bmp\nsize_mm=300,200\ngauge00=TaveloGau!Com_AR3201, 1, 2\n",
         {}, "p.cfg:2: warning: the bitmap not_a_picture.bmp cannot be read: ", "an unreadable bitmap"},
    };
    for (const Refusal &c : CASES) {
        SCOPED_TRACE(c.name);
        write("p.cfg", c.panel);
        ProcessResult result = run_panelbench({"render", "--panel", "p.cfg", "--out", "p.png"}, folder);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        // rfind from position 0 tests whether stderr starts with the text. The second case needs
        // this, as its message stops before the reason the bitmap could not be read.
        EXPECT_EQ(result.err.rfind(std::string("panelbench render: ") + c.message, 0), 0u) << result.err;
        Picture window = read_png_file(folder + "/p.png");
        ASSERT_EQ(window.width, 300);
        // The radio starts at 1, 2 and is 175 pixels wide, so x = 250 is clear of it and shows
        // what is painted where the bitmap would have been.
        EXPECT_TRUE(window.at(250, 150).near(rgb_of(0x505458), 0)) << "the plain panel colour";
        // Without this, the next case could pass on the picture left by the one before.
        fs::remove(folder + "/p.png");
    }
}

// Three gauge lines are told apart: one with an area is drawn, one with a size of 0 x 0 is listed
// but not drawn, and one that cannot be read gives a warning and is left out of the list.
TEST_F(RenderPanelTest, AWindowByItsTitleIsDrawnWithItsZeroSizeGaugesAndALineNotReadAWarning) {
    for (const char *command : {"render", "serve"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments = {command, "--panel", FIXTURE, "--window", "Radio Stack"};
        if (std::string(command) == "render")
            arguments.insert(arguments.end(), {"--out", "stack.png"});
        else
            arguments.insert(arguments.end(), {"--port", "0", "--host", "192.0.2.1"});
        // The exit code is not checked in this loop, since serve is given a host from a range
        // reserved for documentation and is not expected to get as far as serving; the alarm ends
        // it if it does.
        ProcessResult result = run_panelbench(arguments, folder, end_within_seconds);
        // stderr need only start with the warning, which leaves room for what serve says
        // afterwards.
        EXPECT_EQ(result.err.rfind("panelbench " + std::string(command) + ": " + FIXTURE +
                                       ":49: warning: gauge04: expected a whole number for the "
                                       "gauge's y, found 'left'; the gauge is not placed\n",
                                   0),
                  0u)
            << result.err;
        // render's list is cut off before its "Wrote" line. serve prints no such line, so find
        // gives npos and its whole output is compared.
        EXPECT_EQ(result.out.substr(0, result.out.find("Wrote")),
                  "Window03, 440 x 300:\n"
                  "  gauge00 TaveloGau!Com_AR3201 at 10, 10, 262 x 262\n"
                  "  gauge01 TaveloGau!Becs at 0, 0, 0 x 0\n"
                  "  gauge02 Cessna!Magnetos at 300, 10, 100 x 100\n"
                  "  gauge03 TaveloGau!Com_AR3201 at 300, 200, 0 x 0, without a face: no area to draw it in\n");
    }
    // The title is given in lower case here and as "Radio Stack" above; both must find Window03.
    ProcessResult render = run_panelbench(
        {"render", "--panel", FIXTURE, "--window", "radio stack", "--out", "stack.png"}, folder);
    ASSERT_EQ(render.exit_code, 0) << render.err;
    Picture window = read_png_file(folder + "/stack.png");
    EXPECT_EQ(window.width, 440);
    // This point is inside the place of gauge03, at 300, 200. Had its size of 0 been taken as "use
    // the face's own size", 175 x 175 pixels would have covered it.
    EXPECT_TRUE(window.at(350, 250).near(rgb_of(0x505458), 0)) << "no face drawn for the line with no area";
    // Near the middle of the first radio, which reaches from 10 to 272 both ways.
    EXPECT_FALSE(window.at(140, 140).near(rgb_of(0x505458), COLOUR_TOLERANCE)) << "the radio at 1.5x";
}

}  // namespace
