#pragma once
// Work on a thread of its own, so that the thread that waits for it goes on answering the user
// while a slow disc takes seconds to read.
#include "os/failure.h"
#include "os/handles.h"

#include <functional>
#include <memory>
#include <optional>

namespace os {

class Worker {
public:
    using Work = std::function<std::optional<Failure>()>;
    // Starts the work at once. What it throws is its failure.
    static Result<Worker> Start(Work work);
    Worker(Worker&&) = default;
    Worker& operator=(Worker&&) = delete;
    // Waits for the work to end.
    ~Worker();

    // Signalled once the work has ended.
    HANDLE Thread() const { return thread_.get(); }
    // The work's outcome: read it only once the thread is signalled.
    const std::optional<Failure>& Outcome() const { return job_->outcome; }
    // Asks the system to give up a read the work waits in. A file system may hold it all the same.
    void CancelRead() const;

private:
    struct Job {
        Work work;
        std::optional<Failure> outcome;
    };
    Worker(std::unique_ptr<Job> job, UniqueHandle thread)
        : job_(std::move(job)), thread_(std::move(thread)) {}
    static DWORD WINAPI Run(void* job) noexcept;

    std::unique_ptr<Job> job_;
    UniqueHandle thread_;
};

} // namespace os
