// `panelbench serve` as a user runs it: the bench's exit codes with the
// reason and a hint when it cannot serve, a warning when it serves beyond
// this machine or when the radio's stores cannot be kept, the memory file
// in a fresh temporary profile unless --profile names one, and --record's
// file.
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bench/bench_panel.h"
#include "bench/live/tests/raw_connection.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/session/scenario_runner.h"
#include "bench/serve_command.h"
#include "bench/live/tests/serve_process.h"

namespace fs = std::filesystem;

namespace {

// These timeouts are upper bounds, not delays: a wait returns as soon as the output or the exit
// arrives, so a generous value costs time only when a test fails.
constexpr std::chrono::milliseconds START_TIMEOUT{10000};
constexpr std::chrono::milliseconds EXIT_TIMEOUT{5000};
constexpr int EXIT_CANNOT_SERVE = 2;
const char *const WARNING = "anyone who can reach it can open the page, drive the panel";

// A port that something else listens on while this lives.
class TakenPort {
public:
    TakenPort() : acceptor_(context_, {boost::asio::ip::address_v4::loopback(), 0}) {}
    int port() const { return acceptor_.local_endpoint().port(); }

private:
    boost::asio::io_context context_;
    boost::asio::ip::tcp::acceptor acceptor_;
};

// A folder of the test's own, removed however the test ends.
struct TestFolder {
    std::string path;
    explicit TestFolder(const char *prefix) : path(make_temporary_folder(prefix)) {}
    ~TestFolder() { remove_folder(path); }
};

// The message is looked for as a part of the output, so it may stop before text that differs
// between systems.
struct CannotServeCase {
    std::vector<std::string> arguments;  // %PORT% stands for a port in use
    const char *message;                 // %PORT% likewise
    const char *name;
};

const CannotServeCase CANNOT_SERVE_CASES[] = {
    {{"--port", "%PORT%"},
     "panelbench serve: cannot listen on 127.0.0.1:%PORT%: Address already in use "
     "(the port is taken; --port 0 picks a free one)\n",
     "a port in use"},
    {{"--port", "0", "--module", "/nonexistent/TaveloGau.so"},
     "panelbench serve: cannot load module /nonexistent/TaveloGau.so", "a module that is not there"},
    {{"--port", "0", "--host", "nosuch.invalid"}, "panelbench serve: cannot listen on nosuch.invalid: ",
     "a host that does not resolve"},
    {{"--port", "0", "--host", "192.0.2.1"},
     "panelbench serve: cannot listen on 192.0.2.1:0: Cannot assign requested address (--host takes an "
     "address of this machine",
     "an address of another machine"},
    {{"--port", "65536"}, "panelbench serve: ", "a port out of range"},
    {{"--port", "0", "--cycle-speed", "101"},
     "panelbench serve: expected a whole number from 1 to 100 after --cycle-speed, found '101'",
     "cycles faster than a hundred times"},
    {{"extra"}, "panelbench serve: unexpected argument 'extra' (see panelbench serve --help)\n",
     "an argument"},
    {{"--port", "0", "--record", "/nonexistent/recorded.scenario"},
     "panelbench serve: cannot record into /nonexistent/recorded.scenario: no folder /nonexistent\n",
     "a recording into a folder that is not there"},
    {{"--port", "0", "--record", "/tmp"}, "panelbench serve: cannot record into /tmp: it is a folder\n",
     "a recording onto a folder"},
};

TEST(ServeCommand, CannotServeExitsTwoWithTheReason) {
    // Lives until the end of the test, so the port is still held when the first case's process
    // tries to listen on it.
    TakenPort taken;
    // A port of 0 means the setup failed. The first case would then pass --port 0, which picks a
    // free port, and the server would start instead of being refused.
    ASSERT_NE(taken.port(), 0);
    for (const CannotServeCase &c : CANNOT_SERVE_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments;
        for (const std::string &argument : c.arguments) arguments.push_back(with_port(argument, taken.port()));
        ServeProcess serve(arguments);
        // A process that serves after all does not exit by itself; the wait then gives -1 after
        // the timeout rather than hanging, and the destructor kills it. The wait also drains the
        // pipe, so the checks below see the output up to its end.
        EXPECT_EQ(serve.wait_for_exit(START_TIMEOUT), EXIT_CANNOT_SERVE) << serve.output();
        EXPECT_NE(serve.output().find(with_port(c.message, taken.port())), std::string::npos)
            << serve.output();
        EXPECT_EQ(serve.output().find("Live panel page"), std::string::npos) << serve.output();
    }
}

// With --panel it says where each gauge of the window landed, as render
// does: here a window whose radio line names a gauge the module lacks, so
// the page has no radio to drive.
TEST(ServeCommand, TellsWhereTheWindowsGaugesLanded) {
    ServeProcess serve({"--port", "0", "--panel", SOURCE_DIR "/bench/panels/sample_panel.cfg",
                        "--window", "Window02"});
    ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
    const std::string placement =
        "Window02, 100 x 100:\n"
        "  gauge00 SomeOtherPanel!Clock at 10, 10, 60 x 60\n"
        "  gauge01 TaveloGau!Com_AR3210 not placed: TaveloGau has no gauge Com_AR3210\n";
    size_t told = serve.output().find(placement);
    EXPECT_NE(told, std::string::npos) << serve.output();
    EXPECT_LT(told, serve.output().find("Live panel page: ")) << serve.output();
    serve.interrupt();
    EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
}

// No memory file lands in the user's profile: the memories live in a
// folder of the serve's own, which goes when it stops.
TEST(ServeCommand, KeepsTheMemoriesInATemporaryProfileByDefault) {
    // Declared before the ServeProcess and so destroyed after it: even when an ASSERT returns
    // early, the process is gone before its folder is removed.
    TestFolder home_folder("serve-command-test-home");
    const std::string &home = home_folder.path;
    // Both variables name the empty folder, so anything the server wrote into the user's home
    // would show up in the last check of this test.
    ServeProcess serve({"--port", "0"}, {"HOME=" + home, "USERPROFILE=" + home});
    // The lines read below are taken from the output as it stands after this wait, so the server
    // has to print them before this text.
    ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
    std::string memories = output_line_after(serve.output(), "Memories: ");
    const std::string note = " (a temporary profile, removed when the server stops; --profile DIR keeps them)";
    // Guards the subtraction below: the sizes are unsigned, so a line shorter than the note would
    // wrap around to a huge position and substr would throw.
    ASSERT_GT(memories.size(), note.size());
    EXPECT_EQ(memories.substr(memories.size() - note.size()), note);
    fs::path file = memories.substr(0, memories.size() - note.size());
    // Two levels up from the file: PROFILE/FSX Tavelo/StoredFrequencies.bcd gives PROFILE.
    fs::path profile = file.parent_path().parent_path();
    EXPECT_EQ(file.filename(), "StoredFrequencies.bcd");
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix; the rest of the name is left open.
    EXPECT_EQ(profile.filename().string().rfind("panelbench-profile-", 0), 0u) << profile;
    // Checked while the server runs, so that its absence after the stop proves a removal and not
    // that it was never made.
    EXPECT_TRUE(fs::is_directory(profile));
    EXPECT_EQ(serve.output().find(WARNING), std::string::npos);

    serve.interrupt();
    EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
    EXPECT_FALSE(fs::exists(profile));
    EXPECT_TRUE(fs::is_empty(home));
}

// A test's process that ends without stopping its server, as one killed at
// its time limit does, takes the server with it: the server gets SIGTERM
// and removes its own temporary profile.
TEST(ServeCommand, AServerEndsWithTheTestsProcessThatStartedIt) {
    int report[2];  // not left open in the server, so that it ends when the test's process does
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        close(report[0]);
        auto *serve = new ServeProcess({"--port", "0"});  // never stopped nor deleted
        bool started = serve->wait_for_output("Ctrl-C stops it.", START_TIMEOUT);
        std::string told = std::to_string(serve->pid()) + " " + output_line_after(serve->output(), "Memories: ");
        if (started && write(report[1], told.data(), told.size()) != static_cast<ssize_t>(told.size())) _exit(1);
        _exit(started ? 0 : 1);
    }
    close(report[1]);
    std::string told;
    char chunk[512];
    for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;) told.append(chunk, static_cast<size_t>(got));
    close(report[0]);
    int status = 0;
    waitpid(test, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the server did not start: " << told;
    pid_t server = std::stoi(told);
    fs::path profile = fs::path(told.substr(told.find(' ') + 1)).parent_path().parent_path();
    ASSERT_EQ(profile.filename().string().rfind("panelbench-profile-", 0), 0u) << told;
    // Ended, and reaped by whoever adopted it: no longer running, nor waiting as a zombie.
    auto running = [&] {
        std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        size_t name_end = text.rfind(')');
        return name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] != 'Z';
    };
    auto deadline = std::chrono::steady_clock::now() + EXIT_TIMEOUT;
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running()) << "the server outlived the test's process";
    if (running()) kill(server, SIGKILL);
    EXPECT_FALSE(fs::exists(profile)) << profile;
}

