// The memory file in a temporary profile: what a load takes from it and
// what a store leaves in it.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "tests/module_fixture.h"
#include "tests/save_names.h"

namespace fs = std::filesystem;

namespace {

// The memories of channels 1 to 4 when nothing was loaded. Each float is the plain number of a
// frequency code: 8448 is 0x2100, 8546 is 0x2162 and 9506 is 0x2522.
const std::vector<float> INITIAL_MEMORIES{8448.0f, 8448.0f, 8546.0f, 9506.0f};

class StoredFrequenciesTest : public ModuleTest {
protected:
    // The code each memory channel tunes to, read by selecting it.
    std::vector<uint32_t> recalled_codes(GaugeInstance &radio) {
        // Works with the power off as well, as the load cases use it, and leaves channel 4
        // selected and tuned.
        std::vector<uint32_t> codes;
        for (int channel = 1; channel <= 4; ++channel) {
            select(radio, channel);
            codes.push_back(host.com_radio().code());
        }
        return codes;
    }

    // The file is read while the gauge is placed, so it has to be in its final state before this
    // call.
    std::vector<uint32_t> recalled_codes_after_load() {
        return recalled_codes(place_radio());
    }
};

std::vector<uint32_t> codes_of(const std::vector<float> &slots) {
    std::vector<uint32_t> codes;
    for (float slot : slots) codes.push_back(static_cast<uint32_t>(slot));
    return codes;
}

TEST_F(StoredFrequenciesTest, FileFormatIsFourLittleEndianFloats) {
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    // 0x2150 is 8528, whose float has the bit pattern 0x46054000; lowest byte first, that is 00 40
    // 05 46.
    store(radio, 1, 0x2150);
    std::vector<unsigned char> bytes = read_memory_file();
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4),
              (std::vector<unsigned char>{0x00, 0x40, 0x05, 0x46}))
        << "121.50 is the float 8528.0";
}

TEST_F(StoredFrequenciesTest, WithNoFileTheFolderIsMadeAndTheFirstStoreWritesSixteenBytes) {
    GaugeInstance &radio = place_radio();
    // Placing the gauge makes the folder but not the file; the file appears with the first store.
    EXPECT_TRUE(fs::is_directory(memory_folder()));
    EXPECT_FALSE(fs::exists(memory_file()));
    EXPECT_EQ(recalled_codes(radio), codes_of(INITIAL_MEMORIES));
    turn_power(radio, 1);
    store(radio, 2, 0x1990);
    // A store writes all four slots, not just its own, so the three untouched channels appear in
    // the new file with their initial memories.
    EXPECT_EQ(slots_of_file(read_memory_file()),
              (std::vector<float>{8448.0f, float(0x1990), 8546.0f, 9506.0f}));
}

struct FileContentCase {
    std::vector<unsigned char> bytes;
    std::vector<uint32_t> expected_codes;
    const char *name;
};

