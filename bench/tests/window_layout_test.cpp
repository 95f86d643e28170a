// The panel.cfg reader: each window of the hand-written fixture (CR LF,
// Windows-1252, comments, odd spacing, two windows, a VCockpit, other
// modules' gauges, the radio at 2x and 0.5x) laid out as the simulator
// lays it out, and the text rules one by one.
#include <gtest/gtest.h>

#include "bench/panel_cfg/panel_text.h"
#include "bench/panel_cfg/window_layout.h"

namespace {

// The messages of the reader begin with the path as it was given, so the tests below also build
// their expected texts from this string.
const std::string FIXTURE = std::string(SOURCE_DIR) + "/bench/panels/sample_panel.cfg";
// The face is square, so a gauge given by its width alone gets an equal height, and 350 px is the
// radio at 2x.
const int FACE_PX = 175;

// The module's gauges as the substitute host finds them.
bool own_size(const std::string &gauge, int &width, int &height) {
    // A size is filled in just for a name the module has. False for Com_AR3210 is what leads to
    // the reason "TaveloGau has no gauge Com_AR3210" in the layout.
    if (gauge == "Com_AR3201") width = height = FACE_PX;
    else if (gauge == "Becs") width = height = 1;
    else return false;
    return true;
}

// One line of the window as it should come out. A line that is not placed is expected too, with
// its position, its size and the reason, because the layout keeps it.
struct ExpectedGauge {
    // The key as the file spells it: gauge7 is not turned into gauge07.
    const char *key;
    const char *gauge;
    int x, y, width, height;
    const char *why_not;  // "" when placed
};

struct ExpectedWindow {
    const char *asked;  // --window, "" for the default
    const char *name;
    int width, height;
    bool bitmap;
    // Compared just for a window without a bitmap; beside a bitmap the value in the table is a
    // filler.
    uint32_t colour_rgb;
    std::vector<ExpectedGauge> gauges;
    const char *case_name;
    // The default lets a case without warnings leave the field out.
    std::vector<std::string> warnings = {};  // FIXTURE stands for the file's path
};

TEST(WindowLayout, EachWindowOfTheFixtureIsLaidOutAsTheSimulatorLaysItOut) {
    // The gauges are expected in the order of their numbers, and the second gauge00 directly after
    // the first. Below 100 a gap is allowed: gauge05 is placed although no gauge03 or gauge04 is
    // laid out. From 100 on a gap ends the list, so gauge102 is not placed.
    const std::vector<ExpectedWindow> CASES = {
        {"", "Window00", 640, 480, true, PANEL_GREY_RGB,
         {{"gauge00", "Clock", 10, 10, 60, 60, ""},
          {"gauge00", "Twice", 0, 400, 20, 20, "gauge00 is given twice; the first is placed"},
          {"gauge01", "Com_AR3201", 280, 120, 350, 350, ""},
          {"gauge02", "Attitude", 100, 20, 120, 120, ""},
          {"gauge05", "Becs", 0, 0, 1, 1, ""},
          {"gauge7", "Seven", 0, 300, 20, 20, "the simulator reads gauge07, not gauge7"},
          {"gauge100", "Fuel_R\xC3\xA9servoir", 500, 10, 80, 40, ""},
          {"gauge102", "Past_The_Gap", 560, 60, 40, 40,
           "from gauge100 on the numbers run on without a gap, and there is no gauge101"}},
         "the default: the first window placing the radio, its height from the bitmap's aspect"},
        {"window01", "WINDOW01", 400, 300, false, 0x1E2832,
         {{"gauge00", "Com_AR3201", 10, 10, 88, 88, ""},
          {"gauge01", "Com_AR3201", 150, 10, 70, 70, ""},
          {"gauge02", "Box", 250, 150, UNSIZED_GAUGE_PX, UNSIZED_GAUGE_PX, ""}},
         "a window asked in another case, its colour, a width keeping the face's aspect"},
        {"Window02", "Window02", 100, 100, false, PANEL_GREY_RGB,
         {{"gauge00", "Clock", 10, 10, 60, 60, ""},
          {"gauge01", "Com_AR3210", 50, 50, 0, 0, "TaveloGau has no gauge Com_AR3210"}},
         "a window without a placed TaveloGau gauge, asked by name"},
        {"radio stack", "Window03", 440, 300, false, PANEL_GREY_RGB,
         {{"gauge00", "Com_AR3201", 10, 10, 262, 262, ""},
          {"gauge01", "Becs", 0, 0, 0, 0, ""},
          {"gauge02", "Magnetos", 300, 10, 100, 100, ""},
          {"gauge03", "Com_AR3201", 300, 200, 0, 0, ""}},
         "a window by its title: a ; comment after a value, zero sizes, a line not read",
         {"FIXTURE:49: warning: gauge04: expected a whole number for the gauge's y, found 'left'; "
          "the gauge is not placed"}},
        {"VCockpit01", "VCockpit01", 256, 256, false, 0x000000,
         {{"gauge00", "Com_AR3201", 0, 0, 256, 256, ""}},
         "a virtual cockpit's texture: pixel_size over size_mm"},
    };
    // The file is read once and the cases share the result, so laying out one window must not
    // change what the next one finds.
    PanelCfg cfg;
    std::string error;
    ASSERT_TRUE(read_panel_cfg(FIXTURE, cfg, error)) << error;
    for (const ExpectedWindow &c : CASES) {
        SCOPED_TRACE(c.case_name);
        // A fresh layout for each case, so that no gauge or warning of the window before can stay
        // in it.
        WindowLayout layout;
        ASSERT_TRUE(lay_out_window(cfg, c.asked, own_size, layout, error)) << error;
        EXPECT_EQ(layout.name, c.name);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.has_bitmap, c.bitmap);
        if (!c.bitmap) EXPECT_EQ(layout.colour_rgb, c.colour_rgb);
        std::vector<std::string> warnings = c.warnings;
        // The placeholder FIXTURE is 7 characters long and opens each expected warning:
        // "FIXTURE:49: warning" becomes the path followed by ":49: warning". A warning that does
        // not begin with it would lose its first 7 characters.
        for (std::string &warning : warnings) warning.replace(0, 7, FIXTURE);
        EXPECT_EQ(layout.warnings, warnings);
        // The loop below indexes both lists by the length of the expected one, so a difference in
        // length has to end the test here.
        ASSERT_EQ(layout.gauges.size(), c.gauges.size());
        for (size_t i = 0; i < c.gauges.size(); ++i) {
            const ExpectedGauge &want = c.gauges[i];
            const LaidOutGauge &got = layout.gauges[i];
            SCOPED_TRACE(want.key);
            EXPECT_EQ(got.line.key, want.key);
            EXPECT_EQ(got.line.gauge, want.gauge);
            EXPECT_EQ(got.line.x, want.x);
            EXPECT_EQ(got.line.y, want.y);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            // A line is placed exactly when it has no reason against it.
            EXPECT_EQ(got.line.placed, std::string(want.why_not).empty());
            EXPECT_EQ(got.line.why_not, want.why_not);
        }
    }
}

