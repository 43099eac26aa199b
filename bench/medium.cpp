// The medium check's benchmark: checks the files of a list, in the current folder, as the
// preparation's wait does (slice by slice, serving messages between two), a number of times, and
// prints the best time in milliseconds on its last line. bench/medium.sh puts it against
// sha256sum of the same files.
// Usage: bench_medium LIST [RUNS]   the list as scripts/catalogue.sh writes it (default 5 runs)
#include "forms/application.h"
#include "medium/check.h"
#include "medium/list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_medium LIST [RUNS]\n", stderr);
        return 2;
    }
    std::ifstream file(std::filesystem::path(argv[1]), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto list = medium::ReadList(text);
    if (!file || !list || list->empty()) {
        std::fprintf(stderr, "bench_medium: no list in %ls%s%s\n", argv[1], list ? "" : ": ",
                     list ? "" : list.error().what());
        return 1;
    }
    int runs = argc > 2 ? std::max(1, int(std::wcstol(argv[2], nullptr, 10))) : 5;
    double best = 0;
    unsigned long long bytes = 0;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        auto check = medium::Check::Open(*list);
        auto failure =
            check ? check->Finish([] { forms::WaitServingMessages(nullptr, std::chrono::milliseconds(0)); })
                  : std::optional<os::Failure>(check.error());
        if (failure) {
            std::fprintf(stderr, "bench_medium: %s\n", failure->what());
            return 1;
        }
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 ? ms : std::min(best, ms);
        bytes = check->Total();
    }
    std::printf("checked %llu bytes in %zu files, best of %d runs\n%.1f\n", bytes, list->size(), runs, best);
    return 0;
}
