#pragma once
// The driver installation that nobody clicks through (/quiet, or /passive with its wait window),
// as deployment tools start it, and the exit codes they read.
#include "app/command_line.h"

namespace unattended {

inline constexpr int kCancelled = 1602;          // ERROR_INSTALL_USEREXIT
inline constexpr int kFailed = 1603;             // ERROR_INSTALL_FAILURE
inline constexpr int kAnotherRuns = 1618;        // ERROR_INSTALL_ALREADY_RUNNING
inline constexpr int kMediumNotAsShipped = 1619; // ERROR_INSTALL_PACKAGE_OPEN_FAILED
inline constexpr int kLogNotWritten = 1622;      // ERROR_INSTALL_LOG_FAILURE

// Runs the installation with the answers of the settings, from this program's own folder, with
// no window but the wait (/passive), and waits for the setup program. The exit code.
int Install(const command_line::Settings& settings);

} // namespace unattended
