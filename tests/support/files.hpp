#pragma once
// Reading and writing whole files byte for byte, and what a directory holds, for tests that check
// a file or its folder is left as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace zgtest {

inline std::string fileBytes(const std::filesystem::path& url) {
    std::ifstream in(url, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFileBytes(const std::filesystem::path& url, const std::string& bytes) {
    std::ofstream(url, std::ios::binary | std::ios::trunc) << bytes;
}

/// Each regular file's name and content; other entries by name with empty content.
inline std::map<std::string, std::string> directorySnapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = entry.is_regular_file() ? fileBytes(entry.path()) : std::string();
    return files;
}

} // namespace zgtest
