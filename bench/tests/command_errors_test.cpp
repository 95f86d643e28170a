// What panelbench says when it refuses, run as a user runs it: for each
// kind of bad input and each read, write or folder that fails, its exit
// code and its message, which names the path and gives the system's
// reason. Whatever it prints is printable ASCII, and no half-written file
// is left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "bench/bench_panel.h"
#include "bench/tests/panelbench_process.h"
#include "tests/child_process.h"

namespace fs = std::filesystem;

namespace {

// Runs the panelbench program as a child process in a fresh temporary folder and compares its exit
// code, stdout and stderr with tables of expected values. SetUp fills that folder with the good
// and bad inputs, which the rows name by relative path. Rows for refused commands go through
// expect_refusals, which can also put the child under a limit, by a hook handed to run_panelbench,
// before the command runs. Tests of accepted commands loop over rows of their own and then look
// for the files the command should have made. Rows of one test share its folder, so what one
// command leaves there is seen by the next.
const char GOOD_SCENARIO[] = "0 place radio\n+100 snapshot face.png \"the radio, off\"\n";
const rlim_t FILE_SIZE_LIMIT_BYTES = 1000;  // less than any face picture
const unsigned SMALL_TMPFS_KB = 8;          // less than a face picture at scale 3

// Bytes from 0x80 up fail whether char is signed or not: as a signed char they are negative and so
// below 0x20, as an unsigned one they are above 0x7E. Tab and carriage return fail too; the line
// feed is the one control byte let through.
bool printable_lines(const std::string &text) {
    for (char c : text)
        if (c != '\n' && (c < 0x20 || c > 0x7E)) return false;
    return true;
}

// Without a line feed, find gives npos and substr returns the whole text, so an empty stderr gives
// an empty line.
std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

// SIGXFSZ would by default kill a process that writes past the limit. Ignored, it lets the write
// fail with EFBIG, whose text "File too large" is what the big.png row expects. Both the limit and
// the ignored signal are kept across exec.
bool limit_file_size() {
    struct rlimit limit = {FILE_SIZE_LIMIT_BYTES, FILE_SIZE_LIMIT_BYTES};
    return signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// What the child does to itself before the command runs. expect_refusals maps each value but plain
// to a hook; a value added here needs its line there, or its rows run as plain ones.
enum class Child { plain, bound_by_permissions, file_size_limited };

// The rows are filled by position, so the order of these fields matters. The message is compared
// whole with the first line on stderr, and is written without its line feed.
struct Refusal {
    std::vector<std::string> arguments;  // run in the test's folder
    Child child;
    int exit_code;
    const char *message;  // the first line on stderr
    const char *name;
};

// GoogleTest makes a new fixture object for each test, so each test gets its own folder and may
// add files to it without disturbing the others.
class CommandErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = make_temporary_folder("panelbench-test-errors");
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0) << "a user bound by permissions works in it too";
        write("good.scenario", GOOD_SCENARIO);
        // The three bytes are the UTF-8 byte order mark. This file is accepted:
        // MissingOutputFoldersAreCreatedAndNamedAndBomsAccepted expects it to play as
        // good.scenario does.
        write("bom.scenario", std::string("\xEF\xBB\xBF") + GOOD_SCENARIO);
        write("binary.scenario", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
        write("latin1.scenario", "0 place radio\n0 expect display \"caf\xE9\"\n");
        // A little-endian byte order mark, then "0" and a space in two bytes each: 6 bytes,
        // counted out because of the NULs. The literal is in two pieces because a hex escape takes
        // in every hex digit after it, so "\xFE0" would be read as one number.
        write("utf16.scenario", std::string("\xFF\xFE" "0\0 \0", 6));
        // The accented letter is valid UTF-8, so this file is refused for its unknown action and
        // not for its encoding.
        write("accented.scenario", "0 place radio\n0 jump\xC3\xA9\n");
        write("unreadable.scenario", GOOD_SCENARIO);
        // The mode is dropped only after the content is written. Root's capabilities override it,
        // so the row that reads this file runs its child as bound_by_permissions.
        ASSERT_EQ(chmod((folder + "/unreadable.scenario").c_str(), 0), 0);
        write("f", "a file where a folder is asked for");
        fs::create_directory(folder + "/d.png");
        fs::create_directory(folder + "/full");
        fs::create_directory(folder + "/read-only");
        // Mode 0555 lets the folder be entered and listed but nothing be created in it, so a
        // command can find it there and still fail to write.
        ASSERT_EQ(chmod((folder + "/read-only").c_str(), 0555), 0);
    }
    void TearDown() override { remove_folder(folder); }

    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a child is started. A name may hold folders, which must exist already.
    void write(const std::string &name, const std::string &bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }

