#pragma once
#include "forms/form.h"

// The front window: the artwork and four round buttons.
class TForm1 : public forms::TForm {
public:
    TForm1();

private:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
};

extern TForm1* Form1;
