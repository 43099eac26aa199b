// Shows one configuration window on its own (argument 3, 4 or 5), modally, as the driver type
// window does after its preparation, over the staging folder as the test laid it out. Its buttons
// end the program; if the window is closed instead, the host ends with a status of its own, so
// that no test takes it for the program's.
#include "forms/application.h"
#include "install/installation.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/all_windows.h"

#include <string_view>

using forms::Application;

constexpr int kHostStatus = 3;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    if (auto failure = Application.Initialize()) {
        forms::ShowError(failure->Text());
        return 1;
    }
    // All six, as the program makes them, so that the one shown is not the main window there either.
    CreateWindows();
    std::wstring_view which = commandLine;
    TConfigurationForm* form = which == L"3"   ? static_cast<TConfigurationForm*>(Form3)
                               : which == L"4" ? static_cast<TConfigurationForm*>(Form4)
                                               : static_cast<TConfigurationForm*>(Form5);
    install::Installation installation({.wait = forms::WaitServingMessages}, {});
    if (auto failure = installation.Resume()) {
        forms::ShowError(failure->Text());
        return 1;
    }
    form->ShowModalFor(installation, nullptr);
    return kHostStatus;
}