    // The names under the test's folder that a failed write would leave.
    std::vector<std::string> partial_files() const {
        std::vector<std::string> found;
        // The walk goes into subfolders too, since a command may have been writing into an output
        // folder below this one.
        for (const auto &entry : fs::recursive_directory_iterator(folder))
            if (entry.path().filename().string().find(".partial-") != std::string::npos)
                found.push_back(entry.path().string());
        return found;
    }

    // Taking the array by reference lets the compiler deduce the number of rows, so a row can be
    // added without a count to keep in step.
    template <size_t N>
    void expect_refusals(const Refusal (&cases)[N]);

    std::string folder;
};

// Each case's exit code and first line on stderr, nothing on stdout,
// printable text, and no half-written file left.
template <size_t N>
void CommandErrorsTest::expect_refusals(const Refusal (&cases)[N]) {
    for (const Refusal &c : cases) {
        // The trace adds the row's name to each failure below, which otherwise would not tell
        // which of the many rows it came from.
        SCOPED_TRACE(c.name);
        // Stays empty for a plain row, which the hook below tests for before calling it.
        std::function<bool()> prepare;
        if (c.child == Child::bound_by_permissions) prepare = become_user_bound_by_permissions;
        if (c.child == Child::file_size_limited) prepare = limit_file_size;
        // A command that does not end by itself (a serve that served) is ended.
        ProcessResult result = run_panelbench(c.arguments, folder, [&prepare] {
            // A pending alarm is kept across exec, so one set here also bounds the command itself:
            // SIGALRM ends it after 10 seconds. It has to be set in the hook, as an alarm in the
            // test's own process would end the test.
            alarm(10);
            // An empty function counts as false, so a plain row passes with the alarm alone; for
            // the others the result of setting the limit is handed back.
            return !prepare || prepare();
        });
        EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
        EXPECT_EQ(first_line(result.err), c.message);
        EXPECT_EQ(result.out, "") << "a refusal prints nothing else";
        // This looks at all of stderr, not just at the first line, so usage or other lines after
        // the message must be printable as well.
        EXPECT_TRUE(printable_lines(result.err)) << result.err;
        // The folder is shared by the rows, so a partial file left by one row fails that row and
        // each one after it; the first failure names the culprit.
        EXPECT_EQ(partial_files(), std::vector<std::string>{});
    }
}

