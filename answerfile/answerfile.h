#pragma once
// The INI answer file handed to the setup program in the staging folder, and the hand-off.
#include <string>

namespace answerfile {

enum class DriverKind { LAN, PPPoA, PPPoE };

struct LineSettings {
    std::string vpi;
    std::string vci;
    char encapsulation; // '0' to '3'
};

// PPPoE has one encapsulation: its answer file says so whatever the settings hold.
inline constexpr char kPppoeEncapsulation = '2';

// The maker's home page, written into the answer file.
inline constexpr const char* kHomePage = "http://www.veltara.com";

// The text appended for a driver kind: lines separated by CR LF, no line break at the end.
std::string Text(DriverKind kind, const LineSettings& settings);

// Appends the text to the file at path (created if absent). Returns an empty string on success,
// otherwise a message that names the file and gives the system's reason.
std::string Append(const std::string& path, DriverKind kind, const LineSettings& settings);

// Writes the answer file in the staging folder and then starts the setup program there. Returns
// an empty string on success, otherwise a message for the user that names what failed and why;
// when the file could not be written the setup program is not started.
std::string HandOff(DriverKind kind, const LineSettings& settings);

} // namespace answerfile
