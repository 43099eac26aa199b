#include "os/worker.h"

#include <exception>

namespace os {

Result<Worker> Worker::Start(Work work) {
    auto job = std::make_unique<Job>(Job{std::move(work), {}});
    // The job stays where it is when the Worker moves: the thread holds its address.
    HANDLE thread = CreateThread(nullptr, 0, &Worker::Run, job.get(), 0, nullptr);
    if (!thread) return std::unexpected(LastFailure(IDS_START_READING_THREAD));
    return Worker(std::move(job), UniqueHandle(thread));
}

DWORD WINAPI Worker::Run(void* job) noexcept {
    auto& it = *static_cast<Job*>(job);
    try {
        it.outcome = it.work();
    } catch (const Failure& failure) {
        it.outcome = failure;
    } catch (const std::exception& error) {
        // The library's words, as the window procedure shows them.
        it.outcome = Failure(texts::Message::Plain(error.what()));
    }
    return 0;
}

Worker::~Worker() {
    if (thread_) WaitForSingleObject(thread_.get(), INFINITE);
}

void Worker::CancelRead() const { CancelSynchronousIo(thread_.get()); }

} // namespace os
