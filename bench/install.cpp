// The driver installation's benchmark: the demo package installed unattended (/quiet), from start
// to exit code, beside the same steps clicked through by the rig, from start to the program's end.
// Both hand the demo setup program /quiet, so that it shows nothing either. The clicked run holds
// the least wait that the preparation's message gives a person (10 s); the unattended one has no
// pause meant for a person. Not a test: only a failed run makes the exit status non-zero.
// Usage: bench_install [RUNS]   runs of each way (default 5)
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/ui.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The demo package that the build lays out, with its listed welcome.exe.
std::wstring Package() { return rig::ProgramFolder() + L"..\\package\\"; }

double Unattended(const std::wstring& logs, int run) {
    auto start = std::chrono::steady_clock::now();
    rig::Process program(Package() + L"welcome.exe", Package(), {},
                         L"/quiet /type=PPPoA /setupargs=/quiet \"/log=" + logs + L"unattended " +
                             std::to_wstring(run) + L".log\"");
    auto status = program.WaitForExit(120s);
    double took = Milliseconds(start);
    if (status != 0u)
        throw std::runtime_error("the unattended installation ended with " +
                                 (status ? std::to_string(*status) : std::string("nothing: it still ran")));
    return took;
}

double Clicked() {
    auto start = std::chrono::steady_clock::now();
    rig::Process program(Package() + L"welcome.exe", Package(), {}, L"/setupargs=/quiet");
    rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Driver Install"));
    rig::Click(rig::Child(program.WaitForWindow(L"TForm2"), L"Button", L"PPPoA"));
    rig::Answer(program.WaitForMessageBox(), IDOK);
    rig::Click(rig::Child(program.WaitForWindow(L"TForm4", true, 60s), L"Button", L"Next"));
    auto status = program.WaitForExit(60s);
    double took = Milliseconds(start);
    if (status != 1u) throw std::runtime_error("the installation by clicks did not end as it does, with 1");
    return took;
}

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-58s best %7.0f ms, median %7.0f ms (%zu runs)\n", what, times.front(),
                times[times.size() / 2], times.size());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int runs = argc > 1 ? std::max(1, int(std::wcstol(argv[1], nullptr, 10))) : 5;
    try {
        const std::wstring logs = rig::MakeTempFolder(L"bench_install_");
        std::vector<double> unattended, clicked;
        for (int run = 0; run < runs; ++run) {
            unattended.push_back(Unattended(logs, run));
            clicked.push_back(Clicked());
        }
        Report("unattended (/quiet), start to exit code:", unattended);
        Report("the same steps clicked through by the rig, start to end:", clicked);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_install: %s\n", error.what());
        return 1;
    }
    return 0;
}
