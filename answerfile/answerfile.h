#pragma once
// The INI answer file for the setup program in the staging folder, and the setup program's name.
#include "os/failure.h"

#include <optional>
#include <string>
#include <windows.h>

namespace answerfile {

enum class DriverKind { LAN, PPPoA, PPPoE };

// The encapsulation code, one digit from 0 to 3; what a code stands for depends on the driver
// kind.
struct Encapsulation {
    int code;
};

struct LineSettings {
    int vpi; // 0 to kVpiMax
    int vci; // 0 to kVciMax
    Encapsulation encapsulation;
};

// The highest VPI: a cell header between a modem and the network has 8 bits for it.
inline constexpr int kVpiMax = 255;
// Not 32767: the installation package has always offered VCIs up to 32676, and keeps to it.
inline constexpr int kVciMax = 32676;

// PPPoE has one encapsulation: its answer file says so whatever the settings hold.
inline constexpr Encapsulation kPppoeEncapsulation{2};

// Both in the staging folder.
inline constexpr const char* kAnswerFileName = "answer.ini";
inline constexpr const char* kSetupProgramName = "install.exe";

// The maker's home page, written into the answer file.
inline constexpr const char* kHomePage = "http://www.veltara.com";

// The language the answer file names the setup program's: the one the windows speak, one of the
// eleven its list of languages gives, as the file writes it ("0x0007").
std::string SetupProgramLanguage();

// The text appended for a driver kind: lines separated by CR LF, no line break at the end.
std::string Text(DriverKind kind, const LineSettings& settings);

// Appends the text to the file held, which needs read access and FILE_APPEND_DATA; the path names
// it in a failure.
std::optional<os::Failure> Append(HANDLE file, const std::string& path, DriverKind kind,
                                  const LineSettings& settings);

} // namespace answerfile
