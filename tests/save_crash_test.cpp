// Saves that a crash cuts short, and saves of two radios at once.
//
// A child process stores in a loop and is killed with SIGKILL at a random
// moment, many times over. After every kill the memory file is 16 bytes and
// holds what one whole save wrote, and at most one save's leftover lies
// beside it; after all of them a store lands and nothing is left beside the
// file. Two radios (two simulators) storing into one profile at once, while
// a third is killed again and again mid-save, never leave an empty or mixed
// file, and neither loses a store.
//
// The leftovers of sixteen killed saves once blocked every later save.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "tests/module_fixture.h"

namespace fs = std::filesystem;

namespace {

const int KILLS = 200;
const int STORES_OF_EACH_RADIO = 150;
// A kill comes this long at most after the child has begun to store:
// several saves' worth, each with its flush to the disk.
const int LONGEST_DELAY_US = 20000;
const int STORES_A_CODE = 4;  // stores in a row of one code before the next
const uint32_t FINAL_CODE = 0x3675;

const std::vector<float> OLD_SLOTS{float(0x1805), float(0x1810), float(0x1815), float(0x1820)};

// The file a radio that loaded OLD_SLOTS writes after storing `code` in
// `channel`.
std::vector<unsigned char> file_with(int channel, uint32_t code) {
    std::vector<float> slots = OLD_SLOTS;
    slots[static_cast<size_t>(channel - 1)] = float(code);
    return file_bytes_of_slots(slots);
}

// What one radio stores in turn, on one channel.
struct StoreLoop {
    int channel;
    uint32_t codes[2];
};

const StoreLoop KILLED_RADIO{2, {0x2250, 0x2375}};
const StoreLoop FIRST_RADIO{3, {0x1190, 0x1295}};
const StoreLoop SECOND_RADIO{4, {0x3000, 0x3105}};

class SaveCrashTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        write_memory_file(file_bytes_of_slots(OLD_SLOTS));
        radio = &place_radio();
        turn_power(*radio, 1);
        whole_files.insert(file_bytes_of_slots(OLD_SLOTS));
    }

    void may_be_written_by(const StoreLoop &loop) {
        for (uint32_t code : loop.codes) whole_files.insert(file_with(loop.channel, code));
    }

    // Stores the loop's codes in turn, `stores` times, or for ever when 0.
    void store_in_a_loop(const StoreLoop &loop, int stores) {
        for (int done = 0; stores == 0 || done < stores;) {
            for (uint32_t code : loop.codes) {
                select(*radio, 0);
                host.com_radio().set_code(code);
                select(*radio, loop.channel);
                for (int i = 0; i < STORES_A_CODE && (stores == 0 || done < stores); ++i, ++done)
                    click_store(*radio);
            }
        }
    }

    // A child that writes one byte to `ready` and then stores for ever.
    pid_t start_storing_child(int ready) {
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(1);
            store_in_a_loop(KILLED_RADIO, 0);
            _exit(0);
        }
        return child;
    }

    // Starts a child storing in a loop, kills it at a random moment once it
    // has begun, and waits for it to end.
    void kill_a_storing_child(std::mt19937 &random) {
        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        pid_t child = start_storing_child(pipe_fds[1]);
        ASSERT_GE(child, 0);
        char byte = 0;
        ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1) << "the child began";
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        std::uniform_int_distribution<int> delay_us(0, LONGEST_DELAY_US);
        usleep(static_cast<useconds_t>(delay_us(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended before the kill, with status " << status;
    }

    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(memory_folder())) {
            std::string name = entry.path().filename().string();
            if (name != "StoredFrequencies.bcd") names.push_back(name);
        }
        return names;
    }

    void expect_a_whole_file(const std::string &when) {
        std::vector<unsigned char> bytes = read_memory_file();
        EXPECT_EQ(bytes.size(), 16u) << when;
        EXPECT_TRUE(whole_files.count(bytes)) << when << ": the file holds no whole save";
    }

    // Stores once more in this process: the store lands and nothing stays
    // beside the file.
    void expect_a_store_to_land() {
        LostStores lost;
        store(*radio, KILLED_RADIO.channel, FINAL_CODE);
        EXPECT_TRUE(lost.reasons().empty()) << lost.reasons()[0];
        EXPECT_EQ(read_memory_file(), file_with(KILLED_RADIO.channel, FINAL_CODE));
        EXPECT_EQ(leftovers(), std::vector<std::string>()) << "left beside the file";
    }

    std::mt19937 seeded_random() {
        unsigned seed = std::random_device{}();
        RecordProperty("seed", std::to_string(seed));
        std::printf("random seed %u\n", seed);
        return std::mt19937(seed);
    }

    GaugeInstance *radio = nullptr;
    std::set<std::vector<unsigned char>> whole_files;
};