std::vector<unsigned char> concat(std::vector<unsigned char> a, const std::vector<unsigned char> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(StoredFrequenciesTest, LoadTakesTheWholeValidSlotsAndKeepsTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<unsigned char> four = file_bytes_of_slots({float(0x1800), float(0x2280), float(0x2340), float(0x2680)});
    // A slot is taken when its four bytes are all there and its value, with the fraction dropped,
    // fits 32 unsigned bits; otherwise that channel alone keeps its initial memory. So -0.5
    // becomes 0 and 4294967040, the largest float below 2^32, is taken, while -1 and 2^32 are not.
    // In the 6-byte file slot 1 is whole, and the two bytes of slot 2 are ignored.
    const FileContentCase CASES[] = {
        {four, {0x1800, 0x2280, 0x2340, 0x2680}, "16 bytes, floats with 0x0A, 0x0D, 0x1A bytes"},
        {concat(four, {1, 2, 3, 4, 5}), {0x1800, 0x2280, 0x2340, 0x2680}, "longer: first 16 bytes"},
        {file_bytes_of_slots({float(0x1800), float(0x2280)}), {0x1800, 0x2280, 0x2162, 0x2522}, "8 bytes: two slots"},
        {concat(file_bytes_of_slots({float(0x1800)}), {0x00, 0x00}), {0x1800, 0x2100, 0x2162, 0x2522}, "ends inside slot 2"},
        {{}, {0x2100, 0x2100, 0x2162, 0x2522}, "empty file"},
        {file_bytes_of_slots({nan, inf, -inf, float(0x1855)}), {0x2100, 0x2100, 0x2162, 0x1855}, "NaN and infinities"},
        {file_bytes_of_slots({-1.0f, -0.5f, 4294967296.0f, 4294967040.0f}), {0x2100, 0, 0x2162, 4294967040u}, "-1, -0.5, 2^32, largest"},
        {file_bytes_of_slots({8448.75f, 0.0f, 1e30f, 3.0f}), {8448, 0, 0x2162, 3}, "fractions truncate, 1e30 kept out"},
    };
    for (const FileContentCase &c : CASES) {
        SCOPED_TRACE(c.name);
        // Each case needs a module fresh from its initial state: a slot the file can't fill would
        // otherwise show a code loaded by the case before.
        reload_module();
        write_memory_file(c.bytes);
        EXPECT_EQ(recalled_codes_after_load(), c.expected_codes);
    }
}

TEST_F(StoredFrequenciesTest, FrequenciesWithLineEndAndEndOfFileBytesSurviveAStore) {
    // 122.80, 123.40 and 126.80 have 0x0A, 0x0D and 0x1A among their bytes.
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    // 0x2280 is 8832, the float 0x460A0000; the next two are 0x460D0000 and 0x461A0000. A file in
    // Windows text mode would gain a 0x0D before each 0x0A and end at 0x1A when read, so these
    // codes show that the bytes pass unchanged.
    store(radio, 1, 0x2280);
    store(radio, 2, 0x2340);
    store(radio, 3, 0x2680);
    std::vector<unsigned char> bytes = read_memory_file();
    ASSERT_EQ(bytes.size(), 16u);
    bool has[3] = {false, false, false};
    // Each flag stays set once its byte has been seen, so one pass over the file serves all three.
    for (unsigned char b : bytes) has[0] |= b == 0x0A, has[1] |= b == 0x0D, has[2] |= b == 0x1A;
    EXPECT_TRUE(has[0] && has[1] && has[2]) << "the fixture holds all three bytes";
    EXPECT_EQ(recalled_codes_after_load(), (std::vector<uint32_t>{0x2280, 0x2340, 0x2680, 0x2522}));
}

TEST_F(StoredFrequenciesTest, ALongerFileIsCutToSixteenBytesByTheNextStore) {
    write_memory_file(std::vector<unsigned char>(40, 0x11));
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    // Merely written over in place, the file would keep its old bytes 16 to 39 and still be 40
    // long.
    store(radio, 4, 0x3000);
    EXPECT_EQ(read_memory_file().size(), 16u);
}

TEST_F(StoredFrequenciesTest, EverySetUpReloadsTheFile) {
    GaugeInstance &radio = place_radio();
    // Written only after the gauge was placed, so the radio still recalls the initial memories;
    // set_up() then reads the file again without the module being reloaded.
    write_memory_file(file_bytes_of_slots({float(0x1805), float(0x1810), float(0x1815), float(0x1820)}));
    EXPECT_EQ(recalled_codes(radio), codes_of(INITIAL_MEMORIES)) << "loaded before the file existed";
    host.set_up(radio);
    EXPECT_EQ(recalled_codes(radio), (std::vector<uint32_t>{0x1805, 0x1810, 0x1815, 0x1820}));
}

TEST_F(StoredFrequenciesTest, APlainFileNamedLikeTheFolderMakesEverySaveFailQuietly) {
    { std::ofstream(memory_folder()) << "not a folder"; }
    // A regular file now holds the folder's name, so the folder can't be made and no file can be
    // opened below it. Placing the gauge and storing must both get past that.
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    store(radio, 3, 0x1800);
    EXPECT_TRUE(fs::is_regular_file(memory_folder()));
    EXPECT_EQ(last_event(KEY_COM_RADIO_SET)->value, 0x1800u) << "the store still tunes";
    // Going to channel 1 first tunes the radio away from 0x1800. Without that, the last check
    // would only see the code the store itself had sent.
    select(radio, 1);
    select(radio, 3);
    EXPECT_EQ(host.com_radio().code(), 0x1800u) << "kept in memory";
}

// A save writes its new file under the first of the names
// StoredFrequencies.n00 to .n15 that nothing holds. With all of them taken
// it saves nothing and touches none of them.
TEST_F(StoredFrequenciesTest, WithEveryTemporaryNameTakenTheStoreSavesNothingAndRemovesNothing) {
    const std::vector<unsigned char> old_bytes = file_bytes_of_slots({1.0f, 2.0f, 3.0f, 4.0f});
    write_memory_file(old_bytes);
    std::vector<std::string> taken;
    for (int index = 0; index < TEMPORARY_NAMES; ++index) {
        taken.push_back(temporary_path(memory_folder(), index));
        ASSERT_TRUE(fs::create_directory(taken.back()));
    }
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    store(radio, 2, 0x1800);
    EXPECT_EQ(read_memory_file(), old_bytes);
    for (const std::string &path : taken) EXPECT_TRUE(fs::is_directory(path)) << path;
    EXPECT_EQ(std::distance(fs::directory_iterator(memory_folder()), fs::directory_iterator()), 17);
}

TEST_F(StoredFrequenciesTest, AMissingProfileFolderLoadsNothingAndSavesNothing) {
    // Set before the gauge is placed, because the folder is looked for at set up.
    setenv("USERPROFILE", (profile + "/missing").c_str(), 1);
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    store(radio, 2, 0x1800);
    EXPECT_FALSE(fs::exists(profile + "/missing"));
    // The missing folder was the only place named, so an empty profile shows that nothing was
    // written beside it either.
    EXPECT_TRUE(fs::is_empty(profile));
}

// The folder stage runs only when the radio is set up: a profile folder
// made after that stays unknown to the radio until it is set up again, and
// the kernel hears why each store is lost.
TEST_F(StoredFrequenciesTest, AProfileFolderMissingAtSetUpStaysMissingWhenMadeLater) {
    const std::string missing = profile + "/missing";
    setenv("USERPROFILE", missing.c_str(), 1);
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    // Made after set up and before the store: by the time the store runs the folder exists, but
    // the radio doesn't look for it again.
    ASSERT_TRUE(fs::create_directory(missing));
    // Has to exist before the store whose message it is to collect.
    LostStores lost;
    store(radio, 2, 0x1800);
    EXPECT_TRUE(fs::is_empty(missing)) << "the store writes nothing";
    ASSERT_EQ(lost.reasons().size(), 1u);
    // The reason is the one found at set up, so it still says the folder is missing although it
    // has since been made.
    EXPECT_EQ(lost.reasons()[0], "cannot find " + missing + ": No such file or directory");
    select(radio, 1);
    select(radio, 2);
    EXPECT_EQ(host.com_radio().code(), 0x1800u) << "kept in memory";

    host.set_up(radio);
    store(radio, 2, 0x1800);
    std::vector<float> slots = slots_of_file(file_bytes(missing + "/FSX Tavelo/StoredFrequencies.bcd"));
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[1], float(0x1800))
        << "set up again, the radio finds the folder";
    // Still the one reason from the first store: the store after the second set up was not
    // reported as lost.
    EXPECT_EQ(lost.reasons().size(), 1u);
}

