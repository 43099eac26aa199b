#pragma once
#include "forms/form.h"

// The wait while the copy script fills the staging folder: a moving bar, and Cancel.
class TForm6 : public forms::TForm {
public:
    TForm6();

private:
    void Button1Click();
    // The close box cancels too: the program has nothing to go back to.
    void Close() override;
};

extern TForm6* Form6;
