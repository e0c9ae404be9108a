#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/SmallBlockPool.h"
#include "platform/core/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Interfaces on either side of the component base, so the casts must move the pointer.
class Marker {
public:
    virtual ~Marker() = default;
    virtual std::string Mark() const { return "marker"; }
};

class HandlerFirst : public PointerHandler, public Component {
public:
    void OnPointerPressed() override { ++presses; }
    int presses = 0;
};

class MarkerSecond : public Component, public Marker {
public:
    std::string Mark() const override { return "second"; }
};

class Plain : public Component {};

class Derived : public Plain {};

// Counts its destructions, so a test sees the memory of a destroyed object reclaimed.
class Tally : public Component {
public:
    explicit Tally(int* destroyed_) : destroyed(destroyed_) {}
    ~Tally() override { ++*destroyed; }
    int* destroyed;
};

class Waiter : public Component {
public:
    Sequence WaitFrames(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
    }
};

TEST(EngineComponentCasts, LookupsFindTheirKindWhereverItSitsInTheClass) {
    Engine engine;
    GameObject* o = engine.CreateObject("o");
    auto* handler = o->AddComponent<HandlerFirst>();
    auto* marker = o->AddComponent<MarkerSecond>();
    auto* derived = o->AddComponent<Derived>();
    // Each asked twice: once worked out, once from what was remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o->GetComponent<PointerHandler>(), static_cast<PointerHandler*>(handler));
        EXPECT_EQ(o->GetComponent<HandlerFirst>(), handler);
        EXPECT_EQ(o->GetComponent<Marker>(), static_cast<Marker*>(marker));
        EXPECT_EQ(o->GetComponent<Marker>()->Mark(), "second");
        EXPECT_EQ(o->GetComponent<Plain>(), derived);
        EXPECT_EQ(o->GetComponent<Derived>(), derived);
        EXPECT_EQ(ComponentCast<Marker>(static_cast<Component*>(handler)), nullptr);
        EXPECT_EQ(ComponentCast<PointerHandler>(static_cast<Component*>(marker)), nullptr);
        EXPECT_EQ(ComponentCast<Derived>(static_cast<Component*>(marker)), nullptr);
    }
    o->GetComponent<PointerHandler>()->OnPointerPressed();
    EXPECT_EQ(handler->presses, 1);
    EXPECT_EQ(engine.PointerHandlers(), std::vector<Component*>{handler});
}

TEST(EngineRegistry, RenderersStayInCreationOrderAsOthersLeave) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(engine.CreateObject("r" + std::to_string(i)));
        objects.back()->AddComponent<SpriteRenderer>();
    }
    // Most leave, last made first, enough for the list to close its gaps.
    for (int i = 39; i >= 0; --i)
        if (i % 3 != 0) engine.Destroy(objects[static_cast<std::size_t>(i)]);
    engine.Step(kFrame);
    engine.CreateObject("late")->AddComponent<SpriteRenderer>();
    std::vector<std::string> live;
    for (GameObject* o : engine.LiveObjects()) live.push_back(o->name);
    std::vector<std::string> listed;
    for (const SpriteRenderer* r : ComponentRegistry<SpriteRenderer>::All()) listed.push_back(r->Object().name);
    EXPECT_EQ(listed.size(), 15u);
    EXPECT_EQ(listed, live);
}

TEST(EngineObjects, AnOlderChildTakenUnderANewerObjectIsReclaimedWithIt) {
    int destroyed = 0;
    Engine engine;
    GameObject* older = engine.CreateObject("older");
    older->AddComponent<Tally>(&destroyed);
    GameObject* keep = engine.CreateObject("keep");
    GameObject* parent = engine.CreateObject("parent");
    parent->AddComponent<Tally>(&destroyed);
    older->GetTransform().SetParent(&parent->GetTransform());
    engine.Destroy(parent);
    engine.Step(kFrame);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(engine.LiveObjects(), std::vector<GameObject*>{keep});
    EXPECT_EQ(engine.FindObjectOfType<Tally>(), nullptr);
}

