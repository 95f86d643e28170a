// The scenario runner: the update-cycle rate, what a failed expectation
// reports and leaves behind, and the files a run writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bench/bench_panel.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/session/scenario_runner.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own output folder and a way to run scenario text. GoogleTest builds a new
// fixture for each test, but the runs within one test share the folder, so a later run finds the
// files of an earlier one there.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If no folder can be made, the fatal failure here keeps the test body from running, so no
        // run writes to an empty path.
        out = make_temporary_folder("panelbench-test-out");
        ASSERT_FALSE(out.empty());
    }
    // Deletes whatever out names at this moment, so a test that points it elsewhere has to set it
    // back before it ends.
    void TearDown() override { remove_folder(out); }

    // Parses the text under the name x.scenario, which prefixes the runner's messages, then runs
    // it into the output folder. The result code is returned and the details go to outcome, which
    // the looping tests expect to describe the latest run alone. The parse is checked with EXPECT
    // because ASSERT needs a function returning void; after a parse failure the run still goes
    // ahead. A test passes a profile to prepare or inspect the radio's memory file.
    int run(const std::string &text, const std::string &module = default_module_path(),
            const std::string &profile = "") {
        std::istringstream input(text);
        Scenario scenario;
        std::string error;
        EXPECT_TRUE(parse_scenario(input, "x.scenario", scenario, error)) << error;
        RunSettings settings;
        settings.module_path = module;
        settings.out_dir = out;
        settings.profile_dir = profile;
        return run_scenario(scenario, settings, outcome);
    }

    std::vector<std::string> files_written() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string read(const std::string &name) const {
        // Binary mode keeps the bytes of a PNG unchanged. A file that cannot be opened reads as an
        // empty string, so a missing file shows up as a failed comparison in the caller.
        std::ifstream file(out + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    std::string out;
    RunOutcome outcome;
};

struct CycleCase {
    const char *scenario;
    uint64_t cycles;
    const char *name;
};

// Cycle k, counted from zero, is due at k * 1000 / 18 ms, and a scenario line runs before a cycle
// due at the same moment. A wait at 1000 ms therefore sees cycles 0 to 17, which makes 18, and
// cycle 18, due at exactly 1000 ms, is counted once the wait is at 1001.
TEST_F(ScenarioRunnerTest, UpdateCyclesRunEighteenTimesASecond) {
    static const CycleCase CASES[] = {
        {"0 place slats\n1000 wait\n", 18, "one second: cycles at 0, 55.6, ... 944.4 ms"},
        {"0 place slats\n1001 wait\n", 19, "the cycle at 1000 ms runs before a line at 1001"},
        {"0 place slats\n10000 wait\n", 180, "ten seconds"},
        {"0 place slats\n0 wait\n", 0, "nothing runs before the first cycle is due"},
    };
    for (const CycleCase &c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.scenario), RUN_PASSED) << outcome.message;
        EXPECT_EQ(outcome.cycles, c.cycles);
    }
}

// The three lines at 1000 ms switch the radio on, the display test appears at 1500 ms and the
// display is blank again at 2000 ms, which is cycle 36. The wait goes on to 2100 because a line at
// 2000 would end the run before that cycle. No clock line is given, and time_ms and tick_ms agree.
TEST_F(ScenarioRunnerTest, TimelineShowsTheDisplayTestHalfASecondAfterSwitchOn) {
    ASSERT_EQ(run("0 place radio\n"
                  "1000 press power\n+0 drag 0 -11 2\n+0 release\n"
                  "2100 wait\n"),
              RUN_PASSED)
        << outcome.message;
    std::string csv = read("events.csv");
    EXPECT_EQ(csv.rfind("time_ms,tick_ms,gauge,kind,name,value,meaning\n", 0), 0u);
    // The first cycle at or after 1500 ms is at 1500.0 ms (cycle 27).
    EXPECT_NE(csv.find("1500,1500,Com_AR3201,display,frequency_display,188.88,\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("2000,2000,Com_AR3201,display,frequency_display,\"\",\n"), std::string::npos)
        << csv;
}

