#pragma once
#include "forms/form.h"
#include "medium/check.h"

#include <optional>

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

    // The user's guide as checked, held while the program runs: the viewer opens it after the
    // shell has returned.
    std::optional<medium::Check> guide_;
};

extern TForm1* Form1;
