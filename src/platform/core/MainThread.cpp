/*
 * Collects functions from many threads in a mutex-guarded list and runs them in batches on the
 * caller's thread.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <vector>

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
}

int MainThread::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        // Swapping empties the queue under the lock; the work then runs unlocked, so it can call
        // Post without deadlocking.
        batch.swap(queue);
    }
    for (auto& work : batch) work();
    return static_cast<int>(batch.size());
}

int MainThread::PendingCount() {
    std::lock_guard lock(queueMutex);
    return static_cast<int>(queue.size());
}
