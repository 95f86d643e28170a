// The frequency knobs, the selector and the power knob, driven by mouse
// events as the host delivers them.
#include "tests/module_fixture.h"

namespace {

// Drives a placed radio with simulated mouse drags and checks what comes out: the key events the
// host records, the values of the radio's elements and the text on its display. Events go to the
// mouse area under a point, and a test marks the length of the event log first, so that only
// events sent after the mark are compared. The frequency knobs and the selector measure horizontal
// movement from one shared anchor, which a release clears. The power knob measures vertical
// movement, and its anchor outlasts a release. Thresholds are probed one pixel either side of the
// limit.
class ControlsTest : public ModuleTest {
protected:
    // A radio on position 0, powered, past its display test.
    GaugeInstance &tunable_radio() {
        GaugeInstance &radio = place_radio();
        select(radio, 0);
        turn_power(radio, 1);
        set_tick(1000 + 6000);
        // The text is dropped on purpose: this draw comes after the tick has moved 6000 past the
        // start, so readings taken by a test show the frequency and not the display test.
        display(radio);
        return radio;
    }

    // Keys sent by one press, drag of `dx` and release on `at`.
    std::vector<KeyEvent> drag_once(GaugeInstance &radio, FacePoint at, int dx) {
        // Taken before the drag, so events sent earlier, such as those from selecting a channel,
        // are not counted as the knob's.
        size_t mark = host.key_events().size();
        drag(radio, at, dx, 0);
        return events_since(mark);
    }
};

struct KnobStepCase {
    FacePoint knob;
    int dx;
    // The whole list is compared, so an empty one means that the drag sends nothing at all.
    std::vector<KeyEvent> expected;
    const char *name;
};

TEST_F(ControlsTest, AKnobStepsOnceForMoreThanTenPixelsPerEvent) {
    const KnobStepCase CASES[] = {
        {OUTER_KNOB, 10, {}, "outer, 10 px right: no step"},
        {OUTER_KNOB, 11, {{KEY_COM_RADIO_WHOLE_INC, 0}}, "outer, 11 px right"},
        {OUTER_KNOB, 40, {{KEY_COM_RADIO_WHOLE_INC, 0}}, "outer, 40 px right: still one"},
        {OUTER_KNOB, -10, {}, "outer, 10 px left: no step"},
        {OUTER_KNOB, -11, {{KEY_COM_RADIO_WHOLE_DEC, 0}}, "outer, 11 px left"},
        {INNER_KNOB, 10, {}, "inner, 10 px right: no step"},
        {INNER_KNOB, 11, {{KEY_COM_RADIO_FRACT_INC, 0}}, "inner, 11 px right"},
        {INNER_KNOB, 40, {{KEY_COM_RADIO_FRACT_INC, 0}}, "inner, 40 px right: still one"},
        {INNER_KNOB, -10, {}, "inner, 10 px left: no step"},
        {INNER_KNOB, -11, {{KEY_COM_RADIO_FRACT_DEC, 0}}, "inner, 11 px left"},
        {INNER_KNOB, -40, {{KEY_COM_RADIO_FRACT_DEC, 0}}, "inner, 40 px left"},
    };
    // One radio serves all the rows. Each drag ends with a release, which clears the anchor, so no
    // row measures from where the row before it stopped.
    GaugeInstance &radio = tunable_radio();
    for (const KnobStepCase &c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drag_once(radio, c.knob, c.dx), c.expected);
    }
}

TEST_F(ControlsTest, EachStepMovesTheAnchorSoALongDragStepsRepeatedly) {
    GaugeInstance &radio = tunable_radio();
    // Code 0x2150 is 121.50, the leading 1 being implied. Three whole steps up give 124.50, and
    // two fraction steps down of 0.05 each then give 124.40.
    host.com_radio().set_code(0x2150);
    size_t mark = host.key_events().size();
    drag(radio, OUTER_KNOB, 11, 0, 3);
    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>(3, {KEY_COM_RADIO_WHOLE_INC, 0})));
    EXPECT_EQ(display(radio), "124.50");
    drag(radio, INNER_KNOB, -12, 0, 2);
    EXPECT_EQ(display(radio), "124.40");
}

// The first move of 6 px is within the threshold and leaves the anchor in place, so the second
// measures 12 px and steps once. If every event moved the anchor, a slow drag would never step.
TEST_F(ControlsTest, SlowDragsAddUpOnlyFromTheLastStep) {
    GaugeInstance &radio = tunable_radio();
    size_t mark = host.key_events().size();
    drag(radio, OUTER_KNOB, 6, 0, 2);  // 12 px in two events of 6
    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_COM_RADIO_WHOLE_INC, 0}}));
}

