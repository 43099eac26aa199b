#pragma once
// What each driver kind's configuration window offers and starts with, in one place for the
// windows and for the answers given on the command line.
#include "answerfile/answerfile.h"
#include "forms/layout.h"

#include <span>

namespace line_settings {

// The LAN window's drop-down: its items and the code each one writes. The blank last item writes
// the first code.
inline constexpr forms::Item kLanEncapsulations[] = {
    {"Bridged LLC", 0}, {"Bridged VC MUX", 1}, {"Routed LLC", 2}, {"Routed VC MUX", 3}, {" ", 0},
};
inline constexpr forms::Item kPppoaEncapsulations[] = {{"LLC", 0}, {"VC MUX", 1}};

struct Kind {
    answerfile::DriverKind kind;
    // As the driver type window's button names it.
    const char* name;
    // None for PPPoE, which has one encapsulation.
    std::span<const forms::Item> encapsulations;
    // What the window shows first.
    int vpi, vci;
    const char* encapsulation;
    // For typed text that matches no item.
    int fallbackEncapsulation;
};

inline constexpr Kind kLan{answerfile::DriverKind::LAN, "LAN", kLanEncapsulations, 0, 35, "Bridged LLC", 0};
inline constexpr Kind kPppoa{
    answerfile::DriverKind::PPPoA, "PPPoA", kPppoaEncapsulations, 0, 36, "VC MUX", 1};
inline constexpr Kind kPppoe{answerfile::DriverKind::PPPoE, "PPPoE", {}, 0, 35, nullptr, 0};
inline constexpr const Kind* kKinds[] = {&kLan, &kPppoa, &kPppoe};

inline constexpr const Kind& Of(answerfile::DriverKind kind) {
    return kind == answerfile::DriverKind::LAN     ? kLan
           : kind == answerfile::DriverKind::PPPoA ? kPppoa
                                                   : kPppoe;
}

} // namespace line_settings
