#pragma once
#include "forms/form.h"
#include "windows/configuration.h"

// The PPPoE line settings: VPI and VCI.
class TForm5 : public TConfigurationForm {
public:
    TForm5();

private:
    void Button1Click();
    void Button2Click();

    // What Next reads.
    forms::Bound<forms::TUpDown> UpDown1, UpDown2;
};

extern TForm5* Form5;