TEST_F(CommandErrorsTest, EachRefusalHasItsExitCodeAndAMessageWithTheReason) {
    // Paths are expected as they were typed, relative to the test's folder, which is the child's
    // working folder. Where a limit depends on another option the message shows the value in
    // force: with --max-speed 60, a --step of 61 is refused as above "the top speed (60 kt)". The
    // escaped rows expect a backslash, an x and two hex digits as text, hence the doubled
    // backslashes.
    static const Refusal CASES[] = {
        {{"run", "missing.scenario"}, Child::plain, 2,
         "panelbench run: missing.scenario: cannot read the scenario file: No such file or "
         "directory",
         "a scenario file that is not there"},
        {{"run", "."}, Child::plain, 2, "panelbench run: .: is a folder, not a scenario file",
         "a folder given as the scenario"},
        {{"run", "binary.scenario"}, Child::plain, 2,
         "panelbench run: binary.scenario: is a binary file, not a scenario file (byte 0x1A on "
         "line 2)",
         "a binary file given as the scenario"},
        {{"run", "latin1.scenario"}, Child::plain, 2,
         "panelbench run: latin1.scenario:2: is not UTF-8 text (byte 0xE9 in column 22); save "
         "it as UTF-8",
         "a Latin-1 scenario file"},
        {{"run", "utf16.scenario"}, Child::plain, 2,
         "panelbench run: utf16.scenario: is UTF-16 text; save it as UTF-8",
         "a UTF-16 scenario file, as Notepad saves 'Unicode'"},
        {{"run", "accented.scenario"}, Child::plain, 2,
         "panelbench run: accented.scenario:2: expected an action (clock, place, remove, press, "
         "drag, release, set, ramp, snapshot, chart, expect, memories, wait) after the time, found "
         "'jump\\xC3\\xA9'",
         "a word with bytes outside ASCII is shown escaped"},
        {{"\x1B[31m"}, Child::plain, 2, "panelbench: unknown subcommand '\\x1B[31m'",
         "a subcommand with a control byte is shown escaped"},
        {{"render", "--scale", "\x07"}, Child::plain, 2,
         "panelbench render: expected a whole number from 1 to 16 after --scale, found '\\x07' "
         "(see panelbench render --help)",
         "an option value with a control byte is shown escaped"},
        {{"render", "--out", "d.png"}, Child::plain, 2,
         "panelbench render: cannot write d.png: Is a directory", "a picture onto a folder"},
        {{"render", "--out", "big.png"}, Child::file_size_limited, 2,
         "panelbench render: cannot write big.png: File too large",
         "a picture larger than the process may write"},
        {{"run", "good.scenario", "--quiet", "--out", "f/results"}, Child::plain, 2,
         "panelbench run: cannot create the output folder f/results: Not a directory",
         "an output folder below a file"},
        {{"run", "good.scenario", "--quiet", "--out", "f"}, Child::plain, 2,
         "panelbench run: cannot create the output folder f: File exists (not a folder)",
         "an output folder where a file is"},
        {{"run", "good.scenario", "--quiet", "--out", ""}, Child::plain, 2,
         "panelbench run: --out takes a DIR (see panelbench run --help)",
         "an empty output folder, once the working folder"},
        {{"run", "good.scenario", "--quiet", "--profile", ""}, Child::plain, 2,
         "panelbench run: --profile takes a DIR (see panelbench run --help)",
         "an empty profile, once the default's"},
        {{"slats", "--out", "f/slats.svg"}, Child::plain, 2,
         "panelbench slats: cannot create the output folder f: File exists (not a folder)",
         "a chart below a file"},
        {{"run", "good.scenario", "--quiet", "--profile", "f/profile"}, Child::plain, 2,
         "panelbench run: cannot create the profile folder f/profile: Not a directory",
         "a profile folder below a file"},
        {{"run", "good.scenario", "--quiet", "--module", "./none.so"}, Child::plain, 2,
         "panelbench run: cannot load module ./none.so: ./none.so: cannot open shared object "
         "file: No such file or directory",
         "a module that is not there"},
        {{"slats", "--out", "charts/slats.svg", "--module", "./none.so"}, Child::plain, 2,
         "panelbench slats: cannot load module ./none.so: ./none.so: cannot open shared object "
         "file: No such file or directory",
         "a chart into a missing folder with a module that is not there: no folder made"},
        {{"help", "bogus"}, Child::plain, 2, "panelbench: unknown subcommand 'bogus'",
         "help on a subcommand there is not"},
        {{"render", "--com", "121.5"}, Child::plain, 2,
         "panelbench render: expected a COM frequency from 100.00 to 199.99 written with two "
         "decimals, such as 121.50, after --com, found '121.5' (see panelbench render --help)",
         "a COM frequency with one decimal: the message gives the rule"},
        {{"render", "--com", "136.975"}, Child::plain, 2,
         "panelbench render: expected a COM frequency from 100.00 to 199.99 written with two "
         "decimals, such as 121.50, after --com, found '136.975' (see panelbench render --help)",
         "a COM frequency with three decimals"},
        {{"slats", "--g-force", "101"}, Child::plain, 2,
         "panelbench slats: expected a G force from 0 to 100 g after --g-force, found '101' (see "
         "panelbench slats --help)",
         "a G force out of range, repeated"},
        {{"slats", "--max-speed", "0"}, Child::plain, 2,
         "panelbench slats: expected a top speed from 0.01 to 1000 kt after --max-speed, found "
         "'0' (see panelbench slats --help)",
         "a top speed out of range, repeated"},
        {{"slats", "--max-speed", "60", "--step", "61"}, Child::plain, 2,
         "panelbench slats: expected a speed step from 0.01 kt up to the top speed (60 kt) after "
         "--step, found '61' (see panelbench slats --help)",
         "a step past the top speed, repeated with the top speed"},
        {{"slats", "--flaps", "0,inf"}, Child::plain, 2,
         "panelbench slats: expected 1 to 6 numbers separated by commas after --flaps, found "
         "'0,inf' (see panelbench slats --help)",
         "a flap value that is no finite number, repeated"},
        // Every command reads its line by the same rows.
        {{"render", "--scael", "2"}, Child::plain, 2,
         "panelbench render: unknown option --scael; did you mean --scale? (see panelbench render "
         "--help)",
         "a misspelt option, with the one meant"},
        {{"serve", "--bogus"}, Child::plain, 2,
         "panelbench serve: unknown option --bogus (see panelbench serve --help)",
         "nothing near: no guess"},
        {{"render", "--scale=0"}, Child::plain, 2,
         "panelbench render: expected a whole number from 1 to 16 after --scale, found '0' (see "
         "panelbench render --help)",
         "--name=value"},
        {{"slats", "--g-force=101"}, Child::plain, 2,
         "panelbench slats: expected a G force from 0 to 100 g after --g-force, found '101' (see "
         "panelbench slats --help)",
         "--name=value, a number"},
        {{"run", "good.scenario", "--quiet=yes"}, Child::plain, 2,
         "panelbench run: --quiet takes no value (see panelbench run --help)", "a flag with a value"},
        {{"render", "--out", ""}, Child::plain, 2,
         "panelbench render: --out takes a FILE (see panelbench render --help)",
         "an empty value: once a picture file ending in ''"},
        {{"serve", "--record="}, Child::plain, 2,
         "panelbench serve: --record takes a FILE (see panelbench serve --help)",
         "an empty value after ="},
        {{"slats", "--", "--out"}, Child::plain, 2,
         "panelbench slats: unexpected argument '--out' (see panelbench slats --help)",
         "after --, an option's name is an argument"},
    };
    expect_refusals(CASES);
    // The slats row with the missing module names charts/slats.svg. The folder must still be
    // absent after it, which holds only if the module is tried before the output folder is
    // created.
    EXPECT_FALSE(fs::exists(folder + "/charts")) << "a refusal makes no folder";
}

