// Recording on the live panel: page actions between update
// cycles is recorded, the file is replayed by the scenario runner, and the
// replay must send the same key events, from the same gauges, at the same
// times from Record, and pass the file's own expectations.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/key_event_names.h"
#include "bench/live/live_panel.h"
#include "bench/session/scenario_recorder.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/session/scenario_runner.h"

namespace fs = std::filesystem;

namespace {

// Points inside the radio's controls, clear of the areas nested in them.
struct Point {
    int x, y;
};
constexpr Point POWER{57, 27}, STORE{125, 27}, SELECTOR{42, 134}, OUTER{95, 117}, INNER{116, 138};

// One key-event row as the page lists it, its time from Record.
struct Row {
    uint64_t ms;
    std::string gauge, event, value;
    bool operator==(const Row &other) const {
        return ms == other.ms && gauge == other.gauge && event == other.event &&
               value == other.value;
    }
};

std::ostream &operator<<(std::ostream &out, const Row &row) {
    return out << row.ms << " ms " << row.gauge << " " << row.event << " " << row.value;
}

std::string temporary_folder(const char *prefix) {
    std::string folder = make_temporary_folder(prefix);
    EXPECT_FALSE(folder.empty());
    return folder;
}

// The replay's events.csv folded into rows as the page folds them.
std::vector<Row> replayed_rows(const std::string &events_csv) {
    KeyEventRows timeline(100000);
    std::istringstream lines(events_csv);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; fields.size() < 6 && std::getline(split, field, ',');)
            fields.push_back(field);
        if (fields.size() < 6 || fields[3] != "key") continue;
        ID32 id = 0;
        EXPECT_TRUE(key_event_id(fields[4], id)) << line;
        // The value as written: hex for frequency codes, else decimal.
        UINT32 value = static_cast<UINT32>(std::stoul(fields[5], nullptr, 0));
        timeline.record(fields[2], id, value, std::stoull(fields[0]));
    }
    std::vector<Row> rows;
    for (const TimelineRow &row : timeline.rows())
        rows.push_back({row.first_ms, row.gauge, key_event_name(row.id),
                        key_event_value_text(row.id, row.value)});
    return rows;
}

// The live panel's rows that began at or after Record, times from Record.
std::vector<Row> live_rows(const PanelSnapshot &snapshot, uint64_t rows_before) {
    std::vector<Row> rows;
    for (auto row = snapshot.timeline.rbegin(); row != snapshot.timeline.rend(); ++row)
        if (row->number > rows_before)
            rows.push_back({row->first_ms, row->gauge, key_event_name(row->id),
                            key_event_value_text(row->id, row->value)});
    if (!rows.empty())
        for (size_t i = rows.size(); i-- > 0;) rows[i].ms -= rows[0].ms;
    return rows;
}

class PageRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile_ = temporary_folder("recording-profile");
        out_ = temporary_folder("recording-replay");
        panel_ = std::make_unique<LivePanel>();
        std::string error;
        ASSERT_TRUE(panel_->open(default_module_path(), profile_, error)) << error;
    }
    void TearDown() override {
        panel_.reset();
        remove_folder(profile_);
        remove_folder(out_);
    }

    void cycles(int count) {
        for (int i = 0; i < count; ++i) panel_->cycle();
    }
    void mouse(MouseKind kind, Point at) { panel_->mouse(MouseRequest{kind, at.x, at.y}); }
    // A press, a drag that takes hold, drags `dx`, `dy` further each, the release.
    void turn(Point control, int dx, int dy, int steps) {
        mouse(MouseKind::press, control);
        mouse(MouseKind::drag, control);
        Point at = control;
        for (int i = 0; i < steps; ++i) {
            at = {at.x + dx, at.y + dy};
            mouse(MouseKind::drag, at);
        }
        mouse(MouseKind::release, at);
    }
    // The selector to 0, then up through channels 1 and 2 with the power
    // on: the radio tunes to each channel's memory, which the display shows.
    void recall_channels_one_and_two() {
        turn(POWER, 0, -11, 1);
        cycles(100);  // past the display test
        turn(SELECTOR, 16, 0, 5);
        turn(SELECTOR, -16, 0, 1);
        cycles(3);
        turn(SELECTOR, -16, 0, 1);
        cycles(3);
    }
    void set(const char *name, double value) {
        const HostVariable *variable = PANEL_VARIABLES;
        while (std::string(variable->name) != name) ++variable;
        panel_->set_variable(SetVariable{variable->id, value});
    }

    // Records `actions`, replays the file; the live rows, the replayed
    // rows, and the file.
    // `replay_profile`: where the replay keeps the memory file; empty: a
    // fresh empty profile, as `panelbench run` makes.
    void record_and_replay(const std::function<void()> &actions, std::vector<Row> &live,
                           std::vector<Row> &replayed, std::string &file,
                           const std::string &replay_profile = "") {
        cycles(3);
        uint64_t rows_before = panel_->snapshot().timeline.front().number;
        std::string error;
        ASSERT_TRUE(panel_->start_recording(error)) << error;
        actions();
        ASSERT_TRUE(panel_->stop_recording(file));
        live = live_rows(panel_->snapshot(), rows_before);
        panel_.reset();  // the replay loads the module afresh

        Scenario scenario;
        std::istringstream text(file);
        ASSERT_TRUE(parse_scenario(text, "recorded.scenario", scenario, error)) << error << "\n"
                                                                                << file;
        RunSettings settings;
        settings.module_path = default_module_path();
        settings.out_dir = out_;
        settings.profile_dir = replay_profile;
        RunOutcome outcome;
        EXPECT_EQ(run_scenario(scenario, settings, outcome), RUN_PASSED) << outcome.message << "\n" << file;
        std::ifstream events(fs::path(out_) / "events.csv");
        std::stringstream csv;
        csv << events.rdbuf();
        replayed = replayed_rows(csv.str());
    }

    std::string profile_, out_;
    std::unique_ptr<LivePanel> panel_;
};

