#pragma once
// The encapsulation code each kind's configuration window writes for a drop-down text.
#include "answerfile/answerfile.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"

#include <string_view>

inline answerfile::Encapsulation EncapsulationCode(answerfile::DriverKind kind, std::string_view text) {
    switch (kind) {
    case answerfile::DriverKind::LAN:
        return TForm3::EncapsulationCode(text);
    case answerfile::DriverKind::PPPoA:
        return TForm4::EncapsulationCode(text);
    case answerfile::DriverKind::PPPoE:
        break;
    }
    return answerfile::kPppoeEncapsulation;
}
