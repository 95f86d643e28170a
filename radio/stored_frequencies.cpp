// Loading and saving the memory file. Uses the kernel's environment and
// file-attribute calls and the standard library's binary file I/O; every
// failure is silent and leaves the memories in memory as they are.
#include "radio/stored_frequencies.h"

#include <stdio.h>
#include <string.h>

#include "kernel.h"
#include "radio/frequency_code.h"
#include "radio/radio_state.h"

static const char PROFILE_VARIABLE[] = "%userprofile%";
static const char FOLDER_PIECE[] = KERNEL_PATH_SEPARATOR "FSX Tavelo";
static constexpr char FILE_PIECE[] = KERNEL_PATH_SEPARATOR "StoredFrequencies.bcd";

// A save writes its new file beside the memory file under the first free
// one of these names: the memory file's name with the extension "bcd"
// turned into "n00" to "n15". The path keeps the memory file's length, so
// it fits wherever that fits; a name something else holds (a file, a
// folder) is left alone and the next one taken.
static const size_t EXTENSION_CHARS = 3;
static const char TEMPORARY_EXTENSION_LETTER = 'n';
static const int TEMPORARY_NAMES = 16;
static_assert(FILE_PIECE[sizeof FILE_PIECE - 1 - EXTENSION_CHARS - 1] == '.',
              "the memory file's name ends in a three-letter extension");
static_assert(TEMPORARY_NAMES <= 100, "two digits number the temporary names");

// The longest profile path with room left for both pieces and a terminator.
static const size_t PROFILE_PATH_MAX =
    FREQUENCY_PATH_SIZE - 1 - (sizeof FOLDER_PIECE - 1) - (sizeof FILE_PIECE - 1);

static const int FIRST_MEMORY = 1;
static const size_t SLOT_BYTES = 4;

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
    if (FILE *file = fopen(path, "rb")) {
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

// Makes a new file under the first temporary name nothing holds yet and
// leaves that name in `path`; null when every name is taken or no file can
// be made there.
static FILE *create_temporary_file(char *path) {
    for (int index = 0; index < TEMPORARY_NAMES; ++index) {
        temporary_name(path, index);
        if (FILE *file = create_new_file(path)) return file;
    }
    return 0;
}

// Writes slots 1..4 into `file` and through to the disk, so that a crash
// after the replace cannot leave an empty file, and closes it; true only
// when every write, the flush and the close succeeded.
static bool write_slots(FILE *file) {
    bool written = true;
    for (int slot = FIRST_MEMORY; slot < CHANNEL_COUNT; ++slot) {
        unsigned char bytes[SLOT_BYTES];
        slot_to_bytes(channel_frequencies[slot], bytes);
        written = written && fwrite(bytes, SLOT_BYTES, 1, file) == 1;
    }
    written = written && flush_file_to_disk(file);
    bool closed = fclose(file) == 0;
    return written && closed;
}

// A failed save removes the file it made itself, and nothing else.
void save_stored_frequencies(void) {
    if (frequency_file_path[0] == '\0') return;
    char temporary_path[FREQUENCY_PATH_SIZE];
    FILE *file = create_temporary_file(temporary_path);
    if (!file) return;
    if (write_slots(file) &&
        MoveFileExA(temporary_path, frequency_file_path,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    remove(temporary_path);
}