TEST(ServeCommand, KeepsTheMemoriesInTheProfileGiven) {
    TestFolder profile_folder("serve-command-test-profile");
    const std::string &profile = profile_folder.path;
    ServeProcess serve({"--port", "0", "--profile", profile});
    ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
    // The whole line is compared, so this also proves that the note about a temporary profile is
    // not added to a profile the user named.
    EXPECT_EQ(output_line_after(serve.output(), "Memories: "), profile + "/FSX Tavelo/StoredFrequencies.bcd");
    serve.interrupt();
    EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
    // The test did not make this folder, so the server did, and it must outlive the server, unlike
    // the temporary profile.
    EXPECT_TRUE(fs::is_directory(profile + "/FSX Tavelo"));
}

// A profile whose memory folder is a file, or with a FIFO at the memory
// file's path: the server starts at once and says that stores will not be
// kept; a usable profile brings no such warning.
TEST(ServeCommand, SaysAtStartWhenTheStoresCannotBeKept) {
    struct Case {
        // Puts the obstacle into the profile before the server starts. The lambdas below capture
        // nothing, which lets them convert to this plain function pointer.
        void (*spoil)(const std::string &profile);
        const char *warning;  // %PROFILE% stands for the profile; null for none
        const char *name;
    };
    const Case CASES[] = {
        {[](const std::string &) {}, nullptr, "a usable profile"},
        {[](const std::string &profile) { std::ofstream(profile + "/FSX Tavelo") << "x"; },
         "panelbench serve: warning: the radio's stores will not be kept: %PROFILE%/FSX Tavelo is "
         "not a folder\n",
         "a file named like the memory folder"},
        {[](const std::string &profile) {
             fs::create_directory(profile + "/FSX Tavelo");
             // A plain open of a FIFO for reading blocks until a writer comes, and none does here.
             // A server that opened it that way would hang and miss the start timeout below.
             mkfifo((profile + "/FSX Tavelo/StoredFrequencies.bcd").c_str(), 0666);
         },
         "panelbench serve: warning: the radio's stores will not be kept: %PROFILE%/FSX "
         "Tavelo/StoredFrequencies.bcd is not a regular file\n",
         "a FIFO at the memory file"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the obstacle of one case cannot affect the next.
        TestFolder profile_folder("serve-command-test-profile");
        const std::string &profile = profile_folder.path;
        c.spoil(profile);
        ServeProcess serve({"--port", "0", "--profile", profile});
        ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
        if (c.warning) {
            std::string warning = c.warning;
            // 9 is the length of %PROFILE%. Only the first occurrence is replaced, which is enough
            // because each warning holds it once.
            warning.replace(warning.find("%PROFILE%"), 9, profile);
            EXPECT_NE(serve.output().find(warning), std::string::npos) << serve.output();
        } else {
            EXPECT_EQ(serve.output().find("will not be kept"), std::string::npos) << serve.output();
        }
        serve.interrupt();
        // Stores that cannot be kept are a warning and no failure, so the exit code is 0 in these
        // cases too.
        EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
    }
}

// A memory file that is a symbolic link is replaced by a regular file on
// the first store, its target left as it was: serve says so at start, and
// of a regular file says nothing.
TEST(ServeCommand, WarnsAtStartWhenTheMemoryFileIsASymbolicLink) {
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a regular file");
        TestFolder profile_folder("serve-command-test-profile");
        const std::string &profile = profile_folder.path;
        fs::create_directory(profile + "/FSX Tavelo");
        const std::string file = profile + "/FSX Tavelo/StoredFrequencies.bcd";
        std::ofstream(profile + "/elsewhere.bcd") << std::string(16, '\0');
        if (link)
            fs::create_symlink(profile + "/elsewhere.bcd", file);
        else
            std::ofstream(file) << std::string(16, '\0');
        ServeProcess serve({"--port", "0", "--profile", profile});
        ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
        const std::string warning = "panelbench serve: warning: the memory file " + file +
                                    " is a symbolic link to " + profile +
                                    "/elsewhere.bcd: the radio loads what it leads to, but the first store puts "
                                    "a regular file in the link's place and leaves " +
                                    profile + "/elsewhere.bcd as it was\n";
        EXPECT_EQ(serve.output().find(warning) != std::string::npos, link) << serve.output();
        EXPECT_EQ(serve.output().find("symbolic link") != std::string::npos, link) << serve.output();
        serve.interrupt();
        EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
    }
}

