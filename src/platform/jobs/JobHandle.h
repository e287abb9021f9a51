#pragma once
#include <memory>

// Observes a scheduled job. Complete() blocks until the job has run (helping to run it when no
// worker is free); a handle that is destroyed completes its job first, so captured state never
// outlives its user.
class JobHandle {
public:
    JobHandle() = default;
    ~JobHandle();
    JobHandle(JobHandle&&) noexcept = default;
    JobHandle& operator=(JobHandle&& other) noexcept;
    JobHandle(const JobHandle&) = delete;
    JobHandle& operator=(const JobHandle&) = delete;

    void Complete();
    bool IsCompleted() const;

    struct State;

private:
    friend class JobSystem;
    explicit JobHandle(std::shared_ptr<State> shared) : state(std::move(shared)) {}
    std::shared_ptr<State> state;
};
