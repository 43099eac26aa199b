#pragma once
// The real staging folder, which tests that touch it empty before and after themselves.
#include "answerfile/answerfile.h"
#include "staging/staging.h"
#include "support/rig.h"

#include <filesystem>
#include <stdexcept>

namespace staging_folder {

// The folder, without its trailing separator.
inline const std::filesystem::path kPath = std::filesystem::path(staging::kFolder).parent_path();
inline const std::filesystem::path kAnswerFile = kPath / answerfile::kAnswerFileName;
inline const std::filesystem::path kSetupProgram = kPath / answerfile::kSetupProgramName;

// Waits out a program started from the folder, or a copy still closing a file in it. Read-only
// files, as copied from a CD, go too.
inline void Remove() {
    std::error_code error;
    bool removed = rig::WaitUntil([&] {
        if (!std::filesystem::is_symlink(kPath, error)) {
            // A file in the folder's place, read-only, would not go either.
            SetFileAttributesW(kPath.c_str(), FILE_ATTRIBUTE_NORMAL);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(kPath, error))
                SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(kPath, error);
        return !error;
    });
    if (!removed) throw std::runtime_error("could not remove the staging folder: " + error.message());
}

} // namespace staging_folder