// A profile path too long for the radio: the warning says how long it is.
TEST(ServeCommand, SaysAtStartThatAProfilePathIsTooLongForTheRadio) {
    TestFolder base("serve-command-test-profile");
    std::string profile = base.path + "/" + std::string(217 - base.path.size() - 1, 'p');
    ASSERT_EQ(profile.size(), 217u);
    ServeProcess serve({"--port", "0", "--profile", profile});
    ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
    EXPECT_NE(serve.output().find("panelbench serve: warning: the radio's stores will not be kept: the "
                                  "profile path is 217 characters; the radio keeps its memories only "
                                  "under a path of at most 216\n"),
              std::string::npos)
        << serve.output();
    serve.interrupt();
    EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
}

TEST(ServeCommand, WarnsThatAnAddressBeyondLoopbackLetsAnyoneDriveThePanel) {
    ServeProcess serve({"--port", "0", "--host", "0.0.0.0"});
    ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
    EXPECT_NE(serve.output().find("panelbench serve: warning: 0.0.0.0 is not a loopback address: " +
                                  std::string(WARNING)),
              std::string::npos)
        << serve.output();
    serve.interrupt();
    EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
}

// --record: what is done from the start, written whole when the server
// stops, by Ctrl-C, SIGTERM or its terminal closed (SIGHUP), as a scenario
// that replays and passes.
TEST(ServeCommand, RecordWritesWhatWasDoneAsAScenarioWhenTheServerStops) {
    const std::pair<int, const char *> stops[] = {{SIGINT, "Ctrl-C"}, {SIGTERM, "SIGTERM"},
                                                  {SIGHUP, "the terminal closed"}};
    for (const auto &[signal_number, name] : stops) {
        SCOPED_TRACE(name);
        TestFolder folder("serve-command-test-record");
        const std::string file = folder.path + "/recorded.scenario";
        ServeProcess serve({"--port", "0", "--record", file});
        ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
        std::string url = output_line_after(serve.output(), "Live panel page: ");
        int port = std::stoi(url.substr(url.rfind(':') + 1));
        httplib::Client client("127.0.0.1", port);
        for (const char *body : {"action=press&x=57&y=27", "action=drag&x=57&y=27",
                                 "action=drag&x=57&y=16", "action=release&x=57&y=16"}) {
            auto answer = client.Post("/mouse", body, "application/x-www-form-urlencoded");
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 204);
        }
        EXPECT_FALSE(fs::exists(file));
        serve.send_signal(signal_number);
        EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
        EXPECT_NE(serve.output().find("Recording written to " + file), std::string::npos)
            << serve.output();

        Scenario scenario;
        std::string error;
        ASSERT_TRUE(parse_scenario_file(file, scenario, error)) << error;
        std::ifstream text(file);
        std::string recorded((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
        EXPECT_NE(recorded.find("# power"), std::string::npos) << recorded;
        EXPECT_NE(recorded.find("# the server stopped"), std::string::npos) << recorded;
        RunSettings settings;
        settings.module_path = default_module_path();
        settings.out_dir = folder.path + "/replay";
        RunOutcome outcome;
        EXPECT_EQ(run_scenario(scenario, settings, outcome), RUN_PASSED) << outcome.message;
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        size_t files = 0;
        for (const auto &entry : fs::directory_iterator(folder.path)) files += entry.is_regular_file();
        EXPECT_EQ(files, 1u);  // no temporary name left beside it
    }
}

// A recording made on a profile whose memory file holds memories of its
// own opens with them, so `panelbench run` replays it in an empty profile
// and passes: the radio recalls 121.50 on channel 2 there too.
TEST(ServeCommand, ARecordingOnAProfileWithMemoriesOfItsOwnReplaysWithRunInAnEmptyProfile) {
    TestFolder folder("serve-command-test-memories");
    const std::string profile = folder.path + "/profile", file = folder.path + "/recorded.scenario";
    fs::create_directories(profile + "/FSX Tavelo");
    const float slots[] = {0x3340, 0x2150, 0x1800, 0x2495};
    std::ofstream(profile + "/FSX Tavelo/StoredFrequencies.bcd", std::ios::binary)
        .write(reinterpret_cast<const char *>(slots), sizeof slots);
    ServeProcess serve({"--port", "0", "--profile", profile, "--record", file, "--cycle-speed", "20"});
    ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
    std::string url = output_line_after(serve.output(), "Live panel page: ");
    httplib::Client client("127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1)));
    // The power on; the selector to 0, then up to channels 1 and 2.
    const std::vector<std::string> MOVES = {
        "press&x=57&y=27", "drag&x=57&y=27", "drag&x=57&y=16", "release&x=57&y=16",
        "press&x=42&y=134", "drag&x=42&y=134", "drag&x=58&y=134", "drag&x=74&y=134",
        "drag&x=90&y=134", "drag&x=106&y=134", "drag&x=122&y=134", "release&x=122&y=134",
        "press&x=42&y=134", "drag&x=42&y=134", "drag&x=26&y=134", "drag&x=10&y=134",
        "release&x=10&y=134"};
    for (const std::string &move : MOVES) {
        auto answer = client.Post("/mouse", "action=" + move, "application/x-www-form-urlencoded");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 204) << move;
    }
    bool shown = false;  // after the display test, channel 2's memory
    std::string last;
    for (auto until = std::chrono::steady_clock::now() + START_TIMEOUT;
         !shown && std::chrono::steady_clock::now() < until;) {
        auto state = client.Get("/state");
        if (state) last = state->body;
        shown = last.find("\"display\":\"121.50\"") != std::string::npos;
    }
    ASSERT_TRUE(shown) << last;
    serve.interrupt();
    ASSERT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();

    const std::string replay = folder.path + "/replay";
    const std::string command = std::string("'") + PANELBENCH_PROGRAM + "' run '" + file +
                                "' --quiet --out '" + replay + "' > '" + folder.path + "/run.txt' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream printed(folder.path + "/run.txt");
    std::string output((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    std::ifstream text(file);
    std::string recorded((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output << recorded;
    EXPECT_NE(output.find("Passed: "), std::string::npos) << output;
    EXPECT_NE(recorded.find("memories 133.40 121.50 118.00 124.95"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("expect display \"121.50\""), std::string::npos) << recorded;
}

// The soft open-file limit of a running process, from /proc; 0 if unread.
uint64_t soft_open_file_limit(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line))
        if (line.rfind("Max open files", 0) == 0) return std::stoull(line.substr(sizeof "Max open files" - 1));
    return 0;
}

// The server raises a low open-file limit toward its hard one, as far as
// its cap of 256 connections needs (twice that, let in past the cap, and
// 32 more); under a hard limit too low it serves with the cap that fits,
// says so at start, and holds it; below the least it refuses to start.
TEST(ServeCommand, FitsItsConnectionCapToTheOpenFileLimit) {
    const struct {
        OpenFileLimit limit;
        uint64_t soft_serving;  // 0: it does not start
        const char *told;       // null: nothing said
        int cap;
    } cases[] = {
        {{1024, 1024}, 1024, nullptr, 256},
        {{200, 1024}, 544, nullptr, 256},
        {{200, 200}, 200,
         "panelbench serve: warning: at most 84 connections at once, not 256: the open-file limit "
         "(ulimit -n) is 200; 544 gives them all\n",
         84},
        {{47, 47}, 0, "panelbench serve: the open-file limit (ulimit -n) is 47: serve needs at least 48\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.limit.soft) + " of " + std::to_string(c.limit.hard));
        ServeProcess serve({"--port", "0"}, {}, c.limit);
        if (!c.soft_serving) {
            EXPECT_EQ(serve.wait_for_exit(START_TIMEOUT), EXIT_CANNOT_SERVE) << serve.output();
            EXPECT_NE(serve.output().find(c.told), std::string::npos) << serve.output();
            continue;
        }
        ASSERT_TRUE(serve.wait_for_output("Ctrl-C stops it.", START_TIMEOUT)) << serve.output();
        EXPECT_EQ(soft_open_file_limit(serve.pid()), c.soft_serving);
        if (c.told) EXPECT_NE(serve.output().find(c.told), std::string::npos) << serve.output();
        else EXPECT_EQ(serve.output().find("connections at once"), std::string::npos) << serve.output();
        if (c.cap < 256) {
            // Ten past the cap: the oldest ten close, and the server still answers.
            int port = std::stoi(output_line_after(serve.output(), "http://127.0.0.1:"));
            std::vector<std::unique_ptr<RawConnection>> idle;
            for (int i = 0; i < c.cap + 10; ++i) idle.push_back(std::make_unique<RawConnection>(port));
            RawConnection probe(port);
            probe.send("GET /state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n");
            EXPECT_EQ(response_status(probe.receive(EXIT_TIMEOUT, "\"timeline\"")), 200);
            int closed = 0;
            for (int i = 0; i < 10; ++i) closed += idle[i]->closed_within(EXIT_TIMEOUT);
            EXPECT_EQ(closed, 10);
            EXPECT_FALSE(idle.back()->closed_within(std::chrono::milliseconds(100)));
        }
        serve.interrupt();
        EXPECT_EQ(serve.wait_for_exit(EXIT_TIMEOUT), 0) << serve.output();
    }
}

struct TimeoutOptionCase {
    std::map<std::string, std::string> options;
    bool accepted;
    long idle_ms, request_ms, stream_write_ms;
    const char *name;
};

const TimeoutOptionCase TIMEOUT_OPTION_CASES[] = {
    {{}, true, 5000, 1000, 5000, "none given: the server's long-standing values"},
    {{{"--idle-timeout", "200"}, {"--request-timeout", "150"}, {"--stream-write-timeout", "100"}}, true, 200, 150,
     100, "all three, short"},
    {{{"--request-timeout", "250"}}, true, 5000, 250, 5000, "one, the others kept"},
    {{{"--idle-timeout", "0"}}, false, 0, 0, 0, "no time at all"},
    {{{"--stream-write-timeout", "soon"}}, false, 0, 0, 0, "not a number"},
};

TEST(ServeCommand, TakesItsTimeoutsFromOptionsInMilliseconds) {
    for (const TimeoutOptionCase &c : TIMEOUT_OPTION_CASES) {
        SCOPED_TRACE(c.name);
        CommandLine line;
        line.options = c.options;
        ServerTimeouts timeouts;
        std::string error;
        ASSERT_EQ(parse_server_timeouts(line, timeouts, error), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.options.begin()->first), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(timeouts.idle.count(), c.idle_ms);
        EXPECT_EQ(timeouts.request.count(), c.request_ms);
        EXPECT_EQ(timeouts.stream_write.count(), c.stream_write_ms);
    }
}

}  // namespace
