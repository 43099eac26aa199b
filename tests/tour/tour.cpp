// Walks through the program as a user would and saves a screenshot of each window on the way.
// Usage: tour PACKAGE_FOLDER OUTPUT_FOLDER
#include "rig/rig.h"

#include <cstdio>
#include <exception>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Lets the window finish painting before the picture is taken.
void Shoot(const rig::Process& program, HWND window, const std::wstring& path) {
    program.WaitForIdle();
    std::this_thread::sleep_for(300ms);
    rig::SaveScreenshot(window, path);
    std::wprintf(L"%ls\n", path.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: tour PACKAGE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    std::wstring package = argv[1], output = argv[2];
    if (package.back() != L'\\') package += L'\\';
    if (output.back() != L'\\') output += L'\\';
    try {
        rig::Process program(package + L"welcome.exe", package);
        HWND front = program.WaitForWindow(L"TForm1");
        Shoot(program, front, output + L"front.bmp");
        rig::CloseThroughFrame(front);
        if (!program.WaitForExit()) throw std::runtime_error("welcome.exe did not end");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tour: %s\n", error.what());
        return 1;
    }
}
