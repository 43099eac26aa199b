#include "forms/application.h"
#include "os/process.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <exception>

using forms::Application;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    os::RestrictDllSearchToSystemFolder();
    try {
        Application.Initialize();
        // The first form created is the main window. The driver type window comes last.
        Application.CreateForm(Form1);
        Application.CreateForm(Form3);
        Application.CreateForm(Form4);
        Application.CreateForm(Form5);
        Application.CreateForm(Form2);
        Application.Run();
    } catch (const std::exception& error) {
        Application.ShowException(error.what());
    }
    return 0;
}
