#pragma once
#include "forms/form.h"

// The driver type window: LAN, PPPoA or PPPoE.
class TForm2 : public forms::TForm {
public:
    TForm2();

private:
    void Click(std::string_view control) override;
};

extern TForm2* Form2;