// Writes its name into a shared journal on every Update; may show or hide an object.
class Ticker : public Component {
public:
    Ticker(std::vector<std::string>* journal_, std::string name_) : journal(journal_), name(std::move(name_)) {}
    void Update() override {
        journal->push_back(name);
        if (toggle) toggle->SetActive(!toggle->ActiveSelf());
        toggle = nullptr;
    }
    std::vector<std::string>* journal;
    std::string name;
    GameObject* toggle = nullptr;
};

// Hidden components leave the walk; every way of coming back into view brings them back
// in creation order, within the very frame that shows them.
TEST(EngineUpdates, HiddenComponentsComeBackInOrderWhicheverWayTheyAreShown) {
    std::vector<std::string> journal;
    Engine engine;
    auto* first = engine.CreateObject("first")->AddComponent<Ticker>(&journal, "first");
    GameObject* shelf = engine.CreateObject("shelf");
    GameObject* hidden = engine.CreateObject("hidden", &shelf->GetTransform());
    hidden->AddComponent<Ticker>(&journal, "hidden");
    engine.CreateObject("last")->AddComponent<Ticker>(&journal, "last");
    GameObject* elsewhere = engine.CreateObject("elsewhere");
    const auto frame = [&] {
        journal.clear();
        engine.Step(kFrame);
        return journal;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(frame(), (Names{"first", "hidden", "last"}));

    shelf->SetActive(false);
    EXPECT_EQ(frame(), (Names{"first", "last"}));
    EXPECT_EQ(frame(), (Names{"first", "last"}));
    first->toggle = shelf;  // shown by an update that runs before it
    EXPECT_EQ(frame(), (Names{"first", "hidden", "last"}));

    shelf->SetActive(false);
    frame();
    hidden->GetTransform().SetParent(&elsewhere->GetTransform());  // moved out from under the hidden parent
    EXPECT_EQ(frame(), (Names{"first", "hidden", "last"}));

    hidden->SetActive(false);
    frame();
    elsewhere->SetActive(false);  // hidden twice: showing itself is not enough
    hidden->SetActive(true);
    EXPECT_EQ(frame(), (Names{"first", "last"}));
    elsewhere->SetActive(true);
    EXPECT_EQ(frame(), (Names{"first", "hidden", "last"}));
    EXPECT_TRUE(engine.NeedsNextFrame());
}

// A class without an Update of its own.
class Quiet : public Component {};

// Derived from one, with an Update of its own.
class LoudQuiet : public Quiet {
public:
    explicit LoudQuiet(std::vector<std::string>* journal_) : journal(journal_) {}
    void Update() override { journal->push_back("loud"); }
    std::vector<std::string>* journal;
};

// A class seen to keep the do-nothing Update is not walked to again, in any engine;
// its subclasses that update, made before or after, still tick in creation order.
TEST(EngineUpdates, AClassWithoutUpdateIsLearnedOnceAndItsUpdatingSubclassesStillTick) {
    std::vector<std::string> journal;
    {
        Engine first;
        first.CreateObject("quiet")->AddComponent<Quiet>();
        first.Step(kFrame);
    }
    Engine engine;
    engine.CreateObject("a")->AddComponent<Ticker>(&journal, "a");
    engine.CreateObject("quiet")->AddComponent<Quiet>();
    engine.CreateObject("loud")->AddComponent<LoudQuiet>(&journal);
    engine.CreateObject("b")->AddComponent<Ticker>(&journal, "b");
    for (int i = 0; i < 2; ++i) {
        journal.clear();
        engine.Step(kFrame);
        EXPECT_EQ(journal, (std::vector<std::string>{"a", "loud", "b"}));
    }
    engine.CreateObject("later")->AddComponent<LoudQuiet>(&journal);
    journal.clear();
    engine.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "loud", "b", "loud"}));
}

// Notes its Start; may show objects from it.
class Starter : public Component {
public:
    Starter(std::vector<std::string>* journal_, std::string name_) : journal(journal_), name(std::move(name_)) {}
    void Start() override {
        journal->push_back(name);
        for (GameObject* o : show) o->SetActive(true);
    }
    std::vector<std::string>* journal;
    std::string name;
    std::vector<GameObject*> show;
};