// While the radio knows no file, every store is lost for the reason its
// set-up found no folder, not only the first; set up again with the folder
// there, it stores and hears nothing more.
TEST_F(StoredFrequenciesTest, EveryStoreWhileTheRadioKnowsNoFileTellsWhyItsSetUpFoundNone) {
    const std::string missing = profile + "/missing";
    setenv("USERPROFILE", missing.c_str(), 1);
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    LostStores lost;
    store(radio, 2, 0x1800);
    store(radio, 3, 0x1805);
    const std::string reason = "cannot find " + missing + ": No such file or directory";
    EXPECT_EQ(lost.reasons(), (std::vector<std::string>{reason, reason}));
    ASSERT_TRUE(fs::create_directory(missing));
    host.set_up(radio);
    store(radio, 2, 0x1800);
    EXPECT_EQ(lost.reasons().size(), 2u) << "the store landed";
    EXPECT_EQ(file_bytes(missing + "/FSX Tavelo/StoredFrequencies.bcd").size(), 16u);
}

// A profile missing at set-up once counted as found had the store write the
// file as soon as the profile and its memory folder were made.
TEST_F(StoredFrequenciesTest, AProfileAndMemoryFolderMadeAfterSetUpGetNoFile) {
    const std::string missing = profile + "/missing";
    setenv("USERPROFILE", missing.c_str(), 1);
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    ASSERT_TRUE(fs::create_directories(missing + "/FSX Tavelo"));
    LostStores lost;
    store(radio, 2, 0x1800);
    EXPECT_TRUE(fs::is_empty(missing + "/FSX Tavelo")) << "the store writes nothing";
    ASSERT_EQ(lost.reasons().size(), 1u);
    EXPECT_EQ(lost.reasons()[0], "cannot find " + missing + ": No such file or directory");
}

