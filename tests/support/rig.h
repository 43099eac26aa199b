#pragma once
// The test rig drives programs from outside, as a user or a screen reader would. Each job has a
// header of its own: process.h (start programs, wait for them, read their children), ui.h (find,
// read and click windows, answer message boxes, take screenshots), links.h (junctions),
// accounts.h (owners and access lists), temp_folder.h and wine.h. This one holds what they all
// share: every wait has a bound.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace rig {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
inline constexpr Duration kTimeout = 20s;

// A bound of the rig as it applies here. Where the test command runs the programs through an
// emulator, several times slower than any machine, it stretches every bound by the whole factor
// WELCOME_TEST_PATIENCE (default 1).
inline Duration Bound(Duration bound) {
    static const long factor = [] {
        const char* value = std::getenv("WELCOME_TEST_PATIENCE");
        long parsed = value ? std::strtol(value, nullptr, 10) : 1;
        return parsed > 1 ? parsed : 1;
    }();
    return bound * factor;
}

// Polls until the condition holds; false when the time runs out.
inline bool WaitUntil(const std::function<bool()>& condition, Duration timeout = kTimeout) {
    auto deadline = std::chrono::steady_clock::now() + Bound(timeout);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Text that is known to be ASCII, one byte a character.
inline std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

} // namespace rig