// Root runs these with the capabilities that override permissions given
// up, so it still reaches the build wherever the clone is, /root included.
TEST_F(CommandErrorsTest, RefusalsForLackOfPermissionNameThePathAndTheReason) {
    // A run that needs no file of the test shows whether such a user can start the program at all.
    // Without this probe a build folder closed to that user would make each row fail for a reason
    // other than the one it tests.
    ProcessResult probe = run_panelbench({"--version"}, folder, become_user_bound_by_permissions);
    if (probe.exit_code != 0)
        GTEST_SKIP() << "a user bound by permissions cannot run " << PANELBENCH_PATH << " in "
                     << folder << " here, so nothing can be refused for lack of permission";
    // The two --out rows fail at different steps: read-only/results has to be created and cannot
    // be, while read-only is there already, so the first failure is the write of face.png inside
    // it.
    static const Refusal CASES[] = {
        {{"run", "unreadable.scenario"}, Child::bound_by_permissions, 2,
         "panelbench run: unreadable.scenario: cannot read the scenario file: Permission denied",
         "a scenario file without read permission"},
        {{"run", "good.scenario", "--quiet", "--out", "read-only/results"},
         Child::bound_by_permissions, 2,
         "panelbench run: cannot create the output folder read-only/results: Permission denied",
         "an output folder in a folder without write permission"},
        {{"run", "good.scenario", "--quiet", "--out", "read-only"}, Child::bound_by_permissions, 2,
         "panelbench run: cannot write read-only/face.png: Permission denied",
         "an output folder without write permission: the snapshot's reason, no more"},
        {{"run", "good.scenario", "--quiet", "--profile", "read-only", "--out", "results"},
         Child::bound_by_permissions, 2,
         "panelbench run: the profile read-only cannot keep the radio's memories: cannot write "
         "read-only: Permission denied",
         "a profile without write permission, once a FAILED expectation where a store was lost"},
        {{"render", "--profile", "read-only", "--out", "face.png"}, Child::bound_by_permissions, 2,
         "panelbench render: the profile read-only cannot keep the radio's memories: cannot write "
         "read-only: Permission denied",
         "render with a profile without write permission"},
        {{"serve", "--port", "0", "--record", "read-only/recorded.scenario"}, Child::bound_by_permissions, 2,
         "panelbench serve: cannot record into read-only/recorded.scenario: cannot write read-only: "
         "Permission denied",
         "a recording into a folder without write permission, once told only at the stop"},
    };
    expect_refusals(CASES);
}

