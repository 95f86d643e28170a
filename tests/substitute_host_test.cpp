// The substitute host itself: its COM radio, its mouse delivery, its module
// loading and its bitmap reading, on which every other test relies.
#include <fstream>

#include "substitute_host/bitmap.h"
#include "substitute_host/com_radio_model.h"
#include "tests/module_fixture.h"

namespace {

// Codes carry the frequency as decimal digits in hex places, without the leading 1: 0x2150 is
// 121.50 MHz.
struct ComStepCase {
    uint32_t from;
    uint32_t event;
    uint32_t expected;
    const char *name;
};

TEST(ComRadioModelTest, StepsWrapWithinTheBand) {
    static const ComStepCase CASES[] = {
        {0x2150, KEY_COM_RADIO_WHOLE_INC, 0x2250, "121.50 up one MHz"},
        {0x3650, KEY_COM_RADIO_WHOLE_INC, 0x1850, "136 wraps to 118"},
        {0x1850, KEY_COM_RADIO_WHOLE_DEC, 0x3650, "118 wraps to 136"},
        {0x2150, KEY_COM_RADIO_FRACT_INC, 0x2155, ".50 up .05"},
        {0x2195, KEY_COM_RADIO_FRACT_INC, 0x2100, ".95 wraps to .00, same MHz"},
        {0x2100, KEY_COM_RADIO_FRACT_DEC, 0x2195, ".00 wraps to .95, same MHz"},
        {0x2162, KEY_COM_RADIO_FRACT_INC, 0x2167, ".62 up .05"},
    };
    for (const ComStepCase &c : CASES) {
        SCOPED_TRACE(c.name);
        // A new radio for each row, so no row depends on the one before. A step works on the
        // decimal digits: 95 and 5 make 100, which leaves 00 and carries nothing into the MHz, and
        // 62 becomes 67 without snapping to a multiple of 5.
        ComRadioModel radio;
        radio.set_code(c.from);
        EXPECT_TRUE(radio.apply(c.event, 0));
        EXPECT_EQ(radio.code(), c.expected);
    }
}

TEST(ComRadioModelTest, SetKeepsTheCodeAsSentAndOtherEventsAreNotItsOwn) {
    ComRadioModel radio;
    // 0xABCD has no decimal digits, yet it is kept: the model doesn't check what it is sent.
    EXPECT_TRUE(radio.apply(KEY_COM_RADIO_SET, 0xABCDu));
    EXPECT_EQ(radio.code(), 0xABCDu);
    EXPECT_FALSE(radio.apply(KEY_SPOILERS_SET, 16383));
    EXPECT_EQ(radio.code(), 0xABCDu);
    EXPECT_EQ(frequency_code_from_mhz(121.5), 0x2150u);
    // The zero in .05 must keep its place: 0x1805, not 0x1850.
    EXPECT_EQ(frequency_code_from_mhz(118.05), 0x1805u);
    EXPECT_DOUBLE_EQ(frequency_code_to_mhz(0x3697), 136.97);
}

using SubstituteHostTest = ModuleTest;

TEST_F(SubstituteHostTest, APressGoesToTheInnermostAreaAndTheDragFollowsIt) {
    GaugeInstance &radio = place_radio();
    // This point lies in both knobs' boxes, and the inner one must win; (95, 117) below lies only
    // in the outer one.
    const MouseArea *at_inner = host.area_at(radio, 116, 138);
    ASSERT_NE(at_inner, nullptr);
    EXPECT_EQ(at_inner->index, 2) << "inner knob, inside the outer knob's box";
    EXPECT_EQ(host.area_at(radio, 95, 117)->index, 1);
    EXPECT_EQ(host.area_at(radio, 0, 0), nullptr);
    EXPECT_EQ(host.area_at(radio, 174, 174), nullptr);

    // Channel and power are set before the mark, so their events don't count among those of the
    // drag.
    select(radio, 0);
    turn_power(radio, 1);
    size_t mark = host.key_events().size();
    // Pressed on the inner knob, dragged far outside every area.
    host.mouse_press(radio, 116, 138);
    host.mouse_drag(radio, 116, 138);
    // No area lies at (5, 5), so the move can reach the knob only because the press tied the drag
    // to it. The whole gesture must give exactly one step down.
    host.mouse_drag(radio, 5, 5);
    host.mouse_release(radio, 5, 5);
    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_COM_RADIO_FRACT_DEC, 0}}));
}