struct FailureCase {
    const char *last_line;  // after the radio is placed and switched on at 0
    const char *message;
};

TEST_F(ScenarioRunnerTest, FailedExpectationNamesTheLineAndWhatWasFound) {
    static const FailureCase CASES[] = {
        {"700 expect display \"121.50\"",
         "x.scenario:5: expected the display to show \"121.50\" at 700 ms, it shows \"188.88\""},
        {"700 expect value power_indicator -16",
         "x.scenario:5: expected power_indicator to be -16 at 700 ms, it is -8"},
        {"700 expect key KEY_COM_RADIO_FRACT_INC 0",
         "x.scenario:5: expected the last KEY_COM_RADIO_FRACT_INC to carry 0 at 700 ms, but none "
         "was sent"},
        {"700 expect key Becs KEY_SPOILERS_SET 16383",
         "x.scenario:5: expected the last KEY_SPOILERS_SET from Becs to carry 16383 (deployed) at "
         "700 ms, but none was sent"},
        {"700 expect key KEY_COM_RADIO_SET 0x2150 within 100",
         "x.scenario:5: expected the last KEY_COM_RADIO_SET to carry 0x2150 (121.50) at 700 ms "
         "within the last 100 ms, but the last was sent at 0 ms"},
        {"700 expect variable SPOILERS_HANDLE_POS 0",
         "x.scenario:5: expected SPOILERS_HANDLE_POS to be 0 at 700 ms, it is 16383"},
        // Both were once shown to six digits: "to be 16383 ..., it is 16383".
        {"700 expect variable SPOILERS_HANDLE_POS 16383.00001",
         "x.scenario:5: expected SPOILERS_HANDLE_POS to be 16383.00001 at 700 ms, it is 16383"},
        {"700 expect value power_indicator -8.000002",
         "x.scenario:5: expected power_indicator to be -8.000002 at 700 ms, it is -8"},
    };
    for (const FailureCase &c : CASES) {
        SCOPED_TRACE(c.last_line);
        int code = run(std::string("0 place radio\n0 press power\n0 drag 0 -11 2\n0 release\n") +
                       c.last_line + "\n");
        EXPECT_EQ(code, RUN_EXPECTATION_FAILED);
        EXPECT_EQ(outcome.message, c.message);
        // A failed run still leaves its timeline. The rows share the output folder, and the list
        // stays at one name because the runs write the same file.
        EXPECT_EQ(files_written(), std::vector<std::string>{"events.csv"});
    }
}

// Key values are the frequency's digits in hex without the leading 1, so 0x2162 is 121.62 and
// 0x2100 is 121.00. The gauge name in an expect key line is optional, and both forms are used
// here.
TEST_F(ScenarioRunnerTest, LastKeyEventIsTheOneItSeesAfterAChannelChange) {
    // Placed at tick 1000, the radio picks channel 3 (121.62); the selector
    // then goes down to 2, whose memory is 121.00.
    EXPECT_EQ(run("0 clock 1000\n0 place radio\n0 press power\n0 drag 0 -11 2\n0 release\n"
                  "0 expect key KEY_COM_RADIO_SET 0x2162\n"
                  "100 press selector\n+0 drag 16 0 2\n+0 release\n"
                  "200 expect key Com_AR3201 KEY_COM_RADIO_SET 0x2100 within 100\n"
                  "200 expect value selector_pointer 30\n"),
              RUN_PASSED)
        << outcome.message;
}