TEST_F(CommandErrorsTest, FullDiskIsNamedWithItsReason) {
    if (!private_mounts_available()) GTEST_SKIP() << "this process cannot have mounts of its own";
    std::string full = folder + "/full";
    ProcessResult result =
        run_panelbench({"render", "--scale", "3", "--out", "full/face.png"}, folder, [&] {
            // The order matters: the mount must come after the child has a mount namespace of its
            // own, and && skips it when that fails. Otherwise the small tmpfs could cover the
            // folder for other processes too.
            return enter_private_mount_namespace() &&
                   mount_small_tmpfs(full.c_str(), SMALL_TMPFS_KB);
        });
    EXPECT_EQ(result.exit_code, 2) << result.err;
    // The whole of stderr is compared here, line feed included, so a second line would fail the
    // test.
    EXPECT_EQ(result.err, "panelbench render: cannot write full/face.png: No space left on device\n");
    EXPECT_TRUE(fs::is_empty(full)) << "the mount is gone with the child; nothing was written here";
}

// The field printed is sought on stdout by the test of missing folders, but
// AMistypedSubcommandIsNamedWithItsNearestAndTheOneLineUsage reuses this type and compares it with
// stderr.
struct Acceptance {
    std::vector<std::string> arguments;
    const char *printed;  // a line of what it prints on stdout
    const char *name;
};

TEST_F(CommandErrorsTest, MissingOutputFoldersAreCreatedAndNamedAndBomsAccepted) {
    // Each of the first three rows names a folder no other row uses, because the "Created the
    // folder" line is expected only when the folder was missing. The last row writes into the
    // working folder, which exists.
    static const Acceptance CASES[] = {
        {{"run", "good.scenario", "--quiet", "--out", "new/results"},
         "Created the folder new/results", "run into a missing folder and its missing parent"},
        {{"render", "--out", "faces/face.png"}, "Created the folder faces",
         "render into a missing folder"},
        {{"slats", "--out", "charts/slats.svg"}, "Created the folder charts",
         "slats into a missing folder"},
        {{"run", "bom.scenario", "--quiet", "--out", "."},
         "Passed: 2 lines, 2 update cycles. Results in .:", "a UTF-8 file with a byte order mark"},
    };
    for (const Acceptance &c : CASES) {
        SCOPED_TRACE(c.name);
        ProcessResult result = run_panelbench(c.arguments, folder);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // The line feeds around both texts make this a match of a whole line: "Created the folder
        // new" would not be found in "Created the folder new/results". The one put before the
        // output lets its first line match too.
        EXPECT_NE(("\n" + result.out).find("\n" + std::string(c.printed) + "\n"), std::string::npos)
            << result.out;
    }
    // The messages alone do not prove the work was done, so the files are looked for after all
    // rows have run. face.png is the name the snapshot in GOOD_SCENARIO gives.
    EXPECT_TRUE(fs::is_regular_file(folder + "/new/results/face.png"));
    EXPECT_TRUE(fs::is_regular_file(folder + "/faces/face.png"));
    EXPECT_TRUE(fs::is_regular_file(folder + "/charts/slats.svg"));
}

