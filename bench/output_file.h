// Output files that are either whole or absent: each is written under a
// temporary name beside its place and renamed over it when complete, so a
// failed or interrupted write leaves no half-written file behind. Every
// failure message names the path and gives the system's reason.
#pragma once

#include <string>
#include <vector>

bool write_file_atomically(const std::string &path, const std::string &content,
                           std::string &error);
bool write_file_atomically(const std::string &path, const std::vector<unsigned char> &content,
                           std::string &error);

// Makes `folder` and any missing folders above it; `created` tells whether
// it was missing. A folder that is there already is fine; a file in its
// place, or one that cannot be made, is an error with the reason.
bool make_output_folder(const std::string &folder, bool &created, std::string &error);

// "cannot write FOLDER: REASON" when the process may not make files in
// `folder` (write and search access, for its effective ids), with the
// reason's errno in `reason`; "" (and `reason` 0) when it may.
std::string folder_write_problem(const std::string &folder, int &reason);

// "Created the folder FOLDER", for the user to see where a missing --out
// folder came from.
std::string created_folder_note(const std::string &folder);