TEST(WindowLayout, TheSixthFieldIsTheParameterStringKeptWholeWithItsCommas) {
    PanelCfg cfg;
    std::string error;
    ASSERT_TRUE(read_panel_cfg(FIXTURE, cfg, error)) << error;
    WindowLayout main, cockpit;
    ASSERT_TRUE(lay_out_window(cfg, "", own_size, main, error)) << error;
    ASSERT_TRUE(lay_out_window(cfg, "VCockpit01", own_size, cockpit, error)) << error;
    // The index is the place in the layout, not the gauge number: 6 is gauge100 and 2 is gauge01,
    // as lines that are not placed count too.
    EXPECT_EQ(main.gauges[6].line.parameters, "left tank,main");
    EXPECT_EQ(main.gauges[2].line.parameters, "") << "a // comment is no parameter";
    EXPECT_EQ(cockpit.gauges[0].line.parameters, "com1,tuned");
    WindowLayout stack;
    ASSERT_TRUE(lay_out_window(cfg, "Window03", own_size, stack, error)) << error;
    EXPECT_EQ(stack.gauges[0].line.parameters, "") << "a ; comment is no parameter";
    EXPECT_EQ(cockpit.texture, "$Radio_Screen");
}

struct TextCase {
    std::string bytes;
    std::string utf8;
    const char *name;
};

