#pragma once
// The fixed staging folder on the local disk that the installation runs from, its clean-up
// before each installation, and the copy script that fills it again.
#include "os/failure.h"

#include <array>
#include <optional>

namespace staging {

inline constexpr const char* kFolder = "C:\\dsl_tmp\\";
// Relative to the current folder, the installation package's.
inline constexpr const char* kCopyScript = ".\\fillstage.bat";

// What a previous run may have left in the folder, deleted in this order.
extern const std::array<const char*, 24> kLeftovers;

// Deletes every leftover and then the folder itself, if that left it empty; failures are
// silent, since there may be nothing to clean.
void Clean();

// Starts the copy script hidden and does not wait for it.
std::optional<os::Failure> StartCopyScript();

} // namespace staging
