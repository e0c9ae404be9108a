/*
 * Keeps started coroutines in a vector ordered by id and drives them from one wait to the next.
 * Start runs a sequence at once up to its first suspension; after that the two per-frame passes
 * pick out tasks whose wait is over and hand them to Resume. Finish destroys the coroutine and
 * adjusts the counts, and Sweep erases the emptied task. A sequence may call back into the
 * scheduler while it runs, so loops raise `walking` to hold off erasing, and a task stopped while
 * running is destroyed only after it returns.
 */
#include "platform/core/SequenceScheduler.h"

#include "platform/core/Component.h"

#include <algorithm>
#include <limits>

namespace {
// Float frame times add up with rounding error; a wait that is due within this
// margin counts as due, so 6 frames of 1/60 s end a wait of 0.1 s.
constexpr double kWaitEpsilon = 1e-5;
}  // namespace

SequenceScheduler::~SequenceScheduler() { StopEverything(); }

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence) {
    if (!sequence.Valid()) return {};
    auto task = std::make_unique<SequenceTask>();
    task->id = nextId++;
    task->owner = owner;
    task->root = sequence.Release();
    task->leaf = task->root;
    task->root.promise().task = task.get();
    SequenceTask& ref = *task;
    // Set only when the count leaves zero. Ids only grow, so this stays a lower bound for the
    // owner's live tasks even after that first one ends, and StopAll can begin there.
    if (owner && owner->liveSequences++ == 0) owner->firstLiveSequence = task->id;
    ++unfinished;
    tasks.push_back(std::move(task));
    // Copied first because Resume may finish the task and sweep it away, leaving `ref` dangling.
    const std::uint64_t id = ref.id;
    Resume(ref);
    return SequenceHandle(id);
}

void SequenceScheduler::Resume(SequenceTask& task) {
    // Cleared before resuming, so a wait set during the run is not overwritten.
    task.wait = SequenceWaitKind::None;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.stopped || task.done) Finish(task);
}

void SequenceScheduler::Finish(SequenceTask& task) {
    // An empty root marks a task already finished, so the counts drop once per task.
    if (task.root) {
        task.root.destroy();
        task.root = {};
        task.leaf = {};
        if (task.owner) --task.owner->liveSequences;
        --unfinished;
    }
    task.stopped = true;
    // This may delete `task`; outside a walk, callers must not touch it after Finish.
    if (walking == 0) Sweep();
}

std::size_t SequenceScheduler::FirstAtOrAfter(std::uint64_t id) const {
    // With ids 3, 5 and 9, asking for 6 gives index 2 and asking for 10 gives 3, the size.
    const auto it = std::lower_bound(tasks.begin(), tasks.end(), id,
                                     [](const std::unique_ptr<SequenceTask>& t, std::uint64_t wanted) { return t->id < wanted; });
    return static_cast<std::size_t>(it - tasks.begin());
}

SequenceTask* SequenceScheduler::Find(std::uint64_t id) const {
    const std::size_t at = FirstAtOrAfter(id);
    return at < tasks.size() && tasks[at]->id == id && tasks[at]->root ? tasks[at].get() : nullptr;
}

void SequenceScheduler::Stop(std::uint64_t id) {
    SequenceTask* found = Find(id);
    if (!found) return;
    SequenceTask& task = *found;
    task.stopped = true;
    if (!task.running) Finish(task);
}

// A null owner selects the tasks started without one, scanning the whole list.
void SequenceScheduler::StopAll(const Component* owner) {
    if (owner && owner->liveSequences == 0) return;
    ++walking;
    const std::size_t first = owner ? FirstAtOrAfter(owner->firstLiveSequence) : 0;
    // A running one stays live until it returns; once only those are left, none is ahead.
    std::uint32_t stillRunning = 0;
    for (std::size_t i = first; i < tasks.size(); ++i) {
        // With three live tasks, one of them running, two Finish calls bring the count to 1 and
        // the scan ends once the running one has been met.
        if (owner && owner->liveSequences == stillRunning) break;
        SequenceTask& task = *tasks[i];
        if (task.owner == owner && task.root) {
            task.stopped = true;
            if (task.running)
                ++stillRunning;
            else
                Finish(task);
        }
    }
    --walking;
    if (walking == 0) Sweep(first);
}

void SequenceScheduler::StopEverything() {
    ++walking;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        SequenceTask& task = *tasks[i];
        if (task.root && !task.running) {
            task.stopped = true;
            Finish(task);
        }
    }
    --walking;
    if (walking == 0) Sweep();
}

bool SequenceScheduler::Running(std::uint64_t id) const {
    const SequenceTask* task = Find(id);
    // A task stopped during its own run still has its root, yet already reports false.
    return task && !task->stopped;
}

std::size_t SequenceScheduler::ResumeFrameWaits(std::uint64_t frame, double gameTime) {
    std::size_t resumed = 0;
    ++walking;
    // Fixed up front: sequences started during this pass already ran inside Start and wait for a
    // later one.
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceTask& task = *tasks[i];
        // A wait begun in frame 10 is passed over in frame 10 and first considered in frame 11.
        if (task.stopped || task.done || task.waitFrame >= frame) continue;
        const bool due = (task.wait == SequenceWaitKind::NextFrame) ||
                         (task.wait == SequenceWaitKind::Seconds && gameTime + kWaitEpsilon >= task.deadline);
        if (!due) continue;
        ++resumed;
        Resume(task);
    }
    --walking;
    Sweep();
    return resumed;
}

std::size_t SequenceScheduler::ResumeEndOfFrameWaits(std::uint64_t frame) {
    std::size_t resumed = 0;
    ++walking;
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceTask& task = *tasks[i];
        // Unlike frame waits, one begun earlier in the same frame, say in phase 5, resumes in this
        // pass.
        if (task.stopped || task.done || task.wait != SequenceWaitKind::EndOfFrame) continue;
        // A wait begun during this frame's end-of-frame phase belongs to the next frame.
        if (task.waitFrame == frame && task.waitPhase >= 7) continue;
        ++resumed;
        Resume(task);
    }
    --walking;
    Sweep();
    return resumed;
}

double SequenceScheduler::NextDue(double now) const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& t : tasks) {
        if (t->stopped || t->done) continue;
        if (t->wait == SequenceWaitKind::NextFrame || t->wait == SequenceWaitKind::EndOfFrame) return now;
        // The wait ends a margin early, as ResumeFrameWaits counts it.
        if (t->wait == SequenceWaitKind::Seconds) due = std::min(due, t->deadline - kWaitEpsilon);
    }
    return due;
}

void SequenceScheduler::Sweep(std::size_t from) {
    const auto finished = [](const std::unique_ptr<SequenceTask>& t) { return t->stopped && !t->running && !t->root; };
    // remove_if keeps the survivors in order, which the binary search by id relies on.
    tasks.erase(std::remove_if(tasks.begin() + static_cast<std::ptrdiff_t>(std::min(from, tasks.size())), tasks.end(), finished),
                tasks.end());
}

std::size_t SequenceScheduler::ActiveCount() const { return unfinished; }

std::size_t SequenceScheduler::ActiveCount(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(tasks.begin(), tasks.end(), [owner](const std::unique_ptr<SequenceTask>& t) {
        return t->root && t->owner == owner;
    }));
}
