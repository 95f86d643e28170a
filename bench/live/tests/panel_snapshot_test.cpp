// The panel's state as the page reads it: what the face's pointer and
// indicator mark, the memory file's slots and the JSON form.
#include "bench/live/panel_snapshot.h"

#include <gtest/gtest.h>

#include "bench/memory_file.h"
#include "bench/slat_speeds.h"
#include "substitute_host/radio_face_reading.h"

namespace {

// Channels 0 to 4 sit at unevenly spaced angles that fall as the channel rises, from 90 down to
// -34. An angle that is not at a mark gives -1: 45 lies between the marks of channels 1 (63) and 2
// (30) and is not rounded to either.
TEST(ChannelAtPointer, ReadsTheFiveMarks) {
    const struct {
        double angle_deg;
        int channel;
    } cases[] = {{90, 0}, {63, 1}, {30, 2}, {0, 3}, {-34, 4}, {180, -1}, {45, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle_deg);
        EXPECT_EQ(channel_at_pointer(c.angle_deg), c.channel);
    }
}

// Each position lies 8 px further in the negative direction: 0, -8, -16. One step beyond either
// end, -24 or 8, gives -1 and is not clamped to the nearest position.
TEST(PowerAtIndicator, ReadsTheThreePositions) {
    const struct {
        double offset_px;
        int power;
    } cases[] = {{0, 0}, {-8, 1}, {-16, 2}, {-24, -1}, {8, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset_px);
        EXPECT_EQ(power_at_indicator(c.offset_px), c.power);
    }
}

TEST(MemorySlots, ReadsTheCompleteLittleEndianFloats) {
    // 121.50 is 0x2150, the float 8528.0, the bytes 00 40 05 46.
    std::vector<unsigned char> bytes = {0x00, 0x40, 0x05, 0x46, 0x00, 0x00, 0x04, 0x46, 0x12};
    // Nine bytes hold two whole floats; the ninth, 0x12, begins a third that is incomplete, so it
    // is left out and two slots come back.
    std::vector<float> slots = memory_slots(bytes);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], 8528.0f);
    EXPECT_EQ(slots[1], 8448.0f);  // 0x2100
    EXPECT_TRUE(memory_slots({}).empty());
}

TEST(SnapshotJson, WritesTheFieldsThePageReads) {
    PanelSnapshot snapshot;
    snapshot.version = 7;
    snapshot.face_version = 3;
    snapshot.served_since_us = 123456789;
    snapshot.face_width = 175;
    snapshot.face_height = 175;
    snapshot.face_scale = 3;
    // The quote and the backslash must both come out escaped, or the JSON string would end early.
    snapshot.display_text = "12\"1\\";
    // The code holds the digits after the leading 1, one to a hex digit: 0x2162 reads as 121.62,
    // and as a plain number it is the 8546 expected below.
    snapshot.com_code = 0x2162;
    snapshot.channel = 3;
    // The -1 of an unreadable position is written as null, not as a number.
    snapshot.power = -1;
    snapshot.profile_folder = "/p";
    snapshot.profile_temporary = true;
    snapshot.built_in_memories = {0x2100, 0x2522};
    snapshot.memory_file = "/p/StoredFrequencies.bcd";
    // 8448.0 is 0x2100 and so 121.00; the -1.0 is no frequency and becomes null in its place,
    // which keeps later channels at their index.
    snapshot.memory_slots = {8448.0f, -1.0f};
    snapshot.lost_stores = {{9500, "store to channel 3 not kept: cannot write \"/p\": Permission denied"}};
    // Set apart from the list's one entry, so that the JSON must take the count from this field
    // and not from the list's length.
    snapshot.lost_store_count = 2;
    snapshot.areas = {{32, 124, 20, 20, true}};
    // The last two are also what slat_speeds is given below. At 624 units to the g, 1248 is 2 g.
    snapshot.variables = {60, 4500, 1248};
    snapshot.slat_position = 16383;
    snapshot.spoilers_handle = 0;
    snapshot.slat_cycle_airspeed = 100.1;
    snapshot.slat_previous_airspeed = 100.1;
    snapshot.ramp_kt_per_second = -2.5;
    // An event with a known name is written by that name; 999 has none and is written as its
    // number in text.
    snapshot.timeline = {{2, "Com_AR3201", KEY_COM_RADIO_SET, 0x2162, 5, 5, 1},
                         {1, "Becs", 999, 0, 1, 60, 4}};
    std::string json = snapshot_json(snapshot);
    // The expected speeds come from the same function and inputs, so this checks that the snapshot
    // carries them through, not the speeds themselves.
    SlatSpeeds speeds = slat_speeds(4500, 1248);
    char speeds_json[96];
    std::snprintf(speeds_json, sizeof speeds_json, "\"speeds\":{\"retract_kt\":%.10g,\"deploy_kt\":%.10g,",
                  speeds.retract_kt, speeds.deploy_kt);
    EXPECT_NE(json.find(speeds_json), std::string::npos) << json;
    const char *expected[] = {
        "\"version\":7,\"face_version\":3,\"face\":{\"width\":175,\"height\":175,\"scale\":3}",
        "\"display\":\"12\\\"1\\\\\"",
        "\"frequency\":\"121.62\",\"frequency_code\":8546,\"channel\":3,\"power\":null",
        "\"memories\":{\"profile\":\"/p\",\"temporary\":true,\"file\":\"/p/StoredFrequencies.bcd\","
        "\"channels\":[\"121.00\",null],\"not_kept\":[{\"ms\":9500,\"message\":\"store to channel 3 "
        "not kept: cannot write \\\"/p\\\": Permission denied\"}],\"not_kept_count\":2,"
        "\"built_in\":[\"121.00\",\"125.22\"]}",
        "\"areas\":[{\"x\":32,\"y\":124,\"width\":20,\"height\":20,\"hand\":true}]",
        "{\"name\":\"airspeed\",\"id\":61,",
        "{\"name\":\"g_force\",\"id\":351,",
        "\"unit\":\"g\",\"per_unit\":624,\"value\":1248}",
        "\"position\":16383,\"handle\":0,\"state\":\"retracted\",\"ramp\":-2.5,",
        "\"band\":\"between 0 and 9000\"}",
        // 100.1 kept in single precision is below 100.1: a held speed that rises.
        "\"trend\":{\"airspeed\":100.1,\"kept\":100.099998,\"rising\":true}}",
        "\"name\":\"KEY_COM_RADIO_SET\",\"value\":8546,\"frequency\":\"121.62\"",
        "\"name\":\"999\",\"value\":0,\"first_ms\":1,\"last_ms\":60,\"repeats\":4",
        "\"served_since_us\":123456789",
    };
    for (const char *part : expected) {
        SCOPED_TRACE(part);
        EXPECT_NE(json.find(part), std::string::npos) << json;
    }
}

}  // namespace