TEST_F(SaveCrashTest, AKillAtAnyMomentOfASaveLeavesAWholeFileAndBlocksNoLaterSave) {
    std::mt19937 random = seeded_random();
    may_be_written_by(KILLED_RADIO);
    int kills_inside_a_save = 0;  // those that left the save's file behind
    size_t most_leftovers = 0;
    for (int kill = 1; kill <= KILLS; ++kill) {
        kill_a_storing_child(random);
        if (HasFatalFailure()) return;
        const std::string when = "after kill " + std::to_string(kill);
        expect_a_whole_file(when);
        std::vector<std::string> left = leftovers();
        EXPECT_LE(left.size(), 1u) << when;
        most_leftovers = std::max(most_leftovers, left.size());
        if (!left.empty()) ++kills_inside_a_save;
        if (HasFailure()) return;
    }
    std::printf("%d kills, %d inside a save, at most %zu leftover after one\n", KILLS,
                kills_inside_a_save, most_leftovers);
    RecordProperty("kills_inside_a_save", kills_inside_a_save);
    expect_a_store_to_land();
}

// Two radios each store a number of times into one profile, in children of
// their own, while a third child is started and killed mid-save again and
// again; the test reads the file all along.
TEST_F(SaveCrashTest, TwoRadiosStoringAtOnceBesideCrashingSavesLoseNothingAndMixNothing) {
    std::mt19937 random = seeded_random();
    may_be_written_by(KILLED_RADIO);
    may_be_written_by(FIRST_RADIO);
    may_be_written_by(SECOND_RADIO);
    std::vector<pid_t> radios;
    fflush(nullptr);
    for (const StoreLoop *loop : {&FIRST_RADIO, &SECOND_RADIO}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LostStores lost;
            store_in_a_loop(*loop, STORES_OF_EACH_RADIO);
            for (const std::string &reason : lost.reasons()) std::printf("lost: %s\n", reason.c_str());
            fflush(stdout);
            _exit(lost.reasons().empty() ? 0 : 1);
        }
        radios.push_back(child);
    }
    // Saves are killed, and the file read, for as long as a radio stores.
    int kills = 0;
    size_t storing = radios.size();
    std::vector<int> statuses(radios.size(), 0);
    while (storing > 0) {
        kill_a_storing_child(random);
        if (HasFatalFailure()) break;
        expect_a_whole_file("after kill " + std::to_string(++kills));
        if (HasFailure()) break;
        for (size_t i = 0; i < radios.size(); ++i)
            if (radios[i] > 0 && waitpid(radios[i], &statuses[i], WNOHANG) == radios[i]) {
                radios[i] = 0;
                --storing;
            }
    }
    for (size_t i = 0; i < radios.size(); ++i) {
        if (radios[i] > 0) {
            kill(radios[i], SIGKILL);
            waitpid(radios[i], &statuses[i], 0);
        }
        EXPECT_TRUE(WIFEXITED(statuses[i]) && WEXITSTATUS(statuses[i]) == 0)
            << "a radio lost a store or ended abnormally (status " << statuses[i] << ")";
    }
    std::printf("%d saves killed while two radios stored %d times each\n", kills,
                STORES_OF_EACH_RADIO);
    expect_a_store_to_land();
}

}  // namespace
