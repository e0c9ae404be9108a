#pragma once

#include "platform/core/Sequence.h"

#include <cstdint>
#include <memory>
#include <vector>

class Component;

// Runs every started sequence. Owned by the engine; components reach it through
// Component::StartSequence. Sequences resume in the order they were started.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    SequenceHandle Start(Component* owner, Sequence sequence);
    void Stop(std::uint64_t id);
    void StopAll(const Component* owner);
    void StopEverything();
    bool Running(std::uint64_t id) const;

    // Phase 5: sequences waiting for the next frame or whose wait has run out. Returns
    // how many were resumed.
    std::size_t ResumeFrameWaits(std::uint64_t frame, double gameTime);
    // Phase 7: sequences waiting for the end of the frame. Returns how many were resumed.
    std::size_t ResumeEndOfFrameWaits(std::uint64_t frame);
    // The game time at which a sequence next resumes: `now` for one waiting for a frame,
    // the end of the earliest timed wait otherwise, infinity when none waits.
    double NextDue(double now) const;

    std::size_t ActiveCount() const;
    std::size_t ActiveCount(const Component* owner) const;

private:
    void Resume(SequenceTask& task);
    void Finish(SequenceTask& task);
    // Drops finished tasks from `from` on (those before it go at a later sweep).
    void Sweep(std::size_t from = 0);
    // The index of the first task whose id is at least `id`.
    std::size_t FirstAtOrAfter(std::uint64_t id) const;
    // The unfinished task with this id, or nullptr.
    SequenceTask* Find(std::uint64_t id) const;

    // In start order, so by increasing id: a lookup by id is a binary search.
    std::vector<std::unique_ptr<SequenceTask>> tasks;
    std::size_t unfinished = 0;
    std::uint64_t nextId = 1;
    int walking = 0;
};
