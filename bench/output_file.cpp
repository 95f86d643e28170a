#include "bench/output_file.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

bool write_file_atomically(const std::string &path, const std::string &content,
                           std::string &error) {
    std::string temporary = path + ".partial-" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            error = "cannot write " + path;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool write_file_atomically(const std::string &path, const std::vector<unsigned char> &content,
                           std::string &error) {
    return write_file_atomically(path, std::string(content.begin(), content.end()), error);
}
