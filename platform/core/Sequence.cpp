/*
 * Passes control between nested coroutines and records what a sequence is waiting for. Parent and
 * child share one SequenceTask, whose leaf follows the innermost active coroutine. The wait
 * awaitables store their kind, deadline and starting point there.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Engine.h"

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    if (promise.parent) {
        // The parent becomes the leaf again before it resumes, so its next wait is recorded
        // against the right coroutine.
        if (promise.task) promise.task->leaf = promise.parent;
        return promise.parent;
    }
    // Without a parent this is the root, so the whole task is done and control returns to whoever
    // resumed it.
    if (promise.task) promise.task->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& promise = child.promise();
    promise.parent = parent;
    promise.task = parent.promise().task;
    if (promise.task) promise.task->leaf = child;
    // Returning the handle starts the child directly, without nesting another resume call on the
    // stack.
    return child;
}

namespace {
void BeginWait(Sequence::Handle h, SequenceWaitKind kind, double deadline) {
    SequenceTask* task = h.promise().task;
    if (!task) return;
    Engine& engine = Engine::Get();
    task->leaf = h;
    task->wait = kind;
    task->deadline = deadline;
    task->waitFrame = engine.FrameCount();
    task->waitPhase = static_cast<int>(engine.Phase());
}
}  // namespace

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    BeginWait(h, SequenceWaitKind::Seconds, Engine::Get().GameTime() + seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept { BeginWait(h, SequenceWaitKind::NextFrame, 0); }

void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept { BeginWait(h, SequenceWaitKind::EndOfFrame, 0); }

bool SequenceHandle::Running() const {
    Engine* engine = Engine::TryGet();
    return id != 0 && engine && engine->Sequences().Running(id);
}

void SequenceHandle::Stop() {
    Engine* engine = Engine::TryGet();
    if (id != 0 && engine) engine->Sequences().Stop(id);
    // Cleared even when no engine exists, so a second Stop does nothing.
    id = 0;
}
