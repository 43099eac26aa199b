#include "windows/all_windows.h"

#include "forms/application.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"

using forms::Application;

void CreateWindows() {
    Application.CreateForm(Form1);
    Application.CreateForm(Form3);
    Application.CreateForm(Form4);
    Application.CreateForm(Form5);
    Application.CreateForm(Form2);
    Application.CreateForm(Form6);
}
