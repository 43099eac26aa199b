// How long welcome.exe's windows take to answer while it prepares the installation from a slow
// medium (bench/answers.sh): started from the medium's root and walked as a user walks, with
// every top-level window of its sent a message every 50 ms through the whole preparation, from the
// click on PPPoA to the configuration window. Prints the longest wait for an answer against the
// goal. Not a test: the goal is for information, and only a walk that fails makes the exit status
// non-zero.
// Usage: bench_answers   (inside tests/slow/slow_medium.sh, which says where the medium is)
#include "support/answers.h"
#include "support/process.h"
#include "support/slow_medium.h"
#include "support/staging_folder.h"
#include "support/welcome.h"

#include <cstdio>
#include <exception>

using namespace std::chrono_literals;

namespace {

constexpr rig::Duration kGoal = 100ms;

} // namespace

int wmain() {
    const std::wstring root = slow_medium::Root();
    if (root.empty()) {
        std::fprintf(stderr, "bench_answers: no slow medium: run it inside tests/slow/slow_medium.sh\n");
        return 2;
    }
    try {
        staging_folder::Remove();
        rig::AnswerProbe::Answers answers;
        rig::Duration took{};
        {
            rig::Process program(root + L"welcome.exe", root);
            HWND chooser = welcome::OpenDriverTypeWindow(program);
            auto clicked = std::chrono::steady_clock::now();
            rig::AnswerProbe probe(program, L"TForm6");
            welcome::ChoosePppoa(program, chooser);
            welcome::ConfirmThePreparation(program);
            program.WaitForWindow(L"TForm4", true, 10min);
            answers = probe.Stop();
            took = std::chrono::duration_cast<rig::Duration>(std::chrono::steady_clock::now() - clicked);
        }
        staging_folder::Remove();
        std::printf(
            "from the click on PPPoA to the configuration window: %lld ms, %d reads of welcome.exe held\n",
            static_cast<long long>(took.count()), slow_medium::OfWelcome().begun);
        std::printf("longest answer: %lld ms (%ls), of %d messages answered; goal: at most %lld ms: %s\n",
                    static_cast<long long>(answers.longest.count()), answers.window.c_str(), answers.count,
                    static_cast<long long>(kGoal.count()), answers.longest <= kGoal ? "met" : "not met");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_answers: %s\n", e.what());
        return 1;
    }
}
