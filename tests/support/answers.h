#pragma once
// How long a program's windows take to answer: a window that does not answer is one the user
// cannot move, close or even see redrawn, and Windows calls it "Not Responding" after 5 s.
#include "support/process.h"
#include "support/rig.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace rig {

// From its making until Stop, sends the program's top-level windows of the class given (the wait
// window, say), hidden ones too, an empty message (WM_NULL) every 50 ms, one after another, each
// waited on for as long as it takes, and keeps the longest wait. The program must outlive the
// probe.
class AnswerProbe {
public:
    AnswerProbe(const Process& program, std::wstring className);
    ~AnswerProbe(); // stops
    AnswerProbe(const AnswerProbe&) = delete;
    AnswerProbe& operator=(const AnswerProbe&) = delete;

    struct Answers {
        // The longest wait for one window's answer, or for one that never came because the window
        // went meanwhile; and that window's class.
        Duration longest{};
        std::wstring window;
        // Messages answered.
        int count = 0;
    };
    Answers Stop();

private:
    void Probe();

    const Process& program_;
    const std::wstring className_;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    Answers answers_;
    std::thread thread_; // last, so that it starts with the rest in place
};

} // namespace rig