// Drags on every control, the display test after power-on, a store, a ramp
// up with the airspeed moved on the way and one down, flaps, a power cycle,
// a reload and two marks: the replay sends what the live panel sent.
TEST_F(PageRecordingTest, TheReplaySendsWhatThePanelSentAtTheSameTimes) {
    std::vector<Row> live, replayed;
    std::string file;
    record_and_replay(
        [this] {
            std::string reason;
            cycles(5);
            turn(POWER, 0, -11, 1);  // on: the display test
            cycles(100);
            turn(SELECTOR, -16, 0, 2);
            mouse(MouseKind::press, SELECTOR);  // released away from where it went
            mouse(MouseKind::drag, SELECTOR);
            mouse(MouseKind::drag, {SELECTOR.x - 20, SELECTOR.y});
            mouse(MouseKind::release, {SELECTOR.x - 30, SELECTOR.y + 9});
            cycles(3);
            EXPECT_TRUE(panel_->mark(reason));
            turn(SELECTOR, 16, 0, 5);  // to 0
            cycles(2);
            turn(OUTER, 12, 0, 2);
            turn(INNER, -12, 0, 3);
            cycles(1);
            turn(SELECTOR, -16, 0, 1);  // to 1, capturing the tuned frequency
            mouse(MouseKind::press, STORE);
            mouse(MouseKind::release, STORE);
            cycles(3);
            panel_->set_ramp(50);
            cycles(40);
            set("airspeed", 70);
            cycles(60);
            panel_->set_ramp(-50);
            cycles(80);
            panel_->set_ramp(0);
            set("flaps", 4000);
            cycles(10);
            turn(POWER, 0, 11, 2);  // off
            cycles(5);
            turn(POWER, 0, -11, 2);  // on again: the display test again
            cycles(20);
            panel_->reload_memories();
            cycles(5);
            EXPECT_TRUE(panel_->mark(reason));
            cycles(3);
        },
        live, replayed, file);
    ASSERT_GT(live.size(), 10u) << file;
    EXPECT_EQ(live, replayed) << file;
    for (const char *part : {"clock ", "place Com_AR3201", "place Becs", "# power", "# store",
                             "release 12 143", "ramp AIRSPEED 300 ", "ramp AIRSPEED 0 ",
                             "set FLAPS_HANDLE_POS 4000", "# mark 2", "# Stop",
                             "expect display \"", "expect value selector_pointer ",
                             "expect variable SPOILERS_HANDLE_POS ", "expect memory 1 1"})
        EXPECT_NE(file.find(part), std::string::npos) << part << "\n" << file;
}

