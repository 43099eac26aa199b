// Runs the test kit on Windows as ctest runs the suite on the build machine: every case of every
// test program in tests.txt, each in a process of its own with ctest's arguments, working folder
// and time limit. One line a test, a count at the end, and a non-zero status when anything failed
// or nothing ran. Needs nothing but Windows (PowerShell only to mount the CD image).
#include "os/handles.h"
#include "tests/support/rig.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

#include <versionhelpers.h>

namespace {

struct Program {
    std::wstring file;
    DWORD timeoutSeconds = 0;
    std::vector<std::wstring> fixtures;
};

struct Outcome {
    bool finished = false; // within its time
    DWORD status = 0;
    std::string output;
    double seconds = 0;
};

std::wstring KitFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::string Narrow(const std::wstring& text) {
    std::string narrow(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), int(narrow.size()), nullptr,
                        nullptr);
    return narrow;
}

std::wstring Wide(const std::string& text) {
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
    return wide;
}

// Lines "PROGRAM TIMEOUT [FIXTURE...]", written by the build from the same declarations as ctest's.
std::vector<Program> ReadListing(const std::wstring& path) {
    std::ifstream file{std::filesystem::path(path)};
    std::vector<Program> programs;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name, fixture;
        Program program;
        if (!(fields >> name >> program.timeoutSeconds)) continue;
        // Stretched as the rig's own bounds are, under an emulator.
        program.timeoutSeconds =
            DWORD(rig::Bound(std::chrono::seconds(program.timeoutSeconds)).count() / 1000);
        program.file = Wide(name);
        while (fields >> fixture) program.fixtures.push_back(Wide(fixture));
        programs.push_back(program);
    }
    return programs;
}

// Runs a command line in the folder, its output to a file, and ends it with all it started when
// its time is up. The job lets what it starts break away, as a shell's does, so that a program
// under test may put its own children in a job of its own even where jobs do not nest
// (Windows 7).
Outcome Run(std::wstring commandLine, const std::wstring& folder, DWORD timeoutSeconds) {
    wchar_t outputPath[MAX_PATH] = {};
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    GetTempFileNameW(temp, L"kit", 0, outputPath);
    Outcome outcome;
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        os::UniqueFile output(CreateFileW(outputPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
        os::UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags =
            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
        SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output.get();
        startup.hStdError = output.get();
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                            folder.c_str(), &startup, &info)) {
            DeleteFileW(outputPath);
            outcome.finished = true;
            outcome.status = ~0u;
            outcome.output =
                "could not start " + Narrow(commandLine) + ": error " + std::to_string(GetLastError());
            return outcome;
        }
        os::UniqueHandle process(info.hProcess), thread(info.hThread);
        // Where this runner is itself in a job that allows no other, the test still runs, and
        // its time limit ends at least the test itself.
        const bool inJob = AssignProcessToJobObject(job.get(), process.get());
        const ULONGLONG started = GetTickCount64();
        ResumeThread(thread.get());
        outcome.finished = WaitForSingleObject(process.get(), timeoutSeconds * 1000) == WAIT_OBJECT_0;
        if (!outcome.finished && !inJob) TerminateProcess(process.get(), 1);
        // What the test left running ends with it, so that the next case starts clean.
        if (inJob) TerminateJobObject(job.get(), 1);
        WaitForSingleObject(process.get(), 10000);
        GetExitCodeProcess(process.get(), &outcome.status);
        outcome.seconds = double(GetTickCount64() - started) / 1000;
    }
    std::ifstream file(std::filesystem::path(outputPath), std::ios::binary);
    outcome.output.assign(std::istreambuf_iterator<char>(file), {});
    file.close();
    DeleteFileW(outputPath);
    return outcome;
}

// The cases of a test program, as --gtest_list_tests names them ("Suite." then "  Case", a
// parameter's value after "#").
std::vector<std::string> ListCases(const std::string& listing) {
    std::vector<std::string> cases;
    std::istringstream lines(listing);
    std::string line, suite;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = line.substr(0, line.find('#'));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        if (line[0] != ' ')
            suite = line;
        else
            cases.push_back(suite + line.substr(line.find_first_not_of(' ')));
    }
    return cases;
}

// The lines gtest prints with a skip: the reason, and where it was given.
std::string SkipReason(const std::string& output) {
    std::istringstream lines(output);
    std::string line, reason;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[  SKIPPED ]")) break;
        if (line.starts_with("[ RUN      ]") || line.starts_with("[==========]") ||
            line.starts_with("[----------]") || line.starts_with("Note: ") ||
            line.starts_with("Running main()") || line.empty())
            continue;
        reason += (reason.empty() ? "" : " ") + line;
    }
    return reason;
}

bool Elevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    os::UniqueHandle owned(token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated;
}