// A set-up that finds no profile after a good one leaves the radio with
// the path it had: a store then tries that path and is told the save's own
// reason, not why the set-up failed; once the folder is back, stores land.
TEST_F(StoredFrequenciesTest, AFailedSetUpAfterAGoodOneKeepsThePathAndTheSaveTellsItsOwnReason) {
    const std::string own = profile + "/own";
    ASSERT_TRUE(fs::create_directory(own));
    setenv("USERPROFILE", own.c_str(), 1);
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    LostStores lost;
    store(radio, 2, 0x1800);
    const std::string file = own + "/FSX Tavelo/StoredFrequencies.bcd";
    ASSERT_EQ(file_bytes(file).size(), 16u);

    fs::remove_all(own);
    host.set_up(radio);
    store(radio, 3, 0x1805);
    EXPECT_EQ(lost.reasons(), (std::vector<std::string>{"cannot create " + own +
                                                        "/FSX Tavelo/StoredFrequencies.n00: No such file or directory"}))
        << "the save's reason, not the set-up's";
    EXPECT_FALSE(fs::exists(own)) << "the store makes no folder";

    ASSERT_TRUE(fs::create_directories(own + "/FSX Tavelo"));
    store(radio, 4, 0x1810);
    EXPECT_EQ(lost.reasons().size(), 1u) << "the store landed";
    std::vector<float> slots = slots_of_file(file_bytes(file));
    ASSERT_EQ(slots.size(), 4u) << "the remembered path";
    EXPECT_EQ(slots[1], float(0x1800));
    EXPECT_EQ(slots[2], float(0x1805)) << "the lost store stayed in memory";
    EXPECT_EQ(slots[3], float(0x1810));
}

// A memory file that is a symbolic link: the radio loads the file it leads
// to, and the first store renames its new file over the link, never
// writing through it, so the link becomes a regular file and the file it
// led to keeps its old bytes.
TEST_F(StoredFrequenciesTest, AMemoryFileThatIsALinkBecomesARegularFileAtTheFirstStore) {
    const std::vector<unsigned char> old_bytes =
        file_bytes_of_slots({float(0x1805), float(0x1810), float(0x1815), float(0x1820)});
    const std::string target = profile + "/elsewhere.bcd";
    write_file_bytes(target, old_bytes);
    fs::create_directory(memory_folder());
    fs::create_symlink(target, memory_file());
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    select(radio, 3);
    EXPECT_EQ(host.com_radio().code(), 0x1815u) << "loaded from the file the link leads to";
    store(radio, 2, 0x1800);
    EXPECT_FALSE(fs::is_symlink(memory_file()));
    EXPECT_EQ(slots_of_file(read_memory_file()),
              (std::vector<float>{float(0x1805), float(0x1800), float(0x1815), float(0x1820)}));
    EXPECT_EQ(file_bytes(target), old_bytes) << "the link's target as it was";
}

