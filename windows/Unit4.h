#pragma once
#include "forms/form.h"

// The PPPoA line settings: VPI, VCI and encapsulation.
class TForm4 : public forms::TForm {
public:
    TForm4();

private:
    void Click(std::string_view control) override;
    void Button1Click();
    void Button2Click();
};

extern TForm4* Form4;
