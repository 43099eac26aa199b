#pragma once
#include "forms/form.h"
#include "install/installation.h"

// The driver type window: LAN, PPPoA or PPPoE, each leading through the preparation of the
// staging folder to its configuration window.
class TForm2 : public forms::TForm {
public:
    TForm2();
    // What every installation started here is given from the command line.
    void SetOptions(install::Options options);

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    install::Options options_;
};

extern TForm2* Form2;
