#include "windows/line_settings.h"

#include "forms/application.h"
#include "os/shell.h"

#include <span>
#include <string>

using answerfile::DriverKind;

namespace {

struct Encapsulation {
    const char* name;
    char code;
};

const Encapsulation kLan[] = {{"Bridged LLC", '0'}, {"Bridged VC MUX", '1'}, {"Routed LLC", '2'}, {"Routed VC MUX", '3'}};
const Encapsulation kPppoa[] = {{"LLC", '0'}, {"VC MUX", '1'}};

struct Encapsulations {
    std::span<const Encapsulation> names;
    char fallback;
};

Encapsulations For(DriverKind kind) {
    switch (kind) {
    case DriverKind::LAN:
        return {kLan, '0'};
    case DriverKind::PPPoA:
        return {kPppoa, '1'};
    case DriverKind::PPPoE:
        break;
    }
    return {{}, '2'};
}

} // namespace

char EncapsulationCode(DriverKind kind, std::string_view text) {
    Encapsulations encapsulations = For(kind);
    for (const Encapsulation& encapsulation : encapsulations.names)
        if (text == encapsulation.name) return encapsulation.code;
    return encapsulations.fallback;
}

void HandOff(DriverKind kind, const forms::TUpDown& vpi, const forms::TUpDown& vci, std::string_view encapsulation) {
    // The positions, not the fields' texts: a field shows 1000 as "1,000", which the setup
    // program would read as 1.
    answerfile::LineSettings settings{std::to_string(vpi.Position()), std::to_string(vci.Position()),
                                      EncapsulationCode(kind, encapsulation)};
    if (std::string failure = answerfile::HandOff(kind, settings); !failure.empty()) forms::ShowError(failure);
    os::Exit(1);
}