// A module named without a folder was looked for where the system keeps
// its libraries, and "cannot open shared object file" though it was there.
TEST_F(CommandErrorsTest, AModuleNamedWithoutAFolderIsTheOneInTheWorkingFolder) {
    // The copy gives the module a name without a slash that exists in the working folder. dlopen
    // looks for such a name on the library search path, not there, so the command has to make a
    // path of it.
    fs::copy_file(default_module_path(), folder + "/TaveloGau.so");
    ProcessResult result =
        run_panelbench({"render", "--module", "TaveloGau.so", "--out", "face.png"}, folder);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::is_regular_file(folder + "/face.png"));
}

TEST_F(CommandErrorsTest, AMistypedSubcommandIsNamedWithItsNearestAndTheOneLineUsage) {
    static const char USAGE[] =
        "usage: panelbench SUBCOMMAND [OPTIONS]   (panelbench help: the subcommands)\n";
    static const Acceptance CASES[] = {
        {{"rnu"}, "panelbench: unknown subcommand 'rnu'; did you mean 'run'?", "run, swapped"},
        {{"help", "rendr"}, "panelbench: unknown subcommand 'rendr'; did you mean 'render'?",
         "help on render, a letter left out"},
        {{"bogus"}, "panelbench: unknown subcommand 'bogus'", "nothing near: no guess"},
    };
    for (const Acceptance &c : CASES) {
        SCOPED_TRACE(c.name);
        ProcessResult result = run_panelbench(c.arguments, folder);
        EXPECT_EQ(result.exit_code, 2);
        // Comparing all of stderr fixes the layout as well: the message on one line, the usage on
        // the next, and nothing after it.
        EXPECT_EQ(result.err, std::string(c.printed) + "\n" + USAGE);
        EXPECT_EQ(result.out, "");
    }
}

// A memory file that is a symbolic link is replaced by a regular file on
// the first store, its target left as it was: run says so before it plays.
TEST_F(CommandErrorsTest, RunWarnsAtStartWhenTheMemoryFileIsASymbolicLink) {
    struct Case {
        const char *link_to;  // null: a regular file
        const char *warning;  // the first line on stderr; empty for none
    };
    // The relative link starts from the folder that holds it, so ../../elsewhere.bcd climbs out of
    // "FSX Tavelo" and p, and the warning names it as elsewhere.bcd, seen from the working folder.
    // The absolute link is named in full; %FOLDER% stands for the test's folder, known only at run
    // time.
    const Case CASES[] = {
        {nullptr, ""},
        {"../../elsewhere.bcd",
         "panelbench run: warning: the memory file p/FSX Tavelo/StoredFrequencies.bcd is a symbolic link to "
         "elsewhere.bcd: the radio loads what it leads to, but the first store puts a regular file in the "
         "link's place and leaves elsewhere.bcd as it was"},
        {"%FOLDER%/elsewhere.bcd",
         "panelbench run: warning: the memory file p/FSX Tavelo/StoredFrequencies.bcd is a symbolic link to "
         "%FOLDER%/elsewhere.bcd: the radio loads what it leads to, but the first store puts a regular file "
         "in the link's place and leaves %FOLDER%/elsewhere.bcd as it was"},
    };
    const auto in_folder = [this](std::string text) {
        // Each pass replaces one marker, 8 characters long, until find reports none. The text is
        // taken by value, so the row keeps its markers; a text without one comes back unchanged.
        for (size_t at; (at = text.find("%FOLDER%")) != std::string::npos;) text.replace(at, 8, folder);
        return text;
    };
    // The links' target lies outside p, so it outlives the clearing of p before each case.
    write("elsewhere.bcd", std::string(16, '\0'));
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.link_to ? c.link_to : "a regular file");
        // Each case starts from a new profile, so neither the link nor a file stored by the case
        // before is still there. remove_all removes a symbolic link itself and does not follow it.
        fs::remove_all(folder + "/p");
        fs::create_directories(folder + "/p/FSX Tavelo");
        const std::string file = folder + "/p/FSX Tavelo/StoredFrequencies.bcd";
        if (c.link_to)
            fs::create_symlink(in_folder(c.link_to), file);
        else
            write("p/FSX Tavelo/StoredFrequencies.bcd", std::string(16, '\0'));
        ProcessResult result = run_panelbench({"run", "good.scenario", "--quiet", "--profile", "p"}, folder);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(first_line(result.err), in_folder(c.warning));
    }
}

