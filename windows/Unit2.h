#pragma once
#include "forms/form.h"

// The driver type window: LAN, PPPoA or PPPoE, each leading through the preparation of the
// staging folder to its configuration window.
class TForm2 : public forms::TForm {
public:
    TForm2();

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
};

extern TForm2* Form2;
