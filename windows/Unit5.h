#pragma once
#include "forms/form.h"

// The PPPoE line settings.
class TForm5 : public forms::TForm {
public:
    TForm5();

private:
    void Click(std::string_view control) override;
};

extern TForm5* Form5;