// The power knob turned up a pixel a move, a step every 11 px after the
// first move: the moves
// between two cycles are one `drag 0 -1 STEPS` line, and the replay sends
// what the panel sent and shows at each mark, between a step and the cycle
// that shows it, the power the panel showed there.
TEST_F(PageRecordingTest, OnePixelMovesBetweenTwoCyclesAreOneDragThatReplaysTheSame) {
    std::vector<Row> live, replayed;
    std::string file;
    record_and_replay(
        [this] {
            std::string reason;
            mouse(MouseKind::press, POWER);
            for (int i = 1; i <= 34; ++i) {  // the first move anchors the knob
                mouse(MouseKind::drag, {POWER.x, POWER.y - i});
                if (i % 11 == 6) cycles(1);
                if (i > 1 && i % 11 == 1) EXPECT_TRUE(panel_->mark(reason));
            }
            mouse(MouseKind::release, {POWER.x, POWER.y - 34});
            cycles(95);
        },
        live, replayed, file);
    for (const char *part : {"drag 0 -1 6", "# mark 3"})
        EXPECT_NE(file.find(part), std::string::npos) << part << "\n" << file;
    EXPECT_EQ(file.find("drag 0 -1\n"), std::string::npos) << file;
    ASSERT_GT(live.size(), 3u) << file;
    EXPECT_EQ(live, replayed) << file;
}

// A release away from the pointer is written with its point, also when
// only y moved.
TEST_F(PageRecordingTest, AReleaseWhereOnlyYMovedIsWrittenWithItsPoint) {
    std::vector<Row> live, replayed;
    std::string file;
    record_and_replay(
        [this] {
            mouse(MouseKind::press, SELECTOR);
            mouse(MouseKind::drag, SELECTOR);
            mouse(MouseKind::release, {SELECTOR.x, SELECTOR.y + 5});
            cycles(2);
        },
        live, replayed, file);
    EXPECT_NE(file.find("release 42 139"), std::string::npos) << file;
    EXPECT_EQ(live, replayed) << file;
}

// Record starts the panel afresh with the values the page had set: the
// file sets them first, and the panel holds them.
TEST_F(PageRecordingTest, RecordKeepsTheValuesThePageSet) {
    set("airspeed", 150);
    set("g_force", 1248);
    cycles(2);
    std::string error, file;
    ASSERT_TRUE(panel_->start_recording(error)) << error;
    std::vector<double> variables = panel_->snapshot().variables;
    ASSERT_TRUE(panel_->stop_recording(file));
    EXPECT_EQ(variables, (std::vector<double>{150, 0, 1248})) << file;
    EXPECT_NE(file.find("set AIRSPEED 150"), std::string::npos) << file;
}

// Setting the airspeed while it ramps goes on at the same rate from there;
// a set of another variable leaves the ramp as it is.
TEST_F(PageRecordingTest, ASetOfTheAirspeedWhileItRampsGoesOnAtTheSameRate) {
    panel_->set_ramp(20);
    cycles(2);
    set("g_force", 1248);
    EXPECT_EQ(panel_->snapshot().ramp_kt_per_second, 20);
    set("airspeed", 100);
    EXPECT_EQ(panel_->snapshot().ramp_kt_per_second, 20);
    cycles(18);  // a second on the panel's clock
    EXPECT_EQ(panel_->snapshot().ramp_kt_per_second, 20);
    double airspeed = panel_->snapshot().variables[0];
    EXPECT_GT(airspeed, 115);
    EXPECT_LE(airspeed, 120);
}

// A ramp too slow to reach the end of the range within a day, the longest
// a scenario holds, goes on at its rate for a day: the file replays. The
// rates are powers of two, so that the values reached are exact.
TEST_F(PageRecordingTest, ARampTooSlowToEndWithinADayGoesOnAtItsRateForADay) {
    std::vector<Row> live, replayed;
    std::string file;
    record_and_replay(
        [this] {
            set("airspeed", 60);
            panel_->set_ramp(1.0 / 1024);  // 0.0009765625 kt a second: 84.375 kt in a day
            cycles(18);
            set("airspeed", 60);
            panel_->set_ramp(-1.0 / 131072);  // past what a duration in ms of 32 bits holds
            cycles(18);
        },
        live, replayed, file);
    EXPECT_NE(file.find("ramp AIRSPEED 144.375 86400000"), std::string::npos) << file;
    EXPECT_NE(file.find("ramp AIRSPEED 59.3408203125 86400000"), std::string::npos) << file;
    EXPECT_EQ(live, replayed) << file;
}

