// Loading and saving the memory file. Uses the kernel's environment,
// file-attribute and file calls and the standard library's binary file
// I/O; every failure leaves the memories in memory as they are, and the
// module shows nothing of it.
#include "radio/stored_frequencies.h"

#include <stdio.h>
#include <string.h>

#include "kernel.h"
#include "radio/frequency_code.h"
#include "radio/radio_state.h"

static const char PROFILE_VARIABLE[] = "%userprofile%";
static const char FOLDER_PIECE[] = KERNEL_PATH_SEPARATOR "FSX Tavelo";
static constexpr char FILE_PIECE[] = KERNEL_PATH_SEPARATOR "StoredFrequencies.bcd";

// A save writes its new file beside the memory file under the first usable
// one of these names: the memory file's name with the extension "bcd"
// turned into "n00" to "n15". The path keeps the memory file's length, so
// it fits wherever that fits. A name that another live save holds, or
// where something else is (a folder, a link, a FIFO, someone's file), is
// left alone and the next one taken; a save's leftover, from a save that
// crashed, is taken over (the kernel's open_temporary_file tells them
// apart). Once a save has landed, it removes the leftovers at the others.
static const size_t EXTENSION_CHARS = 3;
static const char TEMPORARY_EXTENSION_LETTER = 'n';
static const int TEMPORARY_NAMES = 16;
static_assert(FILE_PIECE[sizeof FILE_PIECE - 1 - EXTENSION_CHARS - 1] == '.',
              "the memory file's name ends in a three-letter extension");
static_assert(TEMPORARY_NAMES <= 100, "two digits number the temporary names");

// The longest profile path with room left for both pieces and a terminator.
static const size_t PROFILE_PATH_MAX =
    FREQUENCY_PATH_SIZE - 1 - (sizeof FOLDER_PIECE - 1) - (sizeof FILE_PIECE - 1);
static_assert(PROFILE_PATH_MAX == PROFILE_PATH_MAX_CHARS, "the header names the longest profile path");

static const int FIRST_MEMORY = 1;
static_assert(MEMORY_FILE_BYTES == SLOT_BYTES * (CHANNEL_COUNT - FIRST_MEMORY),
              "the file holds the memory slots");

char frequency_file_path[FREQUENCY_PATH_SIZE] = "";

// Appends `piece` to the string in `path`; the caller has made sure it fits.
static void append_piece(char *path, const char *piece, size_t piece_size) {
    memcpy(path + strlen(path), piece, piece_size);
}

static float slot_from_bytes(const unsigned char bytes[SLOT_BYTES]) {
    UINT32 bits = static_cast<UINT32>(bytes[0]) |
                  static_cast<UINT32>(bytes[1]) << 8 |
                  static_cast<UINT32>(bytes[2]) << 16 |
                  static_cast<UINT32>(bytes[3]) << 24;
    float slot;
    memcpy(&slot, &bits, sizeof slot);
    return slot;
}

static void slot_to_bytes(float slot, unsigned char bytes[SLOT_BYTES]) {
    UINT32 bits;
    memcpy(&bits, &slot, sizeof bits);
    for (size_t i = 0; i < SLOT_BYTES; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Reads slots 1..4 in order until the file ends; a slot whose bytes are not
// all there, or that holds no frequency code, keeps its value.
static void read_slots(FILE *file) {
    for (int slot = FIRST_MEMORY; slot < CHANNEL_COUNT; ++slot) {
        unsigned char bytes[SLOT_BYTES];
        if (fread(bytes, SLOT_BYTES, 1, file) != 1) return;
        float value = slot_from_bytes(bytes);
        if (slot_holds_frequency_code(value)) channel_frequencies[slot] = value;
    }
}

void load_stored_frequencies(void) {
    char path[FREQUENCY_PATH_SIZE];
    memset(path, 0, sizeof path);
    DWORD needed = ExpandEnvironmentStringsA(PROFILE_VARIABLE, path, sizeof path);
    if (needed == 0 || needed > sizeof path) return;
    if (strlen(path) > PROFILE_PATH_MAX) return;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return;

    append_piece(path, FOLDER_PIECE, sizeof FOLDER_PIECE);
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryA(path, 0))
        return;

    append_piece(path, FILE_PIECE, sizeof FILE_PIECE);
    if (FILE *file = open_file_for_reading(path)) {
        read_slots(file);
        fclose(file);
    }
    memcpy(frequency_file_path, path, strlen(path) + 1);
}

// Writes into `path` the name of temporary file `index` (0 to
// TEMPORARY_NAMES - 1) beside the memory file.
static void temporary_name(char *path, int index) {
    size_t length = strlen(frequency_file_path);
    memcpy(path, frequency_file_path, length + 1);
    char *extension = path + length - EXTENSION_CHARS;
    extension[0] = TEMPORARY_EXTENSION_LETTER;
    extension[1] = static_cast<char>('0' + index / 10);
    extension[2] = static_cast<char>('0' + index % 10);
}

// Opens the first temporary name a save can use and leaves it in `path`
// and its number in `index`; null when no name can be used.
static FILE *open_first_temporary_file(char *path, int *index) {
    for (*index = 0; *index < TEMPORARY_NAMES; ++*index) {
        temporary_name(path, *index);
        if (FILE *file = open_temporary_file(path, MEMORY_FILE_BYTES)) return file;
    }
    return 0;
}

// Removes the leftovers of earlier saves at every temporary name but
// `used`; the kernel leaves alone what a live save holds and what is no
// leftover.
static void remove_leftovers(int used) {
    char path[FREQUENCY_PATH_SIZE];
    for (int index = 0; index < TEMPORARY_NAMES; ++index) {
        if (index == used) continue;
        temporary_name(path, index);
        remove_leftover(path, MEMORY_FILE_BYTES);
    }
}

// Writes slots 1..4 into `file` and through to the disk, so that a crash
// after the replace cannot leave an empty file; true only when every write
// and the flush succeeded.
static bool write_slots(FILE *file) {
    bool written = true;
    for (int slot = FIRST_MEMORY; slot < CHANNEL_COUNT; ++slot) {
        unsigned char bytes[SLOT_BYTES];
        slot_to_bytes(channel_frequencies[slot], bytes);
        written = written && fwrite(bytes, SLOT_BYTES, 1, file) == 1;
    }
    return flush_file_to_disk(file) && written;
}

// The new file takes the memory file's place while the save still holds
// it, so no other save can cut or take it in between. A failed save
// removes the file it wrote itself, and nothing else, and keeps the old
// file; the kernel learns that the store was lost, and the module says no
// more.
void save_stored_frequencies(void) {
    if (frequency_file_path[0] == '\0') {
        report_store_not_kept();
        return;
    }
    char temporary_path[FREQUENCY_PATH_SIZE];
    int used;
    FILE *file = open_first_temporary_file(temporary_path, &used);
    if (!file) {
        report_store_not_kept();
        return;
    }
    bool kept = write_slots(file) && replace_file(temporary_path, frequency_file_path);
    if (!kept) remove_temporary_file(temporary_path);
    fclose(file);
    if (kept)
        remove_leftovers(used);
    else
        report_store_not_kept();
}
