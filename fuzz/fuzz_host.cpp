/*
 * Gives each fuzz input the same starting state within one process, loading the module once and
 * afterwards only putting its writable data back. The first fresh_module call makes the profile,
 * loads the module and keeps its image; later calls remove the gauges and restore that image. The
 * memory file lies under the profile and fresh_module does not reset it, so a target writes or
 * removes it itself.
 */
#include "fuzz/fuzz_host.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/module_image.h"
#include "fuzz/profile_watchdog.h"
#include "kernel_control.h"
#include "substitute_host/radio_face_reading.h"

namespace fs = std::filesystem;

namespace {

const size_t SELECTOR_POINTER_ELEMENT = 5;  // in chain order
const char PROFILE_NAME_PATTERN[] = "/tavelo-fuzz-XXXXXX";

// The profile folder, kept as a plain array for the exit handler, which
// runs after the static strings are gone.
char profile_folder[PATH_MAX];

void remove_profile() { remove_folder(profile_folder); }

}  // namespace

// The profile is made in $TMPDIR (else /tmp) and goes with the process
// however it ends: at exit, or else by the watchdog (profile_watchdog.h).
const std::string &fuzz_profile() {
    static const std::string profile = [] {
        const char *temporary = getenv("TMPDIR");
        if (!temporary || !*temporary) temporary = "/tmp";
        int length = snprintf(profile_folder, sizeof profile_folder, "%s%s", temporary,
                              PROFILE_NAME_PATTERN);
        // snprintf returns the length the whole path needs, so a value at or above the buffer's
        // size means the path was cut short.
        fuzz_check(length > 0 && static_cast<size_t>(length) < sizeof profile_folder,
                   "the temporary folder's path is not too long");
        fuzz_check(mkdtemp(profile_folder) != nullptr, "the fuzz profile can be made");
        // The folder must exist by now; the watchdog covers ends that skip exit handlers, such as
        // SIGKILL or _Exit.
        fuzz_check(remove_folder_when_process_ends(profile_folder),
                   "the fuzz profile's watchdog can start");
        atexit(remove_profile);
        setenv("USERPROFILE", profile_folder, 1);
        return std::string(profile_folder);
    }();
    return profile;
}

std::string memory_folder() { return fuzz_profile() + "/FSX Tavelo"; }

std::string memory_file() { return memory_folder() + "/StoredFrequencies.bcd"; }

bool read_file(const std::string &path, std::vector<unsigned char> &bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

void write_memory_file(const uint8_t *data, size_t size) {
    fs::create_directories(memory_folder());
    std::ofstream file(memory_file(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    // Flushing here brings out a write error that the destructor would drop; a failed open is
    // caught here too.
    fuzz_check(static_cast<bool>(file.flush()), "the memory file can be written");
}

void remove_memory_folder() {
    std::error_code ignored;
    fs::remove_all(memory_folder(), ignored);
}

PanelHost &fresh_module() {
    static PanelHost host;
    // Comes before the load, so that USERPROFILE already names the profile when the module's code
    // first runs.
    fuzz_profile();
    if (!host.loaded()) {
        std::string error;
        if (!host.load(TAVELO_MODULE_PATH, error)) {
            fprintf(stderr, "%s\n", error.c_str());
            abort();
        }
        fuzz_check(save_module_image(host.module_handle()), "the module has writable data");
    } else {
        // Removal comes before the restore, so that whatever it changes in the module's data is
        // overwritten too.
        host.remove_gauges();
        restore_module_image();
    }
    host.clear_key_events();
    host.com_radio().set_code(0x2150);
    substitute_kernel_set_tick(1000);
    return host;
}

int shown_channel(PanelHost &host, GaugeInstance &radio) {
    host.cycle(radio);
    fuzz_check(radio.elements.size() > SELECTOR_POINTER_ELEMENT, "the radio has its elements");
    return channel_at_pointer(radio.elements[SELECTOR_POINTER_ELEMENT].value);
}

uint8_t InputReader::byte() { return at_ < size_ ? data_[at_++] : 0; }

// Lowest byte first: 50 21 00 00 gives 0x2150, and so does an input that ends after 50 21.
uint32_t InputReader::word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(byte()) << (8 * i);
    return value;
}

double InputReader::real() {
    // The low half is read in its own statement, which fixes the order of the two reads.
    uint64_t bits = word();
    bits |= uint64_t(word()) << 32;
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// Loads the module before libFuzzer starts, so that it counts the module's
// coverage from the first input on.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fresh_module();
    return 0;
}
