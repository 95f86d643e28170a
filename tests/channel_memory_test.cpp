// Channel selection, capture and store, and the radio's gauge callback.
#include <cstdlib>

#include "tests/module_fixture.h"

namespace {

using ChannelMemoryTest = ModuleTest;

// Indexed by selector channel. The codes are packed decimal without the leading 1, so 0x2100 is
// 121.00.
const UINT32 INITIAL_CODES[] = {0x2150, 0x2100, 0x2100, 0x2162, 0x2522};

TEST_F(ChannelMemoryTest, SetUpPicksTheMemoryChannelSeededByTheClock) {
    // The ends of the 32-bit range are included, so the seed is also checked at 0 and at its
    // largest value.
    static const uint32_t TICKS[] = {0, 1, 2, 3, 1000, 123456, 0xFFFFFFFFu};
    for (uint32_t tick : TICKS) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        // Taken before the radio is placed, so that the event sent during set-up is counted.
        size_t mark = host.key_events().size();
        GaugeInstance &radio = place_radio(tick);
        // Repeats the expected draw with the same seed: rand() % 4 gives 0 to 3, so the channel is
        // 1 to 4 and never 0.
        srand(tick);
        int expected = 1 + rand() % 4;
        std::vector<KeyEvent> sent = events_since(mark);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (KeyEvent{KEY_COM_RADIO_SET, INITIAL_CODES[expected]}));
        EXPECT_EQ(selected_channel(radio), expected);
        EXPECT_EQ(host.com_radio().code(), INITIAL_CODES[expected]);
    }
}

TEST_F(ChannelMemoryTest, StartChannelIsNeverZero) {
    for (uint32_t tick = 0; tick < 200; ++tick) {
        GaugeInstance &radio = place_radio(tick);
        int channel = selected_channel(radio);
        ASSERT_GE(channel, 1) << "tick " << tick;
        ASSERT_LE(channel, 4) << "tick " << tick;
    }
}

TEST_F(ChannelMemoryTest, EveryUpdateSendsTheSlatEventWith16383WhateverTheState) {
    GaugeInstance &radio = place_radio();
    for (int power = 0; power < 3; ++power) {
        size_t mark = host.key_events().size();
        host.service(radio, PANEL_SERVICE_POST_UPDATE);
        // Comparing the whole list also proves that an update sends nothing else, whatever the
        // power position.
        EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, 16383}}));
        turn_power(radio, 1);
    }
}

TEST_F(ChannelMemoryTest, OtherServicesDoNothing) {
    GaugeInstance &radio = place_radio();
    size_t mark = host.key_events().size();
    // 0 and 7 are not in the list, so this test says nothing of them; -1 and 1000 try numbers far
    // outside the run.
    for (SINT32 service : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, -1, 1000})
        host.service(radio, service);
    EXPECT_TRUE(events_since(mark).empty());
}

// The typical event: the selector dragged 16 px left moves from 1 to 2 and
// tunes to slot 2; the next update shows it and moves the pointer.
TEST_F(ChannelMemoryTest, DraggingTheSelectorLeftSelectsTheNextMemory) {
    GaugeInstance &radio = place_radio();
    select(radio, 1);
    turn_power(radio, 1);
    set_tick(1000 + 6000);
    display(radio);  // ends the display test
    // Slots 1 and 2 both start as 0x2100, so the radio is tuned away first. Otherwise the display
    // could read 121.00 without the drag having tuned anything.
    host.com_radio().set_code(0x2299);
    size_t mark = host.key_events().size();

    drag(radio, SELECTOR, -16, 0);

    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_COM_RADIO_SET, 0x2100}}));
    EXPECT_EQ(display(radio), "121.00");
    // 30 degrees is the face's mark for channel 2, after 90 for channel 0 and 63 for channel 1.
    EXPECT_EQ(radio.elements[5].value, 30.0);  // pointer
    EXPECT_EQ(radio.elements[4].value, 0.0);   // selector knob image
}

TEST_F(ChannelMemoryTest, LeavingPositionZeroCapturesTheTunedFrequency) {
    GaugeInstance &radio = place_radio();
    select(radio, 0);
    host.com_radio().set_code(0x3045);
    // Leaving position 0 puts the tuned 0x3045 in slot 0 before slot 1 is sent; turning back then
    // recalls it.
    turn_selector(radio, 1);
    EXPECT_EQ(last_event(KEY_COM_RADIO_SET)->value, 0x2100u) << "slot 1";
    turn_selector(radio, -1);
    EXPECT_EQ(last_event(KEY_COM_RADIO_SET)->value, 0x3045u) << "slot 0 took 130.45";
}