// Element 2 is the outer knob's image and element 3 the inner's. A step toggles the image
// whichever way the knob turns, so three inner steps go 0, 1, 0, 1 and leave the outer image
// alone.
TEST_F(ControlsTest, KnobImageFlipsWithEveryStep) {
    GaugeInstance &radio = tunable_radio();
    EXPECT_EQ(element_value(radio, 2), 0.0);
    drag(radio, OUTER_KNOB, 11, 0);
    EXPECT_EQ(element_value(radio, 2), 1.0);
    drag(radio, OUTER_KNOB, -11, 0);
    EXPECT_EQ(element_value(radio, 2), 0.0);
    drag(radio, INNER_KNOB, 11, 0, 3);
    EXPECT_EQ(element_value(radio, 3), 1.0);
    EXPECT_EQ(element_value(radio, 2), 0.0);
}

TEST_F(ControlsTest, OffPositionZeroTheKnobsTurnButSendNothing) {
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    select(radio, 2);
    EXPECT_TRUE(drag_once(radio, OUTER_KNOB, 11).empty());
    EXPECT_EQ(element_value(radio, 2), 1.0) << "the image still flips";
    EXPECT_TRUE(drag_once(radio, INNER_KNOB, -11).empty());
    EXPECT_EQ(element_value(radio, 3), 1.0);
}

TEST_F(ControlsTest, WithThePowerOffKnobsSendNothing) {
    GaugeInstance &radio = place_radio();
    // On position 0 the knobs would tune if the radio were on, so the missing power is the only
    // thing that can hold the events back.
    select(radio, 0);
    EXPECT_TRUE(drag_once(radio, OUTER_KNOB, 11).empty());
    EXPECT_TRUE(drag_once(radio, INNER_KNOB, 11).empty());
}

TEST_F(ControlsTest, AReleaseOnAnyKnobOrTheSelectorClearsTheSharedAnchor) {
    GaugeInstance &radio = tunable_radio();
    const FacePoint RELEASED_ON[] = {OUTER_KNOB, INNER_KNOB, SELECTOR};
    for (FacePoint area : RELEASED_ON) {
        SCOPED_TRACE(area.x);
        // Drag the outer knob to set the anchor at x = 100, then release on
        // another area: the next drag starts afresh.
        const MouseArea *outer = host.area_at(radio, OUTER_KNOB.x, OUTER_KNOB.y);
        const MouseArea *other = host.area_at(radio, area.x, area.y);
        host.deliver(*outer, 100, 120, MOUSE_LEFTDRAG);
        host.deliver(*other, 0, 0, MOUSE_LEFTRELEASE);
        size_t mark = host.key_events().size();
        // This is 50 px from the old anchor at 100, far over the threshold, so an anchor that
        // survived the release would show up as a step.
        host.deliver(*outer, 150, 120, MOUSE_LEFTDRAG);
        EXPECT_TRUE(events_since(mark).empty()) << "first event of a drag only anchors";
        // Clears the anchor at 150, so that the next pass sets its own at 100 without stepping.
        host.deliver(*outer, 150, 120, MOUSE_LEFTRELEASE);
    }
}

TEST_F(ControlsTest, TheKnobsAndSelectorShareOneAnchor) {
    GaugeInstance &radio = tunable_radio();
    const MouseArea *outer = host.area_at(radio, OUTER_KNOB.x, OUTER_KNOB.y);
    const MouseArea *inner = host.area_at(radio, INNER_KNOB.x, INNER_KNOB.y);
    const MouseArea *selector = host.area_at(radio, SELECTOR.x, SELECTOR.y);
    host.deliver(*outer, 50, 0, MOUSE_LEFTDRAG);  // anchors at 50
    size_t mark = host.key_events().size();
    host.deliver(*inner, 61, 0, MOUSE_LEFTDRAG);  // 11 px from the outer knob's anchor
    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_COM_RADIO_FRACT_INC, 0}}));
    mark = host.key_events().size();
    // The inner knob's step moved the shared anchor from 50 to 61, so 45 is 16 px away, just over
    // the selector's limit of 15. Measured from 50 it would be 5 px and send nothing.
    host.deliver(*selector, 45, 0, MOUSE_LEFTDRAG);  // 16 px left of the inner knob's
    EXPECT_EQ(events_since(mark), (std::vector<KeyEvent>{{KEY_COM_RADIO_SET, 0x2100}}))
        << "the selector steps from 0 to 1 on the knobs' anchor";
}

struct SelectorCase {
    int from;
    // Positive is to the right, which lowers the channel; negative is to the left, which raises
    // it.
    int dx;
    int expected_channel;
    bool sends;
    const char *name;
};

