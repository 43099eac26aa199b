#pragma once
// The three driver kinds as a user meets them and as the setup program reads what they write,
// one row each. The tests of the configuration windows and of the whole installation expect
// these literals.
#include "support/answer_file.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

struct KindFacts {
    const char* name;                    // also the driver type window's button
    const wchar_t* className;            // of its configuration window
    const wchar_t* host;                 // the window host's argument that shows that window alone
    const char* initialVci;              // as its field first shows it
    std::vector<std::wstring> items;     // of the drop-down; none: no drop-down
    const wchar_t* initialEncapsulation; // the drop-down's first text
    // The answer file from line 29 on, for VPI 0 and the first encapsulation, around the VCI.
    const char* beforeVci;
    const char* afterVci;
};

inline void PrintTo(const KindFacts& kind, std::ostream* out) { *out << kind.name; }

// The answer file that the kind's window writes for VPI 0, this VCI and its first encapsulation.
inline std::string Answers(const KindFacts& kind, const std::string& vci) {
    return answer_file::kHead + kind.beforeVci + vci + kind.afterVci;
}

inline const KindFacts kLan{"LAN",
                            L"TForm3",
                            L"3",
                            "35",
                            {L"Bridged LLC", L"Bridged VC MUX", L"Routed LLC", L"Routed VC MUX", L" "},
                            L"Bridged LLC",
                            "DriverType=LAN\r\n[LANATM]\r\nName=Veltara LAN\r\nVCI=",
                            "\r\nVPI=0\r\nENCAP=0\r\n[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"};
inline const KindFacts kPppoa{"PPPoA",
                              L"TForm4",
                              L"4",
                              "36",
                              {L"LLC", L"VC MUX"},
                              L"VC MUX",
                              "DriverType=WAN\r\n[WANATM]\r\nName=Veltara WAN\r\nVCI=",
                              "\r\nVPI=0\r\nENCAP=1\r\nCreateShortcut=1\r\nConnection=Quarlo-5 Connection\r\n"
                              "Shortcut=Quarlo-5 Connection\r\n[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"};
inline const KindFacts kPppoe{"PPPoE",
                              L"TForm5",
                              L"5",
                              "35",
                              {},
                              nullptr,
                              "DriverType=WAN\r\n[WANATM]\r\nName=Veltara WAN\r\nVCI=",
                              "\r\nVPI=0\r\nENCAP=2\r\nCreateShortcut=1\r\nConnection=Quarlo-5 Connection\r\n"
                              "Shortcut=Quarlo-5 Connection\r\n[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"};
inline const KindFacts kKinds[] = {kLan, kPppoa, kPppoe};

// For the tests' names.
inline std::string KindName(const testing::TestParamInfo<KindFacts>& param) { return param.param.name; }