// A ramp stopped part way is a `set` of the value the page shows, three
// decimals at most, as a person writes it (once 100.71999999999998 for a
// ramp the page showed as 100.72); the panel holds that value, so the
// replay equals the page.
TEST_F(PageRecordingTest, ARampStoppedPartWayIsASetOfTheValueThePageShows) {
    std::vector<Row> live, replayed;
    std::string file;
    double held = 0;
    record_and_replay(
        [&] {
            set("airspeed", 60);
            panel_->set_ramp(7.3);
            cycles(37);
            panel_->set_ramp(0);
            held = panel_->snapshot().variables[0];
            cycles(5);
        },
        live, replayed, file);
    size_t set = file.rfind("set AIRSPEED ");
    ASSERT_NE(set, std::string::npos) << file;
    std::string written = file.substr(set + 13, file.find('\n', set) - set - 13);
    while (!written.empty() && written.back() == ' ') written.pop_back();
    EXPECT_LE(written.size() - written.find('.'), 4u) << written << "\n" << file;
    EXPECT_EQ(std::stod(written), held) << "the panel holds the value written";
    EXPECT_EQ(held, std::round(held * 1000) / 1000);
    EXPECT_GT(held, 60);
    EXPECT_EQ(live, replayed) << file;
}

// A memory file whose slot holds no frequency code (here NaN) is told so in
// the recorded file's comment on the memories the radio read. That slot is
// the same at the stop as at Record: with no store between, the stop
// expects nothing of the file.
TEST_F(PageRecordingTest, ASlotThatHoldsNoFrequencyIsToldSoInTheRecordedFile) {
    const float slots[] = {0x2150, std::numeric_limits<float>::quiet_NaN(), 0x2200, 0x2300};
    fs::create_directories(fs::path(profile_) / "FSX Tavelo");
    std::ofstream(fs::path(profile_) / "FSX Tavelo" / "StoredFrequencies.bcd", std::ios::binary)
        .write(reinterpret_cast<const char *>(slots), sizeof slots);
    std::string error, file;
    ASSERT_TRUE(panel_->start_recording(error)) << error;
    ASSERT_TRUE(panel_->stop_recording(file));
    EXPECT_NE(file.find("(121.50 no frequency 122.00 123.00)"), std::string::npos) << file;
    EXPECT_EQ(file.find("memories none"), std::string::npos) << "no memories line can say it\n" << file;
    EXPECT_EQ(file.find("0       memories 1"), std::string::npos) << file;
    EXPECT_EQ(file.find("expect memory"), std::string::npos) << file;
    EXPECT_EQ(file.find("# memory channel"), std::string::npos) << file;
}

void write_memory_file(const std::string &profile, const std::vector<float> &slots) {
    fs::create_directories(fs::path(profile) / "FSX Tavelo");
    std::ofstream(fs::path(profile) / "FSX Tavelo" / "StoredFrequencies.bcd", std::ios::binary)
        .write(reinterpret_cast<const char *>(slots.data()), static_cast<std::streamsize>(slots.size() * sizeof(float)));
}

// A recording made on a profile with memories of its own opens with them:
// replayed in an empty profile it recalls the same frequencies and passes.
TEST_F(PageRecordingTest, ARecordingCarriesTheMemoriesOfItsProfileAndReplaysInAnEmptyOne) {
    write_memory_file(profile_, {0x3340, 0x2150, 0x1800, 0x2495});
    std::vector<Row> live, replayed;
    std::string file;
    record_and_replay(
        [this] { recall_channels_one_and_two(); },
        live, replayed, file);
    size_t memories = file.find("\n0       memories 133.40 121.50 118.00 124.95");
    EXPECT_NE(memories, std::string::npos) << file;
    EXPECT_LT(memories, file.find("\n0       clock ")) << "the first action";
    EXPECT_NE(file.find("expect display \"121.50\""), std::string::npos) << file;
    EXPECT_EQ(file.find("--profile"), std::string::npos) << "no comment on memories a replay lacks\n" << file;
    EXPECT_EQ(live, replayed) << file;
    bool recalled = false;
    for (const Row &row : live) recalled |= row.event == "KEY_COM_RADIO_SET" && row.value == "0x3340";
    EXPECT_TRUE(recalled) << ::testing::PrintToString(live);
}

// A profile without the file records `memories none`: the replay's radio
// keeps its built-in memories even in a profile whose file holds others.
TEST_F(PageRecordingTest, ARecordingOnAProfileWithoutTheFileReplaysTheBuiltInMemoriesInAnyProfile) {
    std::string other = temporary_folder("recording-other-profile");
    write_memory_file(other, {0x3340, 0x3340, 0x3340, 0x3340});
    std::vector<Row> live, replayed;
    std::string file;
    record_and_replay(
        [this] { recall_channels_one_and_two(); },
        live, replayed, file, other);
    EXPECT_NE(file.find("\n0       memories none"), std::string::npos) << file;
    EXPECT_EQ(live, replayed) << file;
    remove_folder(other);
}