// A whole file's bytes, or nothing where it cannot be read.
std::optional<std::string> Bytes(const std::wstring& path) {
    std::ifstream file{std::filesystem::path(path), std::ios::binary};
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Why a drive does not hold the kit's medium, or nothing where it does. The medium is known by its
// welcome.exe, which lists every other file of it: the same bytes as the kit's copy of its tree.
// Neither the drive's type nor its label is asked: Wine answers both through its mount manager, a
// service that now and then never answers (cd_test asks the type itself, within its time limit).
std::string NotTheMedium(const std::wstring& drive, const std::string& program) {
    // An empty drive answers with an error, not a dialog asking for a disc.
    DWORD errorMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &errorMode);
    const bool readable = GetFileAttributesW(drive.c_str()) != INVALID_FILE_ATTRIBUTES;
    const DWORD error = GetLastError();
    const std::optional<std::string> found = Bytes(drive + L"welcome.exe");
    const bool autoPlay = GetFileAttributesW((drive + L"autorun.inf").c_str()) != INVALID_FILE_ATTRIBUTES;
    SetThreadErrorMode(errorMode, nullptr);
    if (!readable)
        return Narrow(drive) + " holds no disc that can be read (error " + std::to_string(error) + ")";
    if (!found) return "the disc in " + Narrow(drive) + " has no welcome.exe";
    if (*found != program)
        return "the disc in " + Narrow(drive) + " is another medium: its welcome.exe is not the kit's " +
               "medium\\tree\\welcome.exe";
    if (!autoPlay) return "the disc in " + Narrow(drive) + " has no autorun.inf";
    return {};
}

// Windows PowerShell, from the system's folder, not the first powershell.exe on the search path.
// What it works on comes in an environment variable, never inside the command, so that no path
// can end a quoted string or add a command (an apostrophe in the kit's folder, say).
Outcome PowerShell(const std::wstring& command, const std::wstring& image, const std::wstring& folder) {
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring program =
        std::wstring(system, length < MAX_PATH ? length : 0) + L"\\WindowsPowerShell\\v1.0\\powershell.exe";
    SetEnvironmentVariableW(L"WELCOME_KIT_IMAGE", image.c_str());
    Outcome outcome =
        Run(L"\"" + program + L"\" -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command \"" + command +
                L"\"",
            folder, 120);
    SetEnvironmentVariableW(L"WELCOME_KIT_IMAGE", nullptr);
    return outcome;
}

// The CD drive that the tests of the program on its medium run from: one named by
// WELCOME_CD_DRIVE or D:, where it holds the kit's medium; else the kit's image of it, mounted as
// a real read-only CD drive (Windows 8 and later, elevated) for as long as this lives.
class CdDrive {
public:
    CdDrive(const std::wstring& kit) : kit_(kit) {
        wchar_t named[8] = {};
        std::wstring drive = GetEnvironmentVariableW(L"WELCOME_CD_DRIVE", named, 8) ? named : L"D:\\";
        if (drive.back() != L'\\') drive += L'\\';
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((kit + L"medium\\*.iso").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            reason_ = "the kit has no image of the installation medium in " + Narrow(kit) + "medium";
            return;
        }
        FindClose(search);
        image_ = kit + L"medium\\" + found.cFileName;
        const std::optional<std::string> program = Bytes(kit + L"medium\\tree\\welcome.exe");
        if (!program) {
            reason_ = "the kit has no medium\\tree\\welcome.exe in " + Narrow(kit) + ", to know its disc by";
            return;
        }
        const std::string notHere = NotTheMedium(drive, *program);
        if (notHere.empty()) {
            drive_ = drive;
            return;
        }
        if (!Elevated()) {
            reason_ = "no CD drive holds the installation medium (" + notHere +
                      "): run elevated (Windows 8 or later) to mount " + Narrow(image_) +
                      ", or mount it and set WELCOME_CD_DRIVE";
            return;
        }
        // Windows 7's PowerShell has no Mount-DiskImage.
        if (!IsWindows8OrGreater()) {
            reason_ = "no CD drive holds the installation medium (" + notHere +
                      "), and Windows 7 cannot mount " + Narrow(image_) +
                      ": burn or mount it, and set WELCOME_CD_DRIVE";
            return;
        }
        // From here on the image may be attached, whatever the command's outcome.
        mountTried_ = true;
        Outcome mounted = PowerShell(
            L"(Mount-DiskImage -ImagePath $env:WELCOME_KIT_IMAGE -PassThru | Get-Volume).DriveLetter", image_,
            kit_);
        std::vector<std::string> letters;
        std::istringstream lines(mounted.output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) letters.push_back(line);
        }
        const std::string mountedDrive = letters.size() == 1 ? letters[0] + ":\\" : "";
        const std::string notMounted =
            !mounted.finished || mounted.status != 0 ? "Mount-DiskImage failed"
            : letters.size() != 1 ? "it gave " + std::to_string(letters.size()) + " drive letters, not one"
                                  : NotTheMedium(Wide(mountedDrive), *program);
        if (notMounted.empty()) {
            drive_ = Wide(mountedDrive);
            return;
        }
        std::string said = mounted.output;
        said.erase(said.find_last_not_of(" \r\n") + 1);
        reason_ = "no CD drive holds the installation medium (" + notHere + "), and " + Narrow(image_) +
                  " could not be mounted as one: " + notMounted + (said.empty() ? "" : ": " + said);
        Dismount();
    }
    ~CdDrive() { Dismount(); }
    CdDrive(const CdDrive&) = delete;
    CdDrive& operator=(const CdDrive&) = delete;

    const std::wstring& Drive() const { return drive_; }
    const std::string& Reason() const { return reason_; }

