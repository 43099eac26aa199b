// Walks through one driver installation (PPPoA, initial values) as a user would, saves a
// screenshot of each window on the way, and prints the answer file and what the setup program
// made of it. Usage: tour PACKAGE_FOLDER OUTPUT_FOLDER [ARGUMENTS], the arguments welcome.exe is
// started with (/lang=de): the buttons are found by their place, not their words.
#include "support/files.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/ui.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Lets the window finish painting before the picture is taken.
void Shoot(HWND window, const std::wstring& path) {
    std::this_thread::sleep_for(400ms);
    rig::SaveScreenshot(window, path);
    std::wprintf(L"%ls\n", path.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 4) {
        std::fwprintf(stderr, L"usage: tour PACKAGE_FOLDER OUTPUT_FOLDER [ARGUMENTS]\n");
        return 2;
    }
    std::wstring package = argv[1], output = argv[2], arguments = argc == 4 ? argv[3] : L"";
    if (package.back() != L'\\') package += L'\\';
    if (output.back() != L'\\') output += L'\\';
    try {
        rig::Process program(package + L"welcome.exe", package, {}, arguments);
        HWND front = program.WaitForWindow(L"TForm1");
        program.WaitForIdle();
        Shoot(front, output + L"1-front.bmp");

        rig::Click(rig::NthChild(front, L"Button", 0)); // Driver Install
        HWND chooser = program.WaitForWindow(L"TForm2");
        Shoot(chooser, output + L"2-driver-type.bmp");

        rig::Click(rig::NthChild(chooser, L"Button", 1)); // PPPoA
        HWND preparing = program.WaitForMessageBox();
        Shoot(preparing, output + L"3-preparing.bmp");
        rig::Answer(preparing, IDOK);
        Shoot(program.WaitForWindow(L"TForm6"), output + L"4-waiting.bmp");

        HWND settings = program.WaitForWindow(L"TForm4", true, 30s);
        Shoot(settings, output + L"5-pppoa.bmp");

        rig::Click(rig::NthChild(settings, L"Button", 0)); // Next
        std::optional<DWORD> status = program.WaitForExit();
        if (!status) throw std::runtime_error("welcome.exe did not end after Next");
        std::wprintf(L"welcome.exe ended with status %lu\n", *status);

        HWND setup = rig::WaitForAnyWindow(L"#32770", L"Veltara Quarlo-5 Setup");
        Shoot(setup, output + L"6-setup.bmp");
        std::wstring report = rig::MessageText(setup);
        rig::Answer(setup, IDOK);

        std::printf("\n--- %s ---\n%s\n--- what the setup program reported ---\n",
                    staging_folder::kAnswerFile.string().c_str(),
                    files::Read(staging_folder::kAnswerFile).c_str());
        std::wprintf(L"%ls\n", report.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tour: %s\n", error.what());
        return 1;
    }
}
