#include "support/answers.h"

#include "support/ui.h"

namespace rig {

namespace {

constexpr Duration kEvery = 50ms;
// Far beyond any hold of a test, so that a window that hangs shows for as long as it hangs.
constexpr UINT kPatienceMs = 120000;

} // namespace

AnswerProbe::AnswerProbe(const Process& program, std::wstring className)
    : program_(program), className_(std::move(className)), thread_([this] { Probe(); }) {}

AnswerProbe::~AnswerProbe() { Stop(); }

AnswerProbe::Answers AnswerProbe::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopping_.notify_all();
    if (thread_.joinable()) thread_.join();
    return answers_;
}

void AnswerProbe::Probe() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        lock.unlock();
        for (HWND window : program_.Windows(className_)) {
            std::wstring name = ClassName(window);
            auto sent = std::chrono::steady_clock::now();
            // Not SMTO_ABORTIFHUNG, which gives up on a window that already hangs: the whole wait
            // is what is measured.
            DWORD_PTR result = 0;
            bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &result);
            auto waited = std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - sent);
            std::lock_guard record(mutex_);
            if (answered) ++answers_.count;
            if (waited > answers_.longest) answers_ = {waited, name, answers_.count};
        }
        lock.lock();
        stopping_.wait_for(lock, kEvery, [this] { return stop_; });
    }
}

} // namespace rig