private:
    // Whatever a mount left attached, and only that.
    void Dismount() {
        if (!std::exchange(mountTried_, false)) return;
        Outcome dismounted =
            PowerShell(L"if ((Get-DiskImage -ImagePath $env:WELCOME_KIT_IMAGE).Attached) "
                       L"{ Dismount-DiskImage -ImagePath $env:WELCOME_KIT_IMAGE | Out-Null }",
                       image_, kit_);
        if (!dismounted.finished || dismounted.status != 0)
            std::printf("could not dismount %s: dismount it by hand\n%s\n", Narrow(image_).c_str(),
                        dismounted.output.c_str());
    }

    std::wstring kit_, drive_, image_;
    std::string reason_;
    bool mountTried_ = false;
};

} // namespace

// Whether this runner takes the case: always, unless runners share the work through a folder,
// where the first to make the case's file there takes it.
bool Claim(const std::wstring& shared, const std::wstring& program, size_t index) {
    if (shared.empty()) return true;
    os::UniqueFile claim(CreateFileW((shared + L"\\" + program + L"." + std::to_wstring(index)).c_str(),
                                     GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    return claim.get() != INVALID_HANDLE_VALUE;
}

// Arguments: [--share FOLDER] [PROGRAM...]: the test programs to run, as tests.txt names them (all
// by default). Runners given the same folder share the cases, each on a Windows of its own (Wine
// prefixes, say): every case runs in one of them, and one that runs none has not failed.
int wmain(int argc, wchar_t** argv) {
    const std::wstring kit = KitFolder();
    const std::wstring folder = kit + L"tests\\";
    std::vector<Program> programs = ReadListing(kit + L"tests.txt");
    std::wstring shared;
    if (argc > 2 && std::wstring(argv[1]) == L"--share") {
        shared = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc > 1)
        std::erase_if(programs, [&](const Program& program) {
            return std::find(argv + 1, argv + argc, program.file) == argv + argc;
        });
    std::printf("running %s\n", Elevated() ? "elevated" : "as a standard user");
    std::fflush(stdout);
    int passed = 0, failed = 0, skipped = 0;
    std::optional<CdDrive> cdDrive;
    for (const Program& program : programs) {
        const std::string name = Narrow(program.file);
        std::string unavailable;
        for (const std::wstring& fixture : program.fixtures) {
            if (fixture != L"cd_drive") {
                unavailable = "the kit knows no fixture " + Narrow(fixture);
                continue;
            }
            if (!cdDrive) cdDrive.emplace(kit);
            if (cdDrive->Drive().empty())
                unavailable = cdDrive->Reason();
            else
                SetEnvironmentVariableW(L"WELCOME_CD_DRIVE", cdDrive->Drive().c_str());
        }
        Outcome listing = Run(L"\"" + folder + program.file + L"\" --gtest_list_tests", folder, 60);
        std::vector<std::string> cases = ListCases(listing.output);
        if (!listing.finished || listing.status != 0 || cases.empty()) {
            std::printf("FAIL %s: could not list its tests\n%s\n", name.c_str(), listing.output.c_str());
            ++failed;
            continue;
        }
        for (size_t index = 0; index < cases.size(); ++index) {
            const std::string& test = cases[index];
            if (!Claim(shared, program.file, index)) continue;
            if (!unavailable.empty()) {
                std::printf("SKIP %s (%s)\n", test.c_str(), unavailable.c_str());
                ++skipped;
                continue;
            }
            Outcome outcome = Run(L"\"" + folder + program.file + L"\" --gtest_filter=" + Wide(test) +
                                      L" --gtest_also_run_disabled_tests",
                                  folder, program.timeoutSeconds);
            if (outcome.finished && outcome.status == 0 &&
                outcome.output.find("[  SKIPPED ]") != std::string::npos) {
                std::printf("SKIP %s (%s)\n", test.c_str(), SkipReason(outcome.output).c_str());
                ++skipped;
            } else if (outcome.finished && outcome.status == 0) {
                std::printf("PASS %s (%.2f s)\n", test.c_str(), outcome.seconds);
                ++passed;
            } else {
                std::printf("FAIL %s%s\n%s\n", test.c_str(),
                            outcome.finished
                                ? ""
                                : (" (over its " + std::to_string(program.timeoutSeconds) + " s)").c_str(),
                            outcome.output.c_str());
                ++failed;
            }
            std::fflush(stdout);
        }
    }
    std::printf("%d passed, %d failed", passed, failed);
    if (skipped) std::printf(", %d skipped", skipped);
    std::printf("\n");
    if (passed + failed == 0) std::printf("no test ran\n");
    return failed == 0 && (passed > 0 || !shared.empty()) ? 0 : 1;
}
