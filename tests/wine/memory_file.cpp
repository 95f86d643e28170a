/*
 * Works out the memory file's path from %userprofile% on each call, so a changed USERPROFILE takes
 * effect at once, and reads, writes, lists and removes what lies there without going through the
 * module.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "tests/wine/memory_file.h"

#include <stdio.h>
#include <string.h>

std::string memory_folder_path() {
    char profile[MAX_PATH] = "";
    ExpandEnvironmentStringsA("%userprofile%", profile, sizeof profile);
    return std::string(profile) + "\\FSX Tavelo";
}

std::string memory_file_path() { return memory_folder_path() + "\\StoredFrequencies.bcd"; }

void remove_memory_folder() {
    // The names are all collected before the first deletion; RemoveDirectoryA then needs the
    // folder empty.
    for (const std::string &name : memory_folder_entries())
        DeleteFileA((memory_folder_path() + "\\" + name).c_str());
    RemoveDirectoryA(memory_folder_path().c_str());
}

std::vector<unsigned char> read_memory_file() { return read_file(memory_file_path()); }

std::vector<unsigned char> read_file(const std::string &path) {
    std::vector<unsigned char> bytes;
    // Binary mode, since in text mode the 0x1A byte in the float for 126.80 would end the read.
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    int byte;
    while ((byte = fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(byte));
    fclose(file);
    return bytes;
}

std::vector<unsigned char> file_of_slots(const float (&slots)[4]) {
    const unsigned char *raw = reinterpret_cast<const unsigned char *>(slots);
    return std::vector<unsigned char>(raw, raw + sizeof slots);
}

std::vector<unsigned char> file_with_stored(const float (&slots)[4], int channel, uint32_t code) {
    float stored[4];
    memcpy(stored, slots, sizeof stored);
    // Code 0x2280 on channel 2 puts 8832.0 in stored[1], bytes 00 00 0A 46.
    stored[channel - 1] = float(code);
    return file_of_slots(stored);
}

bool write_memory_file(const std::vector<unsigned char> &bytes) {
    FILE *file = fopen(memory_file_path().c_str(), "wb");
    if (!file) return false;
    // Empty `bytes` give false, as fwrite then returns 0.
    bool written = fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    // fclose comes first, so the file is closed even after a failed write.
    return fclose(file) == 0 && written;
}

std::vector<std::string> memory_folder_entries() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((memory_folder_path() + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

bool is_folder(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass the directory test alone.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