// Components waiting on hidden objects leave the start pass; shown, they start in
// creation order: one made after the Start that shows it in that same pass, one made
// before it (the pass has gone by) in the next frame.
TEST(EngineStarts, HiddenComponentsStartInCreationOrderOnceShown) {
    std::vector<std::string> journal;
    Engine engine;
    const auto hidden = [&](const char* name) {
        GameObject* o = engine.CreateObject(name);
        o->SetActive(false);
        o->AddComponent<Starter>(&journal, name);
        return o;
    };
    GameObject* older = hidden("older");
    GameObject* shower = hidden("shower");
    GameObject* newer = hidden("newer");
    shower->GetComponent<Starter>()->show = {older, newer};
    engine.Step(kFrame);
    EXPECT_TRUE(journal.empty());

    shower->SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"shower", "newer"}));
    engine.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"shower", "newer", "older"}));
}

TEST(EngineSequences, AHandleStopsItsOwnSequenceAmongOthersStartedAndFinished) {
    Engine engine;
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    SequenceHandle shortOne = w->StartSequence(w->WaitFrames(1));
    SequenceHandle middle = w->StartSequence(w->WaitFrames(5));
    SequenceHandle last = w->StartSequence(w->WaitFrames(5));
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_FALSE(shortOne.Running());
    EXPECT_EQ(engine.Sequences().ActiveCount(), 2u);
    last.Stop();
    EXPECT_TRUE(middle.Running());
    EXPECT_FALSE(last.Running());
    EXPECT_EQ(engine.Sequences().ActiveCount(w), 1u);
    SequenceHandle(shortOne.Id()).Stop();  // a finished one: nothing happens
    EXPECT_TRUE(middle.Running());
}

// Stopping one component's sequences looks only from its oldest live one: interleaved
// with another's, begun again after all had ended, each stop takes exactly its own.
TEST(EngineSequences, StoppingAllOfOneComponentLeavesEveryOtherRunning) {
    Engine engine;
    auto* a = engine.CreateObject("a")->AddComponent<Waiter>();
    auto* b = engine.CreateObject("b")->AddComponent<Waiter>();
    SequenceHandle aShort = a->StartSequence(a->WaitFrames(1));
    SequenceHandle bFirst = b->StartSequence(b->WaitFrames(9));
    SequenceHandle aLong = a->StartSequence(a->WaitFrames(9));
    SequenceHandle bLast = b->StartSequence(b->WaitFrames(9));
    SequenceHandle aLast = a->StartSequence(a->WaitFrames(9));
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_FALSE(aShort.Running());
    a->StopAllSequences();
    EXPECT_FALSE(aLong.Running());
    EXPECT_FALSE(aLast.Running());
    EXPECT_TRUE(bFirst.Running());
    EXPECT_TRUE(bLast.Running());

    SequenceHandle aAgain = a->StartSequence(a->WaitFrames(9));
    SequenceHandle bAfter = b->StartSequence(b->WaitFrames(9));
    a->StopAllSequences();
    EXPECT_FALSE(aAgain.Running());
    EXPECT_EQ(engine.Sequences().ActiveCount(a), 0u);
    b->StopAllSequences();
    EXPECT_EQ(engine.Sequences().ActiveCount(), 0u);
    EXPECT_FALSE(bAfter.Running());
}

TEST(SmallBlockPool, BlocksOfEverySizeHoldTheirBytesApart) {
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (std::size_t size = 1; size <= SmallBlockPool::kLargest + 40; size += 7) {
        auto* block = static_cast<unsigned char*>(SmallBlockPool::Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        std::memset(block, static_cast<int>(size & 0xff), size);
        blocks.push_back({block, size});
    }
    // Half go back and come out again as other sizes, then every block is checked.
    for (std::size_t i = 0; i < blocks.size(); i += 2) SmallBlockPool::Release(blocks[i].first, blocks[i].second);
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        const std::size_t size = blocks[blocks.size() - 1 - i].second;
        blocks[i] = {static_cast<unsigned char*>(SmallBlockPool::Allocate(size)), size};
        std::memset(blocks[i].first, static_cast<int>(size & 0xff), size);
    }
    for (const auto& entry : blocks) {
        const auto [block, size] = entry;
        const auto pattern = static_cast<unsigned char>(size & 0xff);
        EXPECT_TRUE(std::all_of(block, block + size, [pattern](unsigned char b) { return b == pattern; })) << size;
        SmallBlockPool::Release(block, size);
    }
}

}  // namespace
