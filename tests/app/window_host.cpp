// Shows one configuration window on its own (argument 3, 4 or 5), as the driver type window
// does after its preparation: modally, ending with status 1 when it is closed through its frame.
#include "forms/application.h"
#include "os/process.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <string_view>

using forms::Application;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    Application.Initialize();
    Application.CreateForm(Form3);
    Application.CreateForm(Form4);
    Application.CreateForm(Form5);
    std::wstring_view which = commandLine;
    forms::TForm* form = which == L"3" ? static_cast<forms::TForm*>(Form3)
                         : which == L"4" ? static_cast<forms::TForm*>(Form4)
                                         : static_cast<forms::TForm*>(Form5);
    form->ShowModal();
    os::Exit(1);
}