// Record loads the module again; when its file has gone, the panel says
// why and refuses every action instead of reaching a module it has not.
TEST(LivePanelRecording, ARecordThatCannotLoadTheModuleAgainLeavesAPanelThatRefusesActions) {
    std::string folder = temporary_folder("recording-module");
    std::string module = folder + "/" + fs::path(default_module_path()).filename().string();
    fs::copy_file(default_module_path(), module);
    {
        LivePanel panel;
        std::string error;
        ASSERT_TRUE(panel.open(module, folder + "/profile", error)) << error;
        fs::remove(module);
        EXPECT_FALSE(panel.start_recording(error));
        EXPECT_EQ(error.rfind("cannot load the module again to record: ", 0), 0u) << error;
        panel.mouse(MouseRequest{MouseKind::press, POWER.x, POWER.y});
        panel.set_ramp(20);
        panel.reload_memories();
        panel.cycle();
        std::string reason;
        EXPECT_FALSE(panel.mark(reason));
        EXPECT_EQ(reason, NOT_RECORDING);
        std::string scenario;
        EXPECT_FALSE(panel.stop_recording(scenario));
        PanelSnapshot snapshot = panel.snapshot();
        EXPECT_EQ(snapshot.panel_problem, error);
        EXPECT_FALSE(snapshot.recording);
        std::shared_ptr<const std::string> png;
        uint64_t face_version = 0;
        EXPECT_FALSE(panel.face_png(png, face_version, error));
        EXPECT_NE(snapshot_json(snapshot).find("\"problem\":\"cannot load the module again to record: "),
                  std::string::npos);
    }
    remove_folder(folder);
}

// A recording that fills ends by itself before its file passes the bound,
// with the expectations of that moment; the actions after it are carried
// out but not written, Mark says it is full, Record is refused until Stop
// has taken the file, and Stop gives the file, which replays and passes.
TEST(LivePanelRecording, AFullRecordingEndsByItselfAndStillReplays) {
    constexpr size_t LIMIT = 8192;
    std::string profile = temporary_folder("recording-full");
    std::string out = temporary_folder("recording-full-replay");
    std::string file;
    {
        LivePanel panel(LIMIT);
        std::string error;
        ASSERT_TRUE(panel.open(default_module_path(), profile, error)) << error;
        ASSERT_TRUE(panel.start_recording(error)) << error;
        panel.cycle();
        panel.mouse(MouseRequest{MouseKind::press, OUTER.x, OUTER.y});
        int drags = 0;
        for (; !panel.snapshot().recording_full && drags < 10000; ++drags) {
            panel.mouse(MouseRequest{MouseKind::drag, OUTER.x + (drags % 2) * 12, OUTER.y});
            panel.cycle();
        }
        ASSERT_TRUE(panel.snapshot().recording_full);
        ASSERT_TRUE(panel.snapshot().recording);
        int status = 0;
        EXPECT_FALSE(panel.start_recording(error, &status)) << "Record over the full recording, not yet taken";
        EXPECT_EQ(status, 409);
        EXPECT_EQ(error.rfind("the recording begun at ", 0), 0u) << error;
        EXPECT_NE(error.find(" UTC is full: Stop gives its file before another starts"), std::string::npos)
            << error;
        ASSERT_TRUE(panel.snapshot().recording_full);
        panel.mouse(MouseRequest{MouseKind::release, OUTER.x, OUTER.y});
        std::string reason;
        EXPECT_FALSE(panel.mark(reason));
        EXPECT_EQ(reason, RECORDING_FULL);
        ASSERT_TRUE(panel.stop_recording(file));
        EXPECT_FALSE(panel.snapshot().recording);
        EXPECT_FALSE(panel.stop_recording(reason));
    }
    EXPECT_LE(file.size(), LIMIT);
    EXPECT_GT(file.size(), LIMIT / 2);
    EXPECT_NE(file.find("# the recording is full: it ends here"), std::string::npos) << file;
    EXPECT_EQ(file.find("release"), std::string::npos) << file;
    Scenario scenario;
    std::istringstream text(file);
    std::string error;
    ASSERT_TRUE(parse_scenario(text, "full.scenario", scenario, error)) << error;
    RunSettings settings;
    settings.module_path = default_module_path();
    settings.out_dir = out;
    RunOutcome outcome;
    EXPECT_EQ(run_scenario(scenario, settings, outcome), RUN_PASSED) << outcome.message;
    remove_folder(profile);
    remove_folder(out);
}

}  // namespace