TEST_F(ControlsTest, SelectorStepsForMoreThanFifteenPixelsAndClampsAtTheEnds) {
    static const SelectorCase CASES[] = {
        {1, -16, 2, true, "16 px left: up one"},
        {2, 16, 1, true, "16 px right: down one"},
        {1, -15, 1, false, "15 px left: no step"},
        {2, 15, 2, false, "15 px right: no step"},
        {4, -16, 4, false, "4 dragged left stays 4"},
        {0, 16, 0, false, "0 dragged right stays 0"},
        {3, -60, 4, true, "60 px in one event: one step"},
    };
    // The radio is never switched on here: unlike the frequency knobs, the selector sends its
    // events with the power off too.
    GaugeInstance &radio = place_radio();
    for (const SelectorCase &c : CASES) {
        SCOPED_TRACE(c.name);
        select(radio, c.from);
        // Marked after the move to the starting channel, so that only the drag under test is
        // counted.
        size_t mark = host.key_events().size();
        drag(radio, SELECTOR, c.dx, 0);
        std::vector<KeyEvent> sent = events_since(mark);
        EXPECT_EQ(selected_channel(radio), c.expected_channel);
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
        for (const KeyEvent &event : sent) EXPECT_EQ(event.id, KEY_COM_RADIO_SET);
    }
}

TEST_F(ControlsTest, ClampingAtFourCapturesNothing) {
    GaugeInstance &radio = place_radio();
    select(radio, 0);
    host.com_radio().set_code(0x3300);
    // Leaving position 0 captures the tuned 0x3300 into its slot. The host is then tuned to
    // 0x2000, so a capture made by the clamped drag would bring back 0x2000 on the return to 0.
    select(radio, 4);
    host.com_radio().set_code(0x2000);
    drag(radio, SELECTOR, -16, 0);  // clamped
    select(radio, 0);
    EXPECT_EQ(host.com_radio().code(), 0x3300u);
}

struct UndoneStepCase {
    int end;  // the channel at that end
    int dx;   // a drag beyond it
    const char *name;
};

// A step past either end is undone: nothing is captured into slot 0 and
// nothing sent. Setting the radio up again leaves position 0 without a
// capture, so the return to 0 then shows what slot 0 held.
TEST_F(ControlsTest, AStepUndoneAtEitherEndCapturesNothingAndSendsNothing) {
    static const UndoneStepCase CASES[] = {
        {0, 16, "0 dragged right"},
        {4, -16, "4 dragged left"},
    };
    for (const UndoneStepCase &c : CASES) {
        SCOPED_TRACE(c.name);
        // Starts each row with a freshly loaded module, so slot 0 holds nothing captured by the
        // row before.
        reload_module();
        GaugeInstance &radio = place_radio();
        select(radio, 0);
        host.com_radio().set_code(0x3300);
        select(radio, 1);  // leaving 0 puts 0x3300 into slot 0
        // For end 0 this goes back and recalls 0x3300; for end 4 it moves on up. Either way the
        // 0x2000 set next differs from slot 0, so a wrong capture would be seen.
        select(radio, c.end);
        host.com_radio().set_code(0x2000);  // tuned elsewhere
        size_t mark = host.key_events().size();
        drag(radio, SELECTOR, c.dx, 0);
        EXPECT_TRUE(events_since(mark).empty());
        EXPECT_EQ(selected_channel(radio), c.end);
        host.set_up(radio);  // to a memory channel, no capture
        select(radio, 0);
        EXPECT_EQ(host.com_radio().code(), 0x3300u) << "slot 0 as it was";
    }
}

struct SelectorFaceCase {
    int channel;
    double pointer_deg;
    double knob_image;
};

// The rows run in order on one radio, each starting from the channel the last one left. The image
// flips with each channel step, so it is 1 on odd channels and 0 on even ones; going from 4 to 2
// flips it twice and gives 0 again. The last two rows check that the pointer angles are the same
// on the way down.
TEST_F(ControlsTest, SelectorPointerAndKnobImageForEachChannel) {
    static const SelectorFaceCase CASES[] = {
        {0, 90, 0}, {1, 63, 1}, {2, 30, 0}, {3, 0, 1}, {4, -34, 0}, {2, 30, 0}, {0, 90, 0},
    };
    GaugeInstance &radio = place_radio();
    for (const SelectorFaceCase &c : CASES) {
        SCOPED_TRACE(c.channel);
        select(radio, c.channel);
        EXPECT_EQ(element_value(radio, 5), c.pointer_deg);
        EXPECT_EQ(radio.elements[4].value, c.knob_image);
    }
}

struct PowerCase {
    // Turns are made one after another, positive up and negative down, counted in knob steps.
    std::vector<int> turns;
    // The indicator moves by -8 for each position, so position 2 reads -16.
    double expected_indicator;
    const char *name;
};