TEST_F(CommandErrorsTest, VersionAndHelpAnswerOnStdout) {
    ProcessResult version = run_panelbench({"--version"}, folder);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string("panelbench ") + PROJECT_VERSION + "\n");
    ProcessResult help = run_panelbench({"help"}, folder);
    EXPECT_EQ(help.exit_code, 0);
    // The two spellings are compared with each other, so the help text is not copied here. The
    // search for the run line below rules out two outputs that agree only because both are empty.
    EXPECT_EQ(help.out, run_panelbench({"--help"}, folder).out);
    EXPECT_NE(help.out.find("\n  run "), std::string::npos) << help.out;
    for (const char *on_help : {"help", "--help"}) {
        SCOPED_TRACE(std::string("help ") + on_help);
        ProcessResult help_on_help = run_panelbench({"help", on_help}, folder);
        EXPECT_EQ(help_on_help.exit_code, 0) << help_on_help.err;
        EXPECT_EQ(help_on_help.out, help.out) << "help is a subcommand of its own";
    }
    for (const char *subcommand : {"run", "render", "slats", "serve"}) {
        SCOPED_TRACE(subcommand);
        ProcessResult on_one = run_panelbench({"help", subcommand}, folder);
        EXPECT_EQ(on_one.exit_code, 0);
        EXPECT_EQ(on_one.out, run_panelbench({subcommand, "--help"}, folder).out);
        // rfind with position 0 can match only at the start, so this tests that the help begins
        // with the subcommand's usage line.
        EXPECT_EQ(on_one.out.rfind(std::string("usage: panelbench ") + subcommand, 0), 0u)
            << on_one.out;
    }
}

// --help anywhere before -- is the help, whatever else the line holds:
// render --scale 0 --help once said the scale was bad, run --help did not.
TEST_F(CommandErrorsTest, HelpAnywhereOnTheLineIsTheHelpInEveryCommand) {
    // The bad part stands before --help in some rows and after it in another, so neither stopping
    // at the first error nor reading on past the help would pass them all.
    const struct {
        std::vector<std::string> arguments;
        const char *name;
    } CASES[] = {
        {{"render", "--scale", "0", "--help"}, "render after a bad value"},
        {{"run", "--bogus", "-h"}, "run after an unknown option"},
        {{"slats", "--help", "--step", "x"}, "slats before a bad value"},
        {{"serve", "extra", "--help"}, "serve after an argument"},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.name);
        ProcessResult result = run_panelbench(c.arguments, folder);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // The first argument is the subcommand, so each row is held against that command's plain
        // --help.
        EXPECT_EQ(result.out, run_panelbench({c.arguments[0], "--help"}, folder).out);
    }
}

TEST_F(CommandErrorsTest, AScenarioNamedLikeAnOptionIsReadAfterTheDoubleDash) {
    // The leading dash makes the name look like an option. The command's real options have to
    // stand before the --, since whatever follows it is taken as an argument.
    write("-x.scenario", GOOD_SCENARIO);
    ProcessResult result =
        run_panelbench({"run", "--quiet", "--out=results", "--", "-x.scenario"}, folder);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::exists(folder + "/results/face.png"));
}

}  // namespace
