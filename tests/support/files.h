#pragma once
// Whole files as bytes, with no text-mode translation, so tests see what is on the disk; and
// files made read-only, as on a CD.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace files {

inline std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("could not read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    if (!out.write(bytes.data(), std::streamsize(bytes.size())))
        throw std::runtime_error("could not write " + path.string());
}

// Every file in the folder and below, as a CD has them; std::filesystem makes no file read-only.
inline void MakeReadOnly(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_READONLY))
            throw std::runtime_error("could not make " + entry.path().string() + " read-only");
}

inline bool IsReadOnly(const std::filesystem::path& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

} // namespace files