// Sets HOME for the scope, then puts it back as it was.
class ScopedHome {
public:
    explicit ScopedHome(const std::string &home) {
        // The value is copied before setenv(), which may make the pointer from getenv() invalid.
        // When HOME is not set, saved_ stays empty, and the destructor then removes the variable
        // instead of setting it.
        if (const char *saved = getenv("HOME")) saved_ = saved;
        setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome() {
        if (saved_.empty())
            unsetenv("HOME");
        else
            setenv("HOME", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

TEST_F(StoredFrequenciesTest, HomeStandsInForAnUnsetProfileVariable) {
    // HOME points to the profile that read_memory_file() reads, so the slots below are found only
    // if the radio really turned to HOME.
    ScopedHome home(profile);
    unsetenv("USERPROFILE");
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    store(radio, 1, 0x1800);
    EXPECT_EQ(slots_of_file(read_memory_file()),
              (std::vector<float>{float(0x1800), 8448.0f, 8546.0f, 9506.0f}));
}

// Makes a folder below `base` whose path is `length` characters long, of
// names at most 200 characters long, and returns its path.
std::string make_deep_folder(const std::string &base, size_t length) {
    std::string deep = base + "/";
    // Adds names of up to 200 characters, since common file systems allow no more than 255 in one
    // name. With a base of 20 characters and a length of 300: 21 with the slash, 221 after the
    // first name, 222 with its slash, then 78 more make 300. The base has to be shorter than the
    // length, or the path comes out too long.
    while (deep.size() < length) {
        size_t room = length - deep.size();
        deep += std::string(std::min<size_t>(room, 200), 'p');
        if (deep.size() < length) deep += "/";
    }
    // With an error code the call doesn't throw; the error is dropped and the path returned
    // whether or not the folder could be made.
    std::error_code made;
    fs::create_directories(deep, made);
    return deep;
}

// A profile path longer than 216 characters once overflowed the 250-byte
// path buffer; now it counts as a missing folder.
TEST_F(StoredFrequenciesTest, ProfilePathsAtAndBeyondTheLongestThatFits) {
    struct Case {
        size_t length;
        bool used;
    };
    // "/FSX Tavelo/StoredFrequencies.bcd" adds 33 characters and the closing zero one more: 216 +
    // 33 + 1 fills the 250 bytes exactly, and 217 would need 251.
    static const Case CASES[] = {{216, true}, {217, false}, {300, false}, {4000, false}};
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.length);
        std::string deep = make_deep_folder(profile, c.length);
        // Stops the test if the temporary profile's own path is already too long to give the
        // wanted length; the limit would then not be tested.
        ASSERT_EQ(deep.size(), c.length);
        setenv("USERPROFILE", deep.c_str(), 1);
        reload_module();
        GaugeInstance &radio = place_radio();
        turn_power(radio, 1);
        store(radio, 1, 0x1800);
        EXPECT_EQ(fs::exists(deep + "/FSX Tavelo/StoredFrequencies.bcd"), c.used);
        // Not even the folder may be made, although its shorter path could still fit the buffer at
        // 217.
        if (!c.used) EXPECT_FALSE(fs::exists(deep + "/FSX Tavelo"));
        turn_power(radio, -1);
    }
}

// Makes `folder` the working directory for the scope, then goes back.
class ScopedWorkingDirectory {
public:
    // saved_ is initialised before the body changes the directory, so it holds the old one. The
    // folder is made if needed and stays on disk after the scope.
    explicit ScopedWorkingDirectory(const std::string &folder) : saved_(fs::current_path()) {
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    ~ScopedWorkingDirectory() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

// The regular files below `folder`, and every entry named like the memory
// folder.
std::vector<std::string> files_and_memory_folders_below(const std::string &folder) {
    std::vector<std::string> found;
    // Other folders are passed over, since the test makes deep ones of its own below the profile.
    // A memory folder counts even when empty, because set up can make it without any file
    // following.
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() || entry.path().filename() == "FSX Tavelo")
            found.push_back(entry.path().string());
    return found;
}

// Without a usable profile a store writes nothing anywhere: not in or
// beside the profile, and not in the working directory either.
TEST_F(StoredFrequenciesTest, WithoutAUsableProfileAStoreWritesNothingAnywhere) {
    struct Case {
        std::string profile_path;
        const char *name;
    };
    // Both deep folders are made here, before the first case runs, and stay for all of them; only
    // a file or a memory folder among them counts as a trace.
    const Case CASES[] = {
        {profile + "/missing", "missing profile folder"},
        {make_deep_folder(profile, 217), "profile path one character too long"},
        {make_deep_folder(profile, 4000), "profile path of 4000 characters"},
    };
    const std::string working = profile + "/working";
    // The working directory lies below the profile, so a file written to a relative path shows in
    // both checks of the loop. The old directory is back when the test body ends, before
    // TearDown() runs.
    ScopedWorkingDirectory in_working(working);
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        setenv("USERPROFILE", c.profile_path.c_str(), 1);
        reload_module();
        GaugeInstance &radio = place_radio();
        turn_power(radio, 1);
        store(radio, 1, 0x1800);
        EXPECT_EQ(last_event(KEY_COM_RADIO_SET)->value, 0x1800u) << "the store still tunes";
        EXPECT_TRUE(fs::is_empty(working)) << "the working directory";
        EXPECT_EQ(files_and_memory_folders_below(profile), std::vector<std::string>{});
        turn_power(radio, -1);
    }
}

}  // namespace
