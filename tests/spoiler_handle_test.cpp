// The host's spoiler handle: KEY_SPOILERS_SET moves it, SPOILERS_HANDLE_POS
// reads it back, and a held position stays. With it the slat gauge reads
// back its own decision, and its hysteresis shows as it does in flight.
#include "substitute_host/spoiler_handle_model.h"
#include "tests/module_fixture.h"

namespace {

// One call on the model and the position expected after it. An event step sends both event_id and
// value, a hold step takes value as the position to hold, and let_go reads neither.
struct HandleStep {
    enum { event, hold, let_go } what;
    uint32_t event_id;
    double value;
    double position_after;
    const char *name;
};

TEST(SpoilerHandleModelTest, KeySpoilersSetMovesTheHandleUnlessItIsHeld) {
    static const HandleStep STEPS[] = {
        {HandleStep::event,  KEY_SPOILERS_SET, 16383, 16383, "deployed as sent"},
        {HandleStep::event,  KEY_SPOILERS_SET, 0,     0,     "retracted as sent"},
        {HandleStep::event,  KEY_SPOILERS_SET, 8000,  8000,  "any value as sent"},
        {HandleStep::event,  KEY_COM_RADIO_SET, 0x2150, 8000, "another event leaves it"},
        {HandleStep::hold,   0,                1.2,   1.2,   "held at 1.2"},
        {HandleStep::event,  KEY_SPOILERS_SET, 0,     1.2,   "a held handle stays"},
        {HandleStep::let_go, 0,                0,     1.2,   "let go, it stays where it is"},
        {HandleStep::event,  KEY_SPOILERS_SET, 16383, 16383, "and moves on the next event"},
    };
    // One model runs through all the rows, so each row starts where the row before left the
    // handle: the radio event expects 8000 because 8000 was sent just before it.
    SpoilerHandleModel handle;
    EXPECT_EQ(handle.position(), 0.0) << "starts retracted";
    for (const HandleStep &step : STEPS) {
        SCOPED_TRACE(step.name);
        // The result tells whether the event is the handle's own, not whether it moved: the 0 sent
        // while the handle is held at 1.2 still returns true.
        if (step.what == HandleStep::event)
            EXPECT_EQ(handle.apply(step.event_id, static_cast<uint32_t>(step.value)),
                      step.event_id == KEY_SPOILERS_SET);
        else if (step.what == HandleStep::hold)
            handle.hold(step.value);
        else
            handle.let_go();
        EXPECT_EQ(handle.position(), step.position_after);
    }
}

class SpoilerHandleLoopTest : public ModuleTest {
protected:
    // One update cycle of the slat gauge at `airspeed`; the handle after it.
    double handle_after_cycle(GaugeInstance &slats, double airspeed) {
        // The airspeed goes in before the cycle, so the gauge decides on the new value, and the
        // position read afterwards already includes the event sent in that cycle.
        host.set_variable(AIRSPEED, airspeed);
        host.cycle(slats);
        return host.variable(SPOILERS_HANDLE_POS);
    }
};

struct LoopStep {
    double airspeed_kt;
    double handle_after;
    const char *name;
};

TEST_F(SpoilerHandleLoopTest, TheSlatGaugeReadsBackItsOwnPositionAndShowsItsHysteresis) {
    // Flaps 0 at 1 g: 145 and 120 km/h, 78.294 and 64.795 kt.
    static const LoopStep STEPS[] = {
        {0,     16383, "standing still, the retracted handle deploys"},
        {78.2,  16383, "rising below 78.294: out"},
        {78.3,  0,     "rising past 78.294: retracted"},
        {100,   0,     "rising on, the handle in: stays in"},
        {100,   0,     "steady at 100: stays in"},
        {64.9,  0,     "falling above 64.795: in"},
        {64.7,  16383, "falling below 64.795: deployed"},
        {64.7,  16383, "steady: stays out"},
        {70,    16383, "rising below 78.294: out"},
    };
    host.set_variable(FLAPS_HANDLE_POS, 0);
    host.set_variable(G_FORCE, 624);
    GaugeInstance &slats = place_slats();
    EXPECT_EQ(host.variable(SPOILERS_HANDLE_POS), 0.0);
    // The order of the rows matters. 64.9 and 70 both lie between the two thresholds, yet the
    // first expects 0 and the second 16383, because each keeps what the rows before it decided.
    for (const LoopStep &step : STEPS) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(handle_after_cycle(slats, step.airspeed_kt), step.handle_after);
    }
}

TEST_F(SpoilerHandleLoopTest, AHandleSetFromOutsideStaysWhateverTheGaugeSends) {
    host.set_variable(FLAPS_HANDLE_POS, 0);
    host.set_variable(G_FORCE, 624);
    // Setting the variable from outside holds the handle, so no KEY_SPOILERS_SET moves it until
    // let_go() below.
    host.set_variable(SPOILERS_HANDLE_POS, 1.2);
    GaugeInstance &slats = place_slats();
    EXPECT_EQ(handle_after_cycle(slats, 0), 1.2);
    // While the handle is held its position can't show what the gauge decided, so the events sent
    // after this mark are checked instead.
    size_t mark = host.key_events().size();
    EXPECT_EQ(handle_after_cycle(slats, 90), 1.2);
    ASSERT_FALSE(events_since(mark).empty());
    EXPECT_EQ(events_since(mark).front(), (KeyEvent{KEY_SPOILERS_SET, 0}))
        << "rising past 78.294 kt with the handle held out: the gauge retracts";
    EXPECT_EQ(handle_after_cycle(slats, 90), 1.2) << "steady, held out: the gauge deploys";
    EXPECT_EQ(host.key_events().back(), (KeyEvent{KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0}));

    host.spoiler_handle().let_go();
    // The speed has to rise again here. At a steady 90 with the handle out the gauge deploys, as
    // the cycle before showed; the rise to 95 makes it retract.
    EXPECT_EQ(handle_after_cycle(slats, 95), 0.0) << "let go: the gauge's retraction moves it";
}

}  // namespace
