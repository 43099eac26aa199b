#pragma once
// What the three configuration windows share: the encapsulation code behind the drop-down's
// text, and the hand-off on Next.
#include "answerfile/answerfile.h"
#include "forms/controls.h"

#include <string_view>

// Exact, case-sensitive, first match; a text that matches no name gets the kind's default.
char EncapsulationCode(answerfile::DriverKind kind, std::string_view text);

// Writes the answer file from the spin controls' positions and the encapsulation text, starts
// the setup program, reports what failed, and ends the program.
[[noreturn]] void HandOff(answerfile::DriverKind kind, const forms::TUpDown& vpi, const forms::TUpDown& vci,
                          std::string_view encapsulation);
