#pragma once

#include "platform/core/SmallBlockPool.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

struct SequenceTask;

// A multi-frame operation written as a C++20 coroutine returning Sequence.
// It does nothing until started with Component::StartSequence, which runs it up to
// its first co_await inside the call, or until another sequence co_awaits it
// (then the awaiting sequence resumes when this one has finished).
// Pass data in as parameters, never through lambda captures: the lambda dies first.
class Sequence {
public:
    struct promise_type {
        SequenceTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;

        // Every move and fall runs a few sequences: their frames are pooled.
        static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { SmallBlockPool::Release(frame, size); }

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a sequence runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {handle}; }
    ChildAwaiter operator co_await() && noexcept { return {handle}; }

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

enum class SequenceWaitKind { None, Seconds, NextFrame, EndOfFrame };

// The scheduler's record of one started sequence (the root and whatever child it awaits).
struct SequenceTask {
    static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SmallBlockPool::Release(block, size); }

    std::uint64_t id = 0;
    class Component* owner = nullptr;
    Sequence::Handle root;
    Sequence::Handle leaf;
    SequenceWaitKind wait = SequenceWaitKind::None;
    double deadline = 0;          // game time at which a seconds wait is over
    std::uint64_t waitFrame = 0;  // frame in which the current wait began
    int waitPhase = 0;            // frame phase in which the current wait began
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// Awaitables. Waits of seconds use scaled game time: at time scale 0 they never end.
struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct Wait : WaitAwaiterBase {
    explicit Wait(float s) : seconds(s) {}
    void await_suspend(Sequence::Handle h) const noexcept;
    float seconds;
};

struct NextFrame : WaitAwaiterBase {
    void await_suspend(Sequence::Handle h) const noexcept;
};

struct EndOfFrame : WaitAwaiterBase {
    void await_suspend(Sequence::Handle h) const noexcept;
};

// Lets a component stop a sequence it started. Empty handles are harmless.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::uint64_t id_) : id(id_) {}
    std::uint64_t Id() const { return id; }
    bool Empty() const { return id == 0; }
    bool Running() const;
    void Stop();

private:
    std::uint64_t id = 0;
};