TEST_F(SubstituteHostTest, OnlyTheEventsAnAreaSubscribesToReachIt) {
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    select(radio, 1);
    size_t mark = host.key_events().size();
    // The store area takes single clicks only: a drag across it stores
    // once, on the press.
    host.mouse_press(radio, STORE_BUTTON.x, STORE_BUTTON.y);
    // Eight drags, from 0 to 35 to the right; if the area received them too, more than one
    // KEY_COM_RADIO_SET would follow the mark.
    for (int x = 0; x < 40; x += 5) host.mouse_drag(radio, STORE_BUTTON.x + x, STORE_BUTTON.y);
    host.mouse_release(radio, STORE_BUTTON.x, STORE_BUTTON.y);
    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_COM_RADIO_SET, 0x2150}}))
        << "slot 0 stored into channel 1, once";
}

TEST_F(SubstituteHostTest, EachLoadStartsTheModuleFromItsInitialState) {
    GaugeInstance &radio = place_radio();
    turn_power(radio, 2);
    // Shows that the knob has left its initial place; without this the 0 after the reload would
    // prove nothing.
    EXPECT_EQ(element_value(radio, 6), -16.0);
    reload_module();
    GaugeInstance &again = place_radio();
    EXPECT_EQ(element_value(again, 6), 0.0) << "power back to off";
    EXPECT_EQ(display(again), "");
}

TEST_F(SubstituteHostTest, AFileThatIsNotAModuleIsRefusedWithAReason) {
    host.unload();
    const std::string text_file = profile + "/notes.so";
    { std::ofstream(text_file) << "not a module\n"; }
    const std::string kernel_library = TAVELO_KERNEL_PATH;  // a library without the records
    // The rows fail at different points: no file at all, a file that is no library, and a library
    // that can be opened but lacks the two exports. The second text of each row must appear in the
    // error.
    const std::string CASES[][2] = {
        {profile + "/no-such-module.so", "no-such-module.so"},
        {text_file, "notes.so"},
        {kernel_library, "does not export Linkage and ImportTable"},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c[0]);
        PanelHost other;
        std::string error;
        EXPECT_FALSE(other.load(c[0], error));
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
        EXPECT_FALSE(other.loaded());
    }
}

TEST(BitmapTest, ReadsBottomUpRowsOf16And24Bits) {
    // A 2 x 2 bitmap, 24 bits, rows padded to 8 bytes, bottom row first.
    std::vector<uint8_t> info(40, 0);
    // The header's fields are little-endian and start at zero, so the low byte is enough: header
    // size at 0, width at 4, height at 8, planes at 12, bits per pixel at 14. A positive height
    // means that the bottom row comes first.
    info[0] = 40;
    info[4] = 2;
    info[8] = 2;
    info[12] = 1;
    info[14] = 24;
    std::vector<uint8_t> rows = {
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // bottom: red, green
        0xFF, 0x00, 0x00, 0x01, 0x02, 0x03, 0, 0,  // top: blue, 0x030201
    };
    info.insert(info.end(), rows.begin(), rows.end());
    Bitmap bitmap;
    std::string error;
    ASSERT_TRUE(parse_bitmap_resource(info.data(), info.size(), bitmap, error)) << error;
    // Row 0 of at() is the top one, so it comes from the second stored row. The bytes of a pixel
    // run blue, green, red: 01 02 03 reads as 0x030201.
    EXPECT_EQ(bitmap.at(0, 0), 0x0000FFu);
    EXPECT_EQ(bitmap.at(1, 0), 0x030201u);
    EXPECT_EQ(bitmap.at(0, 1), 0xFF0000u);
    EXPECT_EQ(bitmap.at(1, 1), 0x00FF00u);

    info[14] = 16;  // now 5-5-5: the first word of each row counts
    // Drops the 24-bit pixels and keeps the header. Two 16-bit pixels take 4 bytes, so these rows
    // need no padding.
    info.resize(40);
    std::vector<uint8_t> words = {0x00, 0x7C, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x00};
    info.insert(info.end(), words.begin(), words.end());
    ASSERT_TRUE(parse_bitmap_resource(info.data(), info.size(), bitmap, error)) << error;
    // The bottom row holds 0x7C00 and 0x001F, the top row starts with 0x03E0: five set bits in
    // red, blue and green. A full 31 has to widen to 0xFF, not to 0xF8.
    EXPECT_EQ(bitmap.at(0, 1), 0xFF0000u);
    EXPECT_EQ(bitmap.at(1, 1), 0x0000FFu);
    EXPECT_EQ(bitmap.at(0, 0), 0x00FF00u);

    // 40 bytes of header and a single row of 4, where two rows need 48.
    info.resize(44);
    EXPECT_FALSE(parse_bitmap_resource(info.data(), info.size(), bitmap, error));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

}  // namespace