TEST(PanelText, Windows1252AndUtf8BothReadAsUtf8) {
    // The text is judged as a whole: one sequence that is not valid UTF-8 makes all of it
    // Windows-1252. In the first case E9 would open a three-byte sequence, but an "s" follows.
    // Read as Windows-1252, 96 is a dash and 80 the euro sign, three bytes each in UTF-8. A byte
    // order mark is dropped.
    const TextCase CASES[] = {
        {"R\xE9servoir \x96 \x80", "R\xC3\xA9servoir \xE2\x80\x93 \xE2\x82\xAC", "Windows-1252"},
        {"R\xC3\xA9servoir", "R\xC3\xA9servoir", "UTF-8 kept"},
        {"\xEF\xBB\xBF[Window00]", "[Window00]", "UTF-8 with a byte order mark"},
        {"\xC3\x28", "\xC3\x83(", "a broken UTF-8 sequence is Windows-1252"},
        {"\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF", "an overlong form is no UTF-8"},
    };
    for (const TextCase &c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(panel_text_as_utf8(c.bytes), c.utf8);
    }
    // CR LF and LF may be mixed, and the last line needs no line end. The empty line is kept;
    // dropping it would shift the line numbers that the warnings quote.
    EXPECT_EQ(panel_text_lines("a\r\nb\n\r\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
}

struct SectionCase {
    std::string text;
    const char *section;
    const char *key;
    const char *value;  // nullptr: no such key
    const char *name;
};

TEST(PanelCfgText, CommentsCaseAndSpacesAreReadAsTheSimulatorReadsThem) {
    // With "k=5;6 // seven" the value ends at the first comment sign, the semicolon, and the space
    // left before a comment is trimmed. In the last case [W] exists but lacks the key, so the
    // section must be found and the key must not.
    const SectionCase CASES[] = {
        {"[Window00]\nSIZE_MM = 10, 20\n", "window00", "size_mm", "10, 20", "any case, spaces"},
        {"  [ VCockpit01 ]  \ntexture=$A\n", "VCOCKPIT01", "texture", "$A", "spaced brackets"},
        {"[W]\n// k=1\n; k=2\nk=3 // a note\n", "w", "k", "3", "comment lines and a trailing //"},
        {"[W]\n\n   \njust words\nk=4\n", "w", "k", "4", "blank lines, a line without ="},
        {"[W]\nk=10, 10, 100   ; mags\n", "w", "k", "10, 10, 100", "a ; comment after a value"},
        {"[W]\nk=5;6 // seven\n", "w", "k", "5", "; before //"},
        {"k=5\n[W]\n", "w", "k", nullptr, "a key before any section belongs to none"},
    };
    for (const SectionCase &c : CASES) {
        SCOPED_TRACE(c.name);
        PanelCfg cfg;
        parse_panel_cfg(c.text, "p.cfg", cfg);
        const PanelSection *section = cfg.find(c.section);
        ASSERT_NE(section, nullptr);
        const PanelKey *key = section->find(c.key);
        // A null value in the table asks for the absence of the key; the continue keeps the checks
        // below from reading through a null key.
        if (!c.value) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->value, c.value);
    }
}

struct LayoutCase {
    std::string text;
    const char *asked;
    const char *error;  // "" when laid out
    std::vector<std::string> warnings;
    std::vector<std::string> placed;  // the keys placed, in order
    const char *name;
};

TEST(WindowLayout, ALineThatCannotBeReadIsAWarningAndOnlyAWindowLeftWithNothingOfOursIsRefused) {
    // One number after the name: the y is missing, so the line cannot be read although it names a
    // gauge of ours.
    const std::string BAD_RADIO = "gauge00=TaveloGau!Com_AR3201, 560\n";
    const std::string BAD_OTHER = "gauge01=Cessna!Trim, 1, 2, wide\n";
    const std::string GOOD_RADIO = "gauge02=TaveloGau!Com_AR3201, 10, 10\n";
    const LayoutCase CASES[] = {
        {"[Window00]\n" + BAD_OTHER + GOOD_RADIO, "", "",
         {"p.cfg:2: warning: gauge01: expected a whole number for the gauge's width, found 'wide'; "
          "the gauge is not placed"},
         {"gauge02"}, "another module's line that cannot be read, beside the radio"},
        {"[Window00]\n" + BAD_RADIO + "[Window01]\n" + GOOD_RADIO, "Window01", "", {}, {"gauge02"},
         "a bad line in another window than the one asked for"},
        {"[Window00]\n" + BAD_RADIO + "[Window01]\n" + GOOD_RADIO, "", "", {}, {"gauge02"},
         "a bad line in a window before: the first window placing ours is the default"},
        {"[Window00]\n" + BAD_RADIO + BAD_OTHER + "[Window01]\n" + GOOD_RADIO, "Window00",
         "p.cfg:2: gauge00: expected the gauge's x and y after TaveloGau!Com_AR3201, found 1 number "
         "(and 1 more line that cannot be read)",
         {}, {}, "the window asked for, left with nothing of ours"},
        {"[Window00]\ngauge00=TaveloGau!Becs, 0, 0, 0, 0\ngauge01=TaveloGau!Com_AR3201, 5, 5, 0\n", "",
         "", {}, {"gauge00", "gauge01"}, "zero sizes place the gauges"},
        {"[Window00]\ngauge00=TaveloGau!Becs, 0, 0, -1, 0\n", "",
         "p.cfg:2: gauge00: expected a width of 0 or more, found '-1'", {}, {}, "a size below 0"},
    };
    for (const LayoutCase &c : CASES) {
        SCOPED_TRACE(c.name);
        PanelCfg cfg;
        parse_panel_cfg(c.text, "p.cfg", cfg);
        WindowLayout layout;
        std::string error;
        bool laid_out = lay_out_window(cfg, c.asked, own_size, layout, error);
        // Compared before the result, so that a wrong outcome shows its message first. It also
        // holds a success to leaving the error empty.
        EXPECT_EQ(error, c.error);
        ASSERT_EQ(laid_out, std::string(c.error).empty());
        if (!laid_out) continue;
        EXPECT_EQ(layout.warnings, c.warnings);
        // The layout also holds the lines that were not placed, hence the filter.
        std::vector<std::string> placed;
        for (const LaidOutGauge &gauge : layout.gauges)
            if (gauge.line.placed) placed.push_back(gauge.line.key);
        EXPECT_EQ(placed, c.placed);
    }
}

TEST(WindowLayout, AZeroWidthWithoutAHeightKeepsTheAspectAndSoHasNoArea) {
    PanelCfg cfg;
    // A width of 0 is taken as given and not as "use the face's own 175 px"; the missing height
    // follows from the aspect, 0 * 175 / 175 = 0. The gauge still counts as placed, so the window
    // is not refused.
    parse_panel_cfg("[Window00]\ngauge00=TaveloGau!Com_AR3201, 5, 6, 0\n", "p.cfg", cfg);
    WindowLayout layout;
    std::string error;
    ASSERT_TRUE(lay_out_window(cfg, "", own_size, layout, error)) << error;
    ASSERT_EQ(layout.gauges.size(), 1u);
    EXPECT_EQ(layout.gauges[0].width, 0);
    EXPECT_EQ(layout.gauges[0].height, 0);
}

TEST(WindowLayout, AWindowIsFoundByItsTitleAndTheListOfWindowsIsBounded) {
    PanelCfg cfg;
    std::string error;
    ASSERT_TRUE(read_panel_cfg(FIXTURE, cfg, error)) << error;
    // Titles match in any case and with spaces around them, and the asked text is UTF-8 whatever
    // the encoding of the file. The last pair asks by section name, which works beside the titles.
    const std::pair<const char *, const char *> TITLES[] = {
        {"Radio Stack", "Window03"}, {"  RADIO STACK ", "Window03"}, {"Vide", "Window02"},
        {"Copilote \xE2\x80\x93 radio", "WINDOW01"}, {"window02", "Window02"}};
    for (const auto &[asked, name] : TITLES) {
        SCOPED_TRACE(asked);
        WindowLayout layout;
        ASSERT_TRUE(lay_out_window(cfg, asked, own_size, layout, error)) << error;
        EXPECT_EQ(layout.name, name);
    }
    WindowLayout layout;
    // Part of a title is not enough: "Stack" does not find "Radio Stack". The message lists each
    // window with its title in brackets, and VCockpit01, which has none, by its name alone.
    EXPECT_FALSE(lay_out_window(cfg, "Stack", own_size, layout, error));
    EXPECT_EQ(error, FIXTURE + ": there is no window Stack; the windows are Window00 (Tableau principal), "
                               "WINDOW01 (Copilote \xE2\x80\x93 radio), Window02 (Vide), "
                               "Window03 (Radio Stack), VCockpit01");

    // A section's own name comes before another's title.
    parse_panel_cfg("[Window Titles]\nWindow00=Window01\n[Window00]\ngauge00=TaveloGau!Becs,1,1\n"
                    "[Window01]\ngauge00=TaveloGau!Com_AR3201,1,1\n",
                    "t.cfg", cfg);
    // Here Window00 bears the title Window01. The parse also replaced what cfg held before: had
    // the fixture's sections stayed, its WINDOW01 could have answered instead, and the name below
    // would differ in case.
    ASSERT_TRUE(lay_out_window(cfg, "window01", own_size, layout, error)) << error;
    EXPECT_EQ(layout.name, "Window01");

    // 3,112 windows, none of them placing ours: the message names twenty.
    std::string many;
    // The sections have a size but no gauges, so they serve both refusals: the unknown name and
    // the default that finds no window.
    for (int i = 0; i < 3112; ++i) many += "[Window" + std::to_string(i) + "]\nsize_mm=10,10\n";
    parse_panel_cfg(many, "big.cfg", cfg);
    const std::string FIRST_TWENTY =
        "Window0, Window1, Window2, Window3, Window4, Window5, Window6, Window7, Window8, Window9, "
        "Window10, Window11, Window12, Window13, Window14, Window15, Window16, Window17, Window18, "
        "Window19";
    EXPECT_FALSE(lay_out_window(cfg, "Window9000", own_size, layout, error));
    // 3112 - 20 = 3092 windows are left uncounted by name. The whole text is compared, so the
    // error must replace the message of the call before, not be added to it.
    EXPECT_EQ(error, "big.cfg: there is no window Window9000; the windows are " + FIRST_TWENTY +
                         ", and 3092 more");
    EXPECT_FALSE(lay_out_window(cfg, "", own_size, layout, error));
    EXPECT_EQ(error, "big.cfg: no window places a TaveloGau gauge (windows: " + FIRST_TWENTY +
                         ", and 3092 more)");
}

}  // namespace
