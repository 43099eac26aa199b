#pragma once
#include "forms/form.h"

// The PPPoE line settings: VPI and VCI.
class TForm5 : public forms::TForm {
public:
    TForm5();

private:
    void Button1Click();
    void Button2Click();
};

extern TForm5* Form5;
