#pragma once
#include "forms/form.h"

// The front window: the artwork and four round buttons.
class TForm1 : public forms::TForm {
public:
    TForm1();
    // Brings the window that a copy of the program already running waits in to the front.
    static void ActivateRunningCopy();

private:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
};

extern TForm1* Form1;
