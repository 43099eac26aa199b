#pragma once
// The real staging folder, which tests that touch it empty before and after themselves.
#include "rig/rig.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace staging_folder {

inline constexpr const char* kPath = "C:\\dsl_tmp";

// Waits out a program started from the folder, or a copy still closing a file in it.
inline void Remove() {
    std::error_code error;
    ASSERT_TRUE(rig::WaitUntil([&] {
        std::filesystem::remove_all(kPath, error);
        return !error;
    })) << error.message();
}

} // namespace staging_folder
