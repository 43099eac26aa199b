// The demo form as a program of its own, to be driven from outside.
#include "demo_form.h"
#include "forms/application.h"

using forms::Application;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (auto failure = Application.Initialize()) {
        forms::ShowError(failure->Text());
        return 1;
    }
    Application.CreateForm(Demo);
    Application.CreateForm(Broken);
    Application.Run();
    return 0;
}
