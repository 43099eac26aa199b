#include "forms/application.h"
#include "os/one_copy.h"
#include "os/process.h"
#include "staging/staging.h"
#include "windows/Unit1.h"
#include "windows/all_windows.h"

#include <exception>
#include <string>
#include <string_view>

using forms::Application;

// Held for the process's life by the copy of the program that runs.
constexpr const char* kRunningName = "Veltara.Quarlo-5.Welcome";

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    os::RestrictDllSearchToSystemFolder();
    // The copy that the installation starts with administrator rights, when another account's
    // staging folder is in the way: it removes that folder, shows nothing and ends.
    if (__argc == 2 && std::string_view(__argv[1]) == staging::kRemoveArgument)
        return int(staging::RemoveFolderAsAdministrator());
    try {
        // One copy at a time, on the whole machine: two would clean and fill the staging folder,
        // and append to the answer file, at the same time. A second start in the same session
        // only shows the user the first.
        os::OneCopy copy(kRunningName);
        if (copy.Another()) {
            TForm1::ActivateRunningCopy();
            return 1;
        }
        if (copy.Elsewhere()) {
            forms::ShowError(std::string("The installation already runs for another user of this computer. "
                                         "Only one installation at a time can prepare ") +
                             staging::kFolder + ": start it again once the other has ended.");
            return 1;
        }
        if (auto failure = Application.Initialize()) {
            forms::ShowError(failure->what());
            return 1;
        }
        CreateWindows();
        Application.Run();
    } catch (const std::exception& error) {
        Application.ShowException(error.what());
        return 1;
    }
    return 0;
}