TEST_F(ScenarioRunnerTest, SnapshotsAndChartsAreWrittenWholeIntoTheOutputFolder) {
    ASSERT_EQ(run("0 place radio\n100 snapshot face.png 2\n200 chart slats.svg\n"), RUN_PASSED)
        << outcome.message;
    EXPECT_EQ(files_written(), (std::vector<std::string>{"events.csv", "face.png", "slats.svg"}));
    // These eight bytes are the signature that opens every PNG file.
    EXPECT_EQ(read("face.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::string svg = read("slats.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // The closing tag comes last in an SVG, so finding it shows that the writing did not stop
    // halfway.
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// When a failed run could not write its timeline, it said only what had
// failed, not that events.csv was not there.
TEST_F(ScenarioRunnerTest, AFailedRunThatCannotWriteItsTimelineSaysSo) {
    // A directory of that name makes opening the file fail for any user, whereas permission bits
    // would not stop root. The failure must reach the warnings and leave the message to the failed
    // expectation.
    fs::create_directory(out + "/events.csv");
    EXPECT_EQ(run("0 place radio\n100 expect display \"121.00\"\n"), RUN_EXPECTATION_FAILED);
    EXPECT_EQ(outcome.message,
              "x.scenario:2: expected the display to show \"121.00\" at 100 ms, it shows \"\"");
    EXPECT_EQ(outcome.warnings,
              std::vector<std::string>{"cannot write " + out + "/events.csv: Is a directory"});
}

TEST_F(ScenarioRunnerTest, ModuleThatCannotBeLoadedWritesNothing) {
    std::string folder = out;
    // Points the run at a subfolder that does not exist yet, so that creating it at all would be
    // noticed. The checks up to the restoring line are all EXPECT, so a failure cannot skip it and
    // TearDown still removes the real folder.
    out += "/results";
    EXPECT_EQ(run("0 place radio\n100 snapshot face.png\n", "/nonexistent/TaveloGau.so"),
              RUN_NOT_PLAYABLE);
    EXPECT_NE(outcome.message.find("/nonexistent/TaveloGau.so"), std::string::npos)
        << outcome.message;
    EXPECT_FALSE(fs::exists(out)) << "not even the output folder";
    out = folder;
}

TEST_F(ScenarioRunnerTest, RunsDoNotShareMemoriesThroughTheProfile) {
    // A store into channel 3 in one run is gone in the next: each run has
    // a fresh profile.
    const char *RECALL =
        "0 clock 1000\n0 place radio\n0 press power\n0 drag 0 -11 2\n0 release\n"
        "0 expect key KEY_COM_RADIO_SET 0x2162\n";
    const char *STORE =
        "0 clock 1000\n0 place radio\n0 press power\n0 drag 0 -11 2\n0 release\n"
        "100 press store\n+0 release\n"  // channel 3 takes slot 0, 121.50
        "200 expect key KEY_COM_RADIO_SET 0x2150\n";
    // The store has to succeed first, or the recall would prove nothing. If the profile were
    // shared, the second run would send 0x2150 on channel 3 instead of 0x2162.
    ASSERT_EQ(run(STORE), RUN_PASSED) << outcome.message;
    EXPECT_EQ(run(RECALL), RUN_PASSED) << outcome.message;
}

// A store the memory file does not take shows in the timeline, in
// events.csv and among the warnings, with the reason; the run still passes
// unless a line expects the file to hold the store.
TEST_F(ScenarioRunnerTest, AStoreNotKeptShowsWithItsReasonAndFailsOnlyALineExpectingTheFile) {
    const std::string STORE =
        "0 clock 1000\n0 place radio\n0 press power\n0 drag 0 -11 2\n0 release\n"
        "100 press store\n+0 release\n";  // channel 3 takes slot 0, 121.50
    const std::string EXPECT_FILE = "200 expect memory 3 121.50\n";
    struct Case {
        bool folder_is_a_file;
        bool expects_the_file;
        int code;
        const char *name;
    };
    const Case CASES[] = {
        {false, true,  RUN_PASSED,             "kept and expected"},
        {true,  false, RUN_PASSED,             "not kept, not expected"},
        {true,  true,  RUN_EXPECTATION_FAILED, "not kept but expected"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        std::string profile = make_temporary_folder("panelbench-test-profile");
        ASSERT_FALSE(profile.empty());
        // A plain file takes the name of the folder the radio needs, so creating anything below it
        // fails with "Not a directory". The temporary stream closes at the end of the statement,
        // before the run starts.
        if (c.folder_is_a_file) std::ofstream(profile + "/FSX Tavelo") << "not a folder";
        // One reason text is expected in three places: the warnings, the lost_store row of
        // events.csv and the end of the failed expectation's message.
        const std::string reason = "store to channel 3 not kept: cannot create " + profile +
                                   "/FSX Tavelo/StoredFrequencies.n00: Not a directory";
        int code = run(STORE + (c.expects_the_file ? EXPECT_FILE : ""), default_module_path(), profile);
        remove_folder(profile);
        EXPECT_EQ(code, c.code) << outcome.message;
        EXPECT_EQ(outcome.lost_stores, c.folder_is_a_file ? 1u : 0u);
        EXPECT_EQ(outcome.warnings,
                  c.folder_is_a_file ? std::vector<std::string>{reason} : std::vector<std::string>{});
        EXPECT_EQ(read("events.csv").find(",lost_store,StoredFrequencies.bcd,," + reason + "\n") !=
                      std::string::npos,
                  c.folder_is_a_file)
            << read("events.csv");
        if (c.code == RUN_EXPECTATION_FAILED)
            EXPECT_EQ(outcome.message,
                      "x.scenario:8: expected the memory file to hold 121.50 for channel 3 at 200 ms, "
                      "but there is none at " + profile + "/FSX Tavelo/StoredFrequencies.bcd (" +
                          reason + ")");
    }
}

// A slot that is no whole code was once shown as the code the radio reads
// from it: "expected ... to hold 121.50 ..., it holds 121.50".
TEST_F(ScenarioRunnerTest, AFailedMemoryExpectationShowsASlotThatIsNoWholeCodeAsItsFloat) {
    struct Case {
        float slot;
        const char *found;
        const char *name;
    };
    // A slot is a float holding the frequency code as a number: 8192 is 0x2000, or 120.00, and
    // 8528 is 0x2150, or 121.50. The radio reads 8528.5 as 121.50 too, but it is not equal to the
    // code, so the expectation has to fail and show the float.
    const Case CASES[] = {
        {8192.0f, "it holds 120.00", "another frequency"},
        {8528.5f, "it holds the float 8528.5, which the radio reads as 121.50",
         "121.50 and a half"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        std::string profile = make_temporary_folder("panelbench-test-profile");
        ASSERT_FALSE(profile.empty());
        fs::create_directory(profile + "/FSX Tavelo");
        std::ofstream(profile + "/FSX Tavelo/StoredFrequencies.bcd", std::ios::binary)
            .write(reinterpret_cast<const char *>(&c.slot), sizeof c.slot);
        int code = run("0 place radio\n0 expect memory 1 121.50\n", default_module_path(), profile);
        remove_folder(profile);
        EXPECT_EQ(code, RUN_EXPECTATION_FAILED);
        EXPECT_EQ(outcome.message,
                  std::string("x.scenario:2: expected the memory file to hold 121.50 for channel 1 "
                              "at 0 ms, ") + c.found);
    }
}

// A memories line writes the file the radio reads when it is placed: the
// channels the selector turns to carry its frequencies; none removes the
// file, and the radio keeps its built-in memories (channel 3: 121.62).
TEST_F(ScenarioRunnerTest, MemoriesBeforeThePlaceSetTheChannelsTheRadioRecalls) {
    const std::string POWER_ON =
        "0 clock 1000\n0 place radio\n0 press power\n0 drag 0 -11 2\n0 release\n";
    // Relies on the radio starting on channel 3, which the clock of 1000 in POWER_ON brings about.
    // A drag of two steps moves one channel and the one of four steps moves three, so channels 2,
    // 1 and 4 are checked after the 3 that the row checks itself.
    const std::string TO_CHANNEL_1_THEN_4 =
        "100 press selector\n+0 drag 16 0 2\n+0 release\n"  // 3 -> 2
        "200 expect key KEY_COM_RADIO_SET 0x2150\n"
        "300 press selector\n+0 drag 16 0 2\n+0 release\n"  // 2 -> 1
        "400 expect key KEY_COM_RADIO_SET 0x3340\n"
        "500 press selector\n+0 drag -16 0 4\n+0 release\n"  // 1 -> 2 -> 3 -> 4
        "600 expect key KEY_COM_RADIO_SET 0x2495\n";
    // No memories line below uses 120.00, so a sent 0x2000 can be traced to this file.
    const float FILE_SLOTS[] = {8192.0f, 8192.0f, 8192.0f, 8192.0f};  // 120.00 each
    struct Case {
        bool file_before;
        const char *memories_line;
        std::string rest;
        const char *name;
    };
    const Case CASES[] = {
        {false, "0 memories 133.40 121.50 118.00 124.95\n",
         "0 expect key KEY_COM_RADIO_SET 0x1800\n" + TO_CHANNEL_1_THEN_4, "four channels"},
        {true, "0 memories 133.40 121.50 118.00 124.95\n",
         "0 expect key KEY_COM_RADIO_SET 0x1800\n" + TO_CHANNEL_1_THEN_4, "over a file"},
        {true, "", "0 expect key KEY_COM_RADIO_SET 0x2000\n", "the file, without the line"},
        {true, "0 memories none\n", "0 expect key KEY_COM_RADIO_SET 0x2162\n",
         "none removes the file"},
        {false, "0 memories none\n", "0 expect key KEY_COM_RADIO_SET 0x2162\n",
         "none without a file"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        std::string profile = make_temporary_folder("panelbench-test-profile");
        ASSERT_FALSE(profile.empty());
        const std::string file = profile + "/FSX Tavelo/StoredFrequencies.bcd";
        if (c.file_before) {
            fs::create_directory(profile + "/FSX Tavelo");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char *>(FILE_SLOTS), sizeof FILE_SLOTS);
        }
        // The memories line goes in front because the parser refuses it once the radio is placed.
        int code = run(c.memories_line + POWER_ON + c.rest, default_module_path(), profile);
        // Looked up before the folder is removed, since the check on it comes afterwards.
        bool file_after = fs::exists(file);
        remove_folder(profile);
        EXPECT_EQ(code, RUN_PASSED) << outcome.message;
        // The file must exist after every row but the two with none: it was written by the line or
        // left from before. The comparison is with the exact text, newline included.
        EXPECT_EQ(file_after, std::string(c.memories_line) != "0 memories none\n");
    }
}

// Under a profile path too long for the radio, a lost store once gave "the
// radio found no memory folder when it was set up", though the folder was
// there: now the reason is the path's length. The limit counts bytes, and
// a path of two-byte characters was once told its bytes as characters.
TEST_F(ScenarioRunnerTest, AStoreUnderAProfilePathTooLongSaysHowLongItIs) {
    const std::string STORE =
        "0 clock 1000\n0 place radio\n0 press power\n0 drag 0 -11 2\n0 release\n"
        "100 press store\n+0 release\n";  // channel 3 takes slot 0, 121.50
    struct Case {
        size_t two_byte_characters;  // "é" in the path, the rest ASCII
        const char *warning;
    };
    const Case CASES[] = {
        {0, "store to channel 3 not kept: the profile path is 217 characters; the radio keeps its memories "
            "only under a path of at most 216"},
        {50, "store to channel 3 not kept: the profile path is 217 bytes (167 characters); the radio keeps its "
             "memories only under a path of at most 216 bytes"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.two_byte_characters);
        std::string base = make_temporary_folder("panelbench-test-profile");
        ASSERT_FALSE(base.empty());
        std::string profile = base + "/";
        for (size_t i = 0; i < c.two_byte_characters; ++i) profile += "\xC3\xA9";
        // Pads the path to 217 bytes, one over the limit of 216. With 50 two-byte characters those
        // bytes make 167 characters. The base and its slash must leave room for this, at most 117
        // bytes in that case, because the subtraction is unsigned and would wrap round.
        profile += std::string(217 - profile.size(), 'p');
        ASSERT_EQ(profile.size(), 217u);
        int code = run(STORE, default_module_path(), profile);
        // Removes base, not profile, because the long path lies inside it.
        remove_folder(base);
        EXPECT_EQ(code, RUN_PASSED) << outcome.message;
        EXPECT_EQ(outcome.warnings, std::vector<std::string>{c.warning});
    }
}

}  // namespace