TEST_F(ChannelMemoryTest, ReturningToZeroDoesNotCaptureTheMemoryFrequency) {
    GaugeInstance &radio = place_radio();
    select(radio, 0);
    host.com_radio().set_code(0x1900);
    // The capture happens here, on leaving 0, so slot 0 holds 0x1900. The 0x3600 tuned afterwards
    // must not reach it when the selector comes back.
    select(radio, 2);
    host.com_radio().set_code(0x3600);  // tuned away while on a memory
    select(radio, 0);
    EXPECT_EQ(host.com_radio().code(), 0x1900u);
}

TEST_F(ChannelMemoryTest, StoreOnChannelThreeKeepsTheFrequencyTunedAtZero) {
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    select(radio, 0);
    host.com_radio().set_code(0x1800);  // 118.00
    // Leaving 0 captures 0x1800, and arriving at 3 tunes the radio to that slot's 0x2162. The
    // store must therefore take its frequency from slot 0 and not from the radio.
    select(radio, 3);
    EXPECT_EQ(host.com_radio().code(), 0x2162u);
    size_t mark = host.key_events().size();

    click_store(radio);

    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_COM_RADIO_SET, 0x1800}}));
    // The file holds slots 1 to 4 as floats: 8448 is 0x2100 and 9506 is 0x2522, both unchanged,
    // while the third value went from 0x2162 to 0x1800.
    EXPECT_EQ(slots_of_file(read_memory_file()),
              (std::vector<float>{8448.0f, 8448.0f, float(0x1800), 9506.0f}));
}

// `power_steps` counts from off, so 0 leaves the radio unpowered.
struct StoreRefusedCase {
    int channel;
    int power_steps;
    const char *name;
};

TEST_F(ChannelMemoryTest, StoreAtPositionZeroOrPoweredOffChangesNothing) {
    static const StoreRefusedCase CASES[] = {
        {0, 1, "position 0, power on"},
        {3, 0, "channel 3, power off"},
        {0, 0, "position 0, power off"},
    };
    for (const StoreRefusedCase &c : CASES) {
        SCOPED_TRACE(c.name);
        GaugeInstance &radio = place_radio();
        select(radio, 0);
        turn_power(radio, c.power_steps);
        // Differs from each initial code, so a store that went through by mistake would show up in
        // the recalls below.
        host.com_radio().set_code(0x1800);
        select(radio, c.channel);
        size_t mark = host.key_events().size();
        click_store(radio);
        EXPECT_TRUE(events_since(mark).empty());
        EXPECT_TRUE(read_memory_file().empty()) << "no file written";
        for (int memory = 1; memory <= 4; ++memory) {
            select(radio, memory);
            EXPECT_EQ(host.com_radio().code(), INITIAL_CODES[memory]) << "memory " << memory;
        }
        turn_power(radio, -2);  // off again for the next case
    }
}

TEST_F(ChannelMemoryTest, AStoredMemoryIsRecalledAfterTheModuleIsLoadedAgain) {
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    select(radio, 0);
    host.com_radio().set_code(0x2775);
    select(radio, 4);
    click_store(radio);
    // The module's data starts afresh after a reload, so 0x2775 can only come back through the
    // memory file.
    reload_module();
    GaugeInstance &again = place_radio();
    select(again, 4);
    EXPECT_EQ(host.com_radio().code(), 0x2775u);
}

// `host_code` is what the radio is tuned to at position 0, and `recalled_code` is what must be
// sent on the return there.
struct CaptureCase {
    uint32_t host_code;
    uint32_t recalled_code;
    const char *name;
};

// A host frequency of 0xFFFFFF80 or more becomes the float 2^32 in slot 0;
// selecting it must still send a defined value.
TEST_F(ChannelMemoryTest, ACapturedFrequencyIsRecalledAsItsCodeOrSaturates) {
    // Just below 2^32 floats are 256 apart, so 0xFFFFFF80 lies midway between 0xFFFFFF00 and 2^32
    // and rounds up. That no longer fits 32 bits, hence the expected 0xFFFFFFFF.
    static const CaptureCase CASES[] = {
        {0, 0, "zero"},
        {0x1800, 0x1800, "118.00"},
        {0xABCD, 0xABCD, "not packed decimal"},
        {0xFFFFFF, 0xFFFFFF, "largest code a float holds exactly"},
        {0xFFFFFF80u, 0xFFFFFFFFu, "rounds to 2^32: saturates"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, "largest code: saturates"},
    };
    for (const CaptureCase &c : CASES) {
        SCOPED_TRACE(c.name);
        GaugeInstance &radio = place_radio();
        select(radio, 0);
        host.com_radio().set_code(c.host_code);
        // Leaving 0 turns the code into slot 0's float, and returning turns it back, so both
        // conversions are tested.
        select(radio, 2);
        select(radio, 0);
        EXPECT_EQ(last_event(KEY_COM_RADIO_SET)->value, c.recalled_code);
    }
}

}  // namespace
