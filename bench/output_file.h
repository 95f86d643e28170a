// Output files that are either whole or absent: each is written under a
// temporary name beside its place and renamed over it when complete, so a
// failed or interrupted write leaves no half-written file behind.
#pragma once

#include <string>
#include <vector>

bool write_file_atomically(const std::string &path, const std::string &content,
                           std::string &error);
bool write_file_atomically(const std::string &path, const std::vector<unsigned char> &content,
                           std::string &error);
