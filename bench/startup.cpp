// Start-up benchmark: launches welcome.exe and a minimal Win32 program of the same shape in turn,
// and reports for each the time from CreateProcess to a visible front window in an idle process,
// and the peak memory. The goal is against that minimal program. Two more launches of it show what
// welcome.exe has to do besides: take the screen's scale (--scaled), and take version 6 of the
// common controls too (its manifest). welcome.exe in German and in Japanese (/lang) has the same
// goal. Not a test: the goal check is for information, and only a failed launch makes the exit
// status non-zero.
// Usage: bench_startup [LAUNCHES]   launches of each program, at least 20 (default 25)
#include "support/process.h"
#include "support/ui.h"
#include "support/welcome.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <psapi.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kDefaultLaunches = 25;
constexpr int kFewestLaunches = 20;
constexpr double kGoal = 1.25;

struct Subject {
    const char* name;
    std::wstring program;
    std::wstring frontClass;
    std::wstring arguments{};
};

struct Sample {
    double milliseconds;
    double peakWorkingSetKiB;
    double peakPagefileKiB;
};

LONGLONG Ticks() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double TicksToMilliseconds(LONGLONG ticks) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(ticks) / double(frequency.QuadPart);
}

Sample Launch(const Subject& subject, const std::wstring& folder) {
    LONGLONG start = Ticks();
    rig::Process process(subject.program, folder, {}, subject.arguments);
    if (!process.WaitForIdle()) throw std::runtime_error(std::string(subject.name) + " never went idle");
    HWND front = process.WaitForWindow(subject.frontClass);
    // A program may go idle once before it shows its window; it must be idle with it shown.
    if (!process.WaitForIdle()) throw std::runtime_error(std::string(subject.name) + " never went idle");
    LONGLONG ready = Ticks();

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(process.Handle(), &memory, sizeof memory))
        throw std::runtime_error("could not read the memory of " + std::string(subject.name) + ", error " +
                                 std::to_string(GetLastError()));
    rig::CloseThroughFrame(front);
    if (!process.WaitForExit(10s))
        throw std::runtime_error(std::string(subject.name) + " did not end when closed");
    return {TicksToMilliseconds(ready - start), double(memory.PeakWorkingSetSize) / 1024,
            double(memory.PeakPagefileUsage) / 1024};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <class Field> std::vector<double> Column(const std::vector<Sample>& samples, Field field) {
    std::vector<double> column;
    for (const Sample& sample : samples) column.push_back(sample.*field);
    return column;
}

// Each launch of one program against the launch of the other next to it in time, so that a
// slow spell of the machine weighs on both.
template <class Field>
double MedianRatio(const std::vector<Sample>& over, const std::vector<Sample>& under, Field field) {
    std::vector<double> ratios;
    for (size_t i = 0; i < over.size(); ++i) ratios.push_back(over[i].*field / under[i].*field);
    return Median(ratios);
}

void PrintRow(const char* name, const std::vector<Sample>& samples) {
    auto times = Column(samples, &Sample::milliseconds);
    std::printf("%-12s %8.1f %8.1f %8.1f %12.0f %12.0f\n", name, Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
                Median(Column(samples, &Sample::peakWorkingSetKiB)),
                Median(Column(samples, &Sample::peakPagefileKiB)));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int launches = argc > 1 ? int(std::wcstol(argv[1], nullptr, 10)) : kDefaultLaunches;
    if (argc > 2 || launches < kFewestLaunches) {
        std::fprintf(stderr, "usage: bench_startup [LAUNCHES]   launches of each program, at least %d\n",
                     kFewestLaunches);
        return 2;
    }
    std::wstring program = welcome::Program();
    std::wstring package = program.substr(0, program.find_last_of(L'\\') + 1);
    const Subject welcomeExe{"welcome.exe", program, L"TForm1"};
    const Subject minimal{"minimal", rig::ProgramFolder() + L"bench_minimal.exe", L"BenchMinimal"};
    const Subject scaled{"scaled", minimal.program, L"BenchMinimal", L"--scaled"};
    const Subject manifested{"scaled+v6", rig::ProgramFolder() + L"bench_minimal_manifest.exe",
                             L"BenchMinimal", L"--scaled"};
    const Subject german{"welcome de", program, L"TForm1", L"/lang=de"};
    const Subject japanese{"welcome ja", program, L"TForm1", L"/lang=ja"};
    const Subject* const subjects[] = {&welcomeExe, &minimal, &scaled, &manifested, &german, &japanese};

    try {
        std::printf("welcome.exe size: %llu bytes\n",
                    static_cast<unsigned long long>(std::filesystem::file_size(welcomeExe.program)));
        // All start in the package folder. The first start of each warms the caches and is not counted.
        std::vector<std::vector<Sample>> samples(std::size(subjects));
        for (const Subject* subject : subjects) Launch(*subject, package);
        for (int i = 0; i < launches; ++i)
            for (size_t s = 0; s < std::size(subjects); ++s)
                samples[s].push_back(Launch(*subjects[s], package));

        std::printf("%d launches of each, in turn, after one uncounted launch of each\n", launches);
        std::printf("%-12s %8s %8s %8s %12s %12s\n", "", "median", "min", "max", "peak WS", "peak pagefile");
        std::printf("%-12s %8s %8s %8s %12s %12s\n", "", "ms", "ms", "ms", "KiB median", "KiB median");
        for (size_t s = 0; s < std::size(subjects); ++s) PrintRow(subjects[s]->name, samples[s]);
        std::printf("scaled: the minimal program at the screen's scale; scaled+v6: with welcome.exe's "
                    "manifest too\n");
        const std::vector<Sample>& welcomeSamples = samples[0];
        const std::vector<Sample>& minimalSamples = samples[1];
        double timeRatio = MedianRatio(welcomeSamples, minimalSamples, &Sample::milliseconds);
        double memoryRatio = MedianRatio(welcomeSamples, minimalSamples, &Sample::peakWorkingSetKiB);
        std::printf("welcome/minimal, median of paired ratios: time %.3fx, peak working set %.3fx\n",
                    timeRatio, memoryRatio);
        for (size_t s = 2; s < 4; ++s)
            std::printf("welcome/%s: time %.3fx, peak working set %.3fx\n", subjects[s]->name,
                        MedianRatio(welcomeSamples, samples[s], &Sample::milliseconds),
                        MedianRatio(welcomeSamples, samples[s], &Sample::peakWorkingSetKiB));
        std::printf("goal, within %.2fx: time %s, memory %s\n", kGoal, timeRatio <= kGoal ? "PASS" : "FAIL",
                    memoryRatio <= kGoal ? "PASS" : "FAIL");
        for (size_t s = 4; s < std::size(subjects); ++s) {
            double time = MedianRatio(samples[s], minimalSamples, &Sample::milliseconds);
            double memory = MedianRatio(samples[s], minimalSamples, &Sample::peakWorkingSetKiB);
            std::printf("%s/minimal: time %.3fx, peak working set %.3fx; goal: time %s, memory %s\n",
                        subjects[s]->name, time, memory, time <= kGoal ? "PASS" : "FAIL",
                        memory <= kGoal ? "PASS" : "FAIL");
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
}
