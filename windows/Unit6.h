#pragma once
#include "forms/form.h"

#include <functional>

// The wait while the staging folder is made ready (removed with administrator rights, filled by the
// copy script): a moving bar, and Cancel.
class TForm6 : public forms::TForm {
public:
    TForm6();
    // Shows the wait in place of the window the user chose from, where there is one; Cancel ends
    // what is waited for with cancel, where it is ours to end, and then the program.
    void StartWaiting(forms::TForm* inPlaceOf, std::function<void()> cancel);
    // The bar moves while the copy script runs, then shows how much of what it copied has been
    // checked, and moves again once all has.
    void ShowChecked(unsigned long long checked, unsigned long long total);

private:
    void Button1Click();
    // The close box and Esc cancel too: the program has nothing to go back to.
    void Close() override;

    forms::Bound<forms::TProgressBar> ProgressBar1;
    std::function<void()> cancel_;
};

extern TForm6* Form6;