TEST_F(ControlsTest, PowerKnobStepsBetweenZeroAndTwo) {
    static const PowerCase CASES[] = {
        {{1}, -8, "up one"},
        {{2}, -16, "up two"},
        {{3}, -16, "not above 2"},
        {{2, -1}, -8, "up two, down one"},
        {{1, -3}, 0, "not below 0"},
    };
    for (const PowerCase &c : CASES) {
        SCOPED_TRACE(c.name);
        GaugeInstance &radio = place_radio();
        for (int turn : c.turns) turn_power(radio, turn);
        EXPECT_EQ(element_value(radio, 6), c.expected_indicator);
        // Two steps down reach 0 from position 1 as well as from 2, since the knob stops at 0.
        turn_power(radio, -2);
        EXPECT_EQ(element_value(radio, 6), 0.0);
    }
}

TEST_F(ControlsTest, PowerKnobThresholdIsMoreThanTenPixels) {
    GaugeInstance &radio = place_radio();
    const MouseArea *power = host.area_at(radio, POWER_KNOB.x, POWER_KNOB.y);
    host.deliver(*power, 0, 30, MOUSE_LEFTDRAG);
    // A smaller y is further up. These 10 px take no step and leave the anchor at 30, which is why
    // 19 then counts as 11 px and not as 1.
    host.deliver(*power, 0, 20, MOUSE_LEFTDRAG);  // 10 up
    EXPECT_EQ(element_value(radio, 6), 0.0);
    host.deliver(*power, 0, 19, MOUSE_LEFTDRAG);  // 11 up from 30
    EXPECT_EQ(element_value(radio, 6), -8.0);
}

TEST_F(ControlsTest, PowerKnobDownwardThresholdIsMoreThanTenPixels) {
    GaugeInstance &radio = place_radio();
    const MouseArea *power = host.area_at(radio, POWER_KNOB.x, POWER_KNOB.y);
    host.deliver(*power, 0, 30, MOUSE_LEFTDRAG);
    host.deliver(*power, 0, 19, MOUSE_LEFTDRAG);  // 11 up: on, anchor 19
    ASSERT_EQ(element_value(radio, 6), -8.0);
    // Measured from 19, where the step up left the anchor, and not from the 30 at which the drag
    // began.
    host.deliver(*power, 0, 29, MOUSE_LEFTDRAG);  // 10 down
    EXPECT_EQ(element_value(radio, 6), -8.0);
    host.deliver(*power, 0, 30, MOUSE_LEFTDRAG);  // 11 down from 19
    EXPECT_EQ(element_value(radio, 6), 0.0);
}

// The power knob's anchor is never cleared: a new drag measures from where
// the last one ended, whatever the flags say.
TEST_F(ControlsTest, ANewPowerDragMeasuresFromWhereTheLastEnded) {
    GaugeInstance &radio = place_radio();
    const MouseArea *power = host.area_at(radio, POWER_KNOB.x, POWER_KNOB.y);
    host.deliver(*power, 0, 27, MOUSE_LEFTDRAG);
    host.deliver(*power, 0, 16, MOUSE_LEFTDRAG);  // up one, anchor 16
    host.deliver(*power, 0, 16, MOUSE_LEFTRELEASE);
    EXPECT_EQ(element_value(radio, 6), -8.0);
    // If the release had cleared the anchor, this event would only set a new one and the indicator
    // would stay at -8.
    host.deliver(*power, 0, 27, MOUSE_LEFTDRAG);  // a new drag at 27: 11 down
    EXPECT_EQ(element_value(radio, 6), 0.0);
}

TEST_F(ControlsTest, TheDisplayTestStartsOnlyWhenSwitchingOnFromOff) {
    GaugeInstance &radio = place_radio(2000);
    // Channel 1 holds 121.00 with no file loaded, which gives the display a known text once the
    // test is over.
    select(radio, 1);
    turn_power(radio, 1);
    EXPECT_EQ(display(radio), "");  // test running, blank phase
    set_tick(2000 + 6000);
    display(radio);
    EXPECT_EQ(display(radio), "121.00");
    // A new test would begin with its blank phase, so the unchanged frequency right after this
    // turn shows that none began.
    turn_power(radio, 1);  // 1 -> 2: no new test
    EXPECT_EQ(display(radio), "121.00");
    turn_power(radio, -2);  // off
    set_tick(20000);
    turn_power(radio, 1);  // 0 -> 1: a new test from 20000
    // At 600 into the new test all segments are lit. Counted from the first start at 2000, this
    // tick would be 18600 in, well past the end of that test.
    set_tick(20000 + 600);
    EXPECT_EQ(display(radio), "188.88");
}

}  // namespace
