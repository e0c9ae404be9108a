/*
 * Runs the engine frame by frame and checks lifecycle order, coroutine sequences, destruction,
 * transforms, scene loading, time scaling and the query for when the next frame is due. Small
 * helper components write what happens to them into a journal of strings, which the tests compare
 * after calls to Step. Most steps use a fixed 1/60 s, so a wait can be checked as a number of
 * frames. The sleep tests at the end look at due times and the scene version instead of a journal.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records every lifecycle call into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* journal_, std::string label_ = "r")
        : journal(journal_), label(std::move(label_)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnSceneLoaded(int position) override { Note("Loaded" + std::to_string(position)); }
    // The label is read at the time of the call, so one changed before Awake already shows in the
    // Awake entry.
    void Note(const std::string& what) { journal->push_back(label + ":" + what); }

    std::vector<std::string>* journal;
    std::string label;
};

// Counts live instances so a test can see a stopped sequence's locals destroyed.
struct Counted {
    static inline int live = 0;
    Counted() { ++live; }
    // Copies count too. Declaring this constructor also suppresses the implicit move, so a Counted
    // moved into a coroutine frame comes through here and the total stays right.
    Counted(const Counted&) { ++live; }
    ~Counted() { --live; }
};

// Coroutine bodies that note how far they got, so a test can tell a step that ran from one that
// was never reached. StartSequence ties a body to the component, and hiding or destroying the
// object ends it.
class Sequencer : public Recorder {
public:
    using Recorder::Recorder;

    // The string is taken by value because the coroutine frame keeps its own copy of it; a
    // reference could dangle by the time the wait ends and the second note is written.
    Sequence WaitThenNote(float seconds, std::string what) {
        Note(what + ":begin");
        co_await Wait(seconds);
        Note(what + ":end");
    }
    Sequence NextFrameNote() {
        co_await NextFrame();
        Note("next");
    }
    Sequence EndOfFrameNote() {
        co_await EndOfFrame();
        Note("endOfFrame");
    }
    // The parameter and the local both live in the coroutine frame, so a suspended sequence holds
    // two counted instances until that frame is destroyed.
    Sequence HoldCounted(Counted c) {
        Counted local;
        (void)c;
        // Far longer than the tests let it run, so the sequence is still suspended here when it is
        // stopped.
        co_await Wait(100);
        Note("never");
    }
    Sequence Child() {
        Note("child:begin");
        co_await Wait(0.1f);
        Note("child:end");
    }
    Sequence Parent() {
        Note("parent:begin");
        // Awaiting the child runs it at once up to its own first wait, and the parent is resumed
        // only after the child has finished.
        co_await Child();
        Note("parent:end");
    }
    Sequence DestroySelfThenContinue() {
        co_await NextFrame();
        // This destroys the component whose sequence is running right now. The body still goes on
        // to its next co_await, so the coroutine frame must outlive this call; it is never resumed
        // after that.
        Engine::Get().Destroy(GetGameObject());
        Note("after destroy");
        co_await NextFrame();
        Note("never");
    }
};

// Leaves the update walk after its next Update when told to; Resume brings it back.
class Napper : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override {
        // Noted before pausing, so the update in which the component drops out still appears in
        // the journal.
        Recorder::Update();
        if (napNext) PauseUpdates();
        napNext = false;
    }
    void Resume() { ResumeUpdates(); }
    bool napNext = false;
};

// Resumes the nappers from inside its own Update.
class Waker : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override {
        Recorder::Update();
        // Resuming here happens while the engine is in the middle of its update walk, which is the
        // case where a component could be missed or updated twice.
        if (wake)
            for (Napper* n : nappers) n->Resume();
        wake = false;
    }
    std::vector<Napper*> nappers;
    bool wake = false;
};

// Runs frames until the predicate holds; returns the number of frames run.
template <class Pred>
int StepUntil(Engine& engine, Pred pred, int limit = 10000) {
    // The condition is tested only after a step, so the smallest result is 1 even if it held
    // beforehand. A result of -1 means that the limit ran out first.
    for (int i = 1; i <= limit; ++i) {
        engine.Step(kFrame);
        if (pred()) return i;
    }
    return -1;
}

TEST(EngineLifecycle, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    engine.pointerPhase = [&] { journal.push_back("pointer"); };
    engine.drawPhase = [&] { journal.push_back("draw"); };
    auto* s = engine.CreateObject("a")->AddComponent<Sequencer>(&journal);
    // On an active object AddComponent wakes and enables the component before it returns; Start is
    // left to the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    journal.clear();
    s->StartSequence(s->NextFrameNote());
    s->StartSequence(s->EndOfFrameNote());
    engine.Step(kFrame);
    // Both were started between frames, so the next frame is frame 1.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Start", "pointer", "r:Update", "r:next", "draw", "r:endOfFrame"}));
    journal.clear();
    s->StartSequence(s->NextFrameNote());
    engine.Step(kFrame);
    // Start has already run and the end-of-frame sequence has finished, so neither appears in the
    // second frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"pointer", "r:Update", "r:next", "draw"}));
}

TEST(EngineLifecycle, ComponentsWakeAfterTheTemplateHasSetTheirFields) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    Prefab prefab{"thing", [&](GameObject& o) {
                      auto* r = o.AddComponent<Recorder>(&journal, "root");
                      // On an active object AddComponent would already have called Awake by now.
                      // Within a template the call is held back past this assignment, which is why
                      // the journal shows the new label and not \"root\".
                      r->label = "configured";
                      engine.CreateObject("child", &o.GetTransform())->AddComponent<Recorder>(&journal, "child");
                  }};
    GameObject* made = engine.Instantiate(prefab, {1, 2, 0}, 90);
    EXPECT_EQ(journal, (std::vector<std::string>{"configured:Awake", "configured:OnEnable", "child:Awake", "child:OnEnable"}));
    EXPECT_EQ(made->GetTransform().Position(), (Vector3{1, 2, 0}));
    EXPECT_FLOAT_EQ(made->GetTransform().Rotation(), 90);
}

TEST(EngineLifecycle, InactiveObjectsWakeOnFirstActivationAndStopSequencesWhenHidden) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    GameObject* o = engine.CreateObject("hidden");
    // Hidden before the component is added, so neither Awake nor OnEnable may run until the object
    // is first shown.
    o->SetActive(false);
    auto* s = o->AddComponent<Sequencer>(&journal);
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    s->StartSequence(s->WaitThenNote(0.05f, "w"));
    o->SetActive(false);
    // The condition never holds, so this simply runs ten frames. The wait of 0.05 s would have
    // ended after about three, and its end note would then have followed OnDisable.
    StepUntil(engine, [] { return false; }, 10);
    EXPECT_EQ(journal.back(), "r:OnDisable");
}

TEST(EngineLifecycle, APausedComponentComesBackInItsPlaceInTheUpdateOrder) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    auto* early = engine.CreateObject("early")->AddComponent<Napper>(&journal, "early");
    auto* waker = engine.CreateObject("waker")->AddComponent<Waker>(&journal, "waker");
    auto* late = engine.CreateObject("late")->AddComponent<Napper>(&journal, "late");
    // One napper was created before the waker and one after it, so a resume from the waker's
    // Update meets one the walk has passed and one still ahead.
    waker->nappers = {early, late};
    engine.Step(kFrame);
    // Both update once more in the next frame and pause from inside that Update, so only the frame
    // after it shows the waker alone.
    early->napNext = late->napNext = true;
    engine.Step(kFrame);
    journal.clear();
    engine.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"waker:Update"}));
    // Resumed during the walk: the one still ahead updates this frame, the one already
    // passed from the next frame on; nobody twice.
    waker->wake = true;
    journal.clear();
    engine.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"waker:Update", "late:Update"}));
    journal.clear();
    engine.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"early:Update", "waker:Update", "late:Update"}));
}

TEST(EngineLifecycle, AnObjectMovedFromUnderAHiddenParentShowsAndStarts) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    GameObject* hidden = engine.CreateObject("hidden");
    hidden->SetActive(false);
    GameObject* shown = engine.CreateObject("shown");
    GameObject* child = engine.CreateObject("child", &shown->GetTransform());
    child->AddComponent<Recorder>(&journal, "child");
    EXPECT_TRUE(child->ActiveInHierarchy());
    // Moved away before any frame has run, so the component is awake but its Start is still owed.
    child->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    journal.clear();
    engine.Step(kFrame);
    EXPECT_TRUE(journal.empty()) << "no Start nor Update under a hidden parent";
    child->GetTransform().SetParent(&shown->GetTransform());
    EXPECT_TRUE(child->ActiveInHierarchy());
    engine.Step(kFrame);
    // The Start that was owed runs as soon as the object is back in view, in the same frame as its
    // first Update and ahead of it.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Start", "child:Update"}));
}

// A back key pressed between frames is seen by the next frame's updates, once.
TEST(EngineKeys, APressIsSeenByTheNextFrameOnly) {
    Engine engine;
    engine.Step(kFrame);
    engine.Keys().Press(Key::Back);
    EXPECT_FALSE(engine.Keys().WasPressed(Key::Back)) << "not before its frame";
    engine.Step(kFrame);
    EXPECT_TRUE(engine.Keys().WasPressed(Key::Back));
    engine.Step(kFrame);
    EXPECT_FALSE(engine.Keys().WasPressed(Key::Back));
}

TEST(EngineSequences, FirstStepRunsInsideStart) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    auto* s = engine.CreateObject("a")->AddComponent<Sequencer>(&journal);
    journal.clear();
    // StartSequence runs the body up to its first co_await before returning, so the first note is
    // there without any Step.
    s->StartSequence(s->WaitThenNote(1, "w"));
    EXPECT_EQ(journal, (std::vector<std::string>{"r:w:begin"}));
}

TEST(EngineSequences, WaitsUseScaledGameTime) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    auto* s = engine.CreateObject("a")->AddComponent<Sequencer>(&journal);
    // Looking at the last entry is enough because sequences resume after Update within a frame.
    // Each new wait writes its begin note, which makes the condition false again.
    auto done = [&] { return journal.back() == "r:w:end"; };

    s->StartSequence(s->WaitThenNote(0.1f, "w"));
    EXPECT_EQ(StepUntil(engine, done), 6);  // 6 frames of 1/60 s

    engine.SetTimeScale(0);
    s->StartSequence(s->WaitThenNote(0.1f, "w"));
    // At scale 0 the 600 frames add no game time, so the limit is reached. The wait is not lost:
    // back at scale 1 it still takes its full six frames.
    EXPECT_EQ(StepUntil(engine, done, 600), -1);
    engine.SetTimeScale(1);
    EXPECT_EQ(StepUntil(engine, done), 6);

    engine.SetTimeScale(2);
    s->StartSequence(s->WaitThenNote(0.1f, "w"));
    // Each frame now adds 1/30 s of game time, so 0.1 s takes three frames.
    EXPECT_EQ(StepUntil(engine, done), 3);
}

// Frame times summed in floating point land a hair short of a wait they should end:
// the scheduler forgives up to 1e-5 s, and no more.
TEST(EngineSequences, AWaitEndsWithinItsToleranceAndNotBefore) {
    struct Case {
        float shortBy;
        bool ends;
    };
    for (const Case c : {Case{0.0f, true}, Case{5e-6f, true}, Case{5e-5f, false}}) {
        SCOPED_TRACE(c.shortBy);
        std::vector<std::string> journal;
        Engine engine;
        auto* s = engine.CreateObject("a")->AddComponent<Sequencer>(&journal);
        s->StartSequence(s->WaitThenNote(0.1f, "w"));
        // One step covers the whole wait less the shortfall. With 5e-6 s missing it is within the
        // tolerance and ends; with 5e-5 s missing it stays suspended, and the last entry is the
        // Update.
        engine.Step(0.1f - c.shortBy);
        EXPECT_EQ(journal.back() == "r:w:end", c.ends);
    }
}

TEST(EngineSequences, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    auto* s = engine.CreateObject("a")->AddComponent<Sequencer>(&journal);
    journal.clear();
    s->StartSequence(s->Parent());
    EXPECT_EQ(journal, (std::vector<std::string>{"r:parent:begin", "r:child:begin"}));
    StepUntil(engine, [&] { return journal.back() == "r:parent:end"; });
    // The two end notes are neighbours, so the parent went on in the very frame in which the child
    // finished, with no Update between them.
    EXPECT_EQ(journal[journal.size() - 2], "r:child:end");
}

TEST(EngineSequences, StoppingAndDestroyingEndSequencesAndRunDestructors) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    auto* s = engine.CreateObject("a")->AddComponent<Sequencer>(&journal);
    SequenceHandle h = s->StartSequence(s->HoldCounted(Counted{}));
    // The parameter's copy in the coroutine frame and the local; any temporaries are gone by the
    // end of the statement above.
    EXPECT_EQ(Counted::live, 2);
    EXPECT_TRUE(h.Running());
    // Stopping destroys the suspended coroutine frame at once, which runs the destructors of what
    // it held without waiting for a frame.
    h.Stop();
    EXPECT_EQ(Counted::live, 0);

    s->StartSequence(s->HoldCounted(Counted{}));
    Ref<Sequencer> ref(s);
    Ref<GameObject> objectRef(s->GetGameObject());
    engine.Destroy(s->GetGameObject());
    EXPECT_EQ(Counted::live, 0);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(engine.Find("a"), nullptr);
    // Sequences, references and name lookups must let go within the Destroy call itself, while the
    // count of live objects is read only after a frame has passed.
    engine.Step(kFrame);
    EXPECT_EQ(engine.LiveObjectCount(), 0u);
}

TEST(EngineSequences, ASequenceMayDestroyItsOwnObject) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    auto* s = engine.CreateObject("a")->AddComponent<Sequencer>(&journal);
    s->StartSequence(s->DestroySelfThenContinue());
    // The first frame resumes the sequence and destroys its object; the others give a sequence
    // wrongly left alive the chance to reach its last note.
    for (int i = 0; i < 5; ++i) engine.Step(kFrame);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r:after destroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "r:never"), journal.end());
    EXPECT_EQ(engine.LiveObjectCount(), 0u);
}

TEST(EngineObjects, DelayedDestroyHappensAfterThatMuchGameTime) {
    Engine engine;
    GameObject* o = engine.CreateObject("later");
    Ref<GameObject> ref(o);
    engine.Destroy(o, 0.5f);
    // Half a second at 1/60 s a frame is 30 frames, and the reference turns false once the object
    // is destroyed.
    EXPECT_EQ(StepUntil(engine, [&] { return !ref; }), 30);
}

TEST(EngineObjects, DestroyTakesChildrenAndLookupsMissSafely) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    GameObject* parent = engine.CreateObject("parent");
    parent->tag = "Grid";
    GameObject* child = engine.CreateObject("child", &parent->GetTransform());
    child->AddComponent<Recorder>(&journal, "c");
    EXPECT_EQ(engine.FindWithTag("Grid"), parent);
    EXPECT_EQ(parent->GetTransform().Find("child")->GetGameObject(), child);
    engine.Destroy(parent);
    // The child's OnDestroy runs inside the parent's Destroy call, and the lookups by tag, name
    // and type already miss before any further frame.
    EXPECT_EQ(journal.back(), "c:OnDestroy");
    EXPECT_EQ(engine.FindWithTag("Grid"), nullptr);
    EXPECT_EQ(engine.Find("child"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST(EngineTransform, ReparentingKeepsTheWorldPosition) {
    Engine engine;
    GameObject* board = engine.CreateObject("board");
    board->GetTransform().localPosition = {0, 1, 0};
    board->GetTransform().localScale = {2, 2, 1};
    GameObject* piece = engine.CreateObject("piece");
    piece->GetTransform().SetPosition({3, 3, 0});
    piece->GetTransform().SetParent(&board->GetTransform());
    EXPECT_EQ(piece->GetTransform().Position(), (Vector3{3, 3, 0}));
    // The world point (3, 3) less the board's offset (0, 1) is (3, 2), and divided by the board's
    // scale of 2 it is (1.5, 1).
    EXPECT_EQ(piece->GetTransform().localPosition, (Vector3{1.5f, 1, 0}));
    board->GetTransform().localPosition = {0, 2, 0};
    // The local position stays put, so the piece follows its parent: y is 1 * 2 + 2 = 4.
    EXPECT_EQ(piece->GetTransform().Position(), (Vector3{3, 4, 0}));
}

using FloatBits = std::array<std::uint32_t, 3>;
// Comparing bit patterns tells 0 from -0, which compare equal as floats, and lets a NaN match an
// identical NaN.
FloatBits Bits(Vector3 v) { return std::bit_cast<FloatBits>(v); }

// The pointer's hit boxes read both at once; they must be what each asks alone, bit
// for bit, however the chain turns and scales, and past the depth kept on the stack.
TEST(EngineTransform, PositionAndLossyScaleTogetherAreEachAlone) {
    Engine engine;
    // The links mix plain moves, a uniform shrink, an uneven scale, a mirrored y and turns that
    // include negative zero, so shortcuts for simple links are tried beside the full calculation.
    const struct {
        Vector3 position;
        float rotation;
        Vector3 scale;
    } links[] = {
        {{0.3f, -1.7f, 0}, 0, {1, 1, 1}},     {{2, 1, 0}, 0, {0.37f, 0.37f, 1}}, {{-0.1f, 0.7f, 0}, 33, {1, 1, 1}},
        {{0, 0.5f, 0}, -0.0f, {1, -1, 1}},    {{1e-3f, 3, 0}, 90, {1.3f, 0.6f, 2}}, {{5, -5, 0}, 0, {1, 1, 1}},
    };
    for (int depth : {1, 3, 6, 17, 40}) {
        SCOPED_TRACE(depth);
        Transform* last = nullptr;
        for (int i = 0; i < depth; ++i) {
            // Chains longer than six start over from the first link, so depth 17 goes through the
            // table twice and then takes five more.
            const auto& link = links[i % std::size(links)];
            // Each link is created as a child of the one before, the first without a parent, so
            // the last one has the whole chain above it.
            Transform& t = engine.CreateObject("link", last)->GetTransform();
            t.localPosition = link.position;
            t.localRotation = link.rotation;
            t.localScale = link.scale;
            last = &t;
        }
        Vector3 position;
        Vector3 scale;
        last->PositionAndLossyScale(position, scale);
        EXPECT_EQ(Bits(position), Bits(last->Position()));
        EXPECT_EQ(Bits(scale), Bits(last->LossyScale()));
    }
}

// A scale that is not a number is no plain move: the point comes out not a number too.
TEST(EngineTransform, ANotANumberScaleIsNotTakenForAPlainMove) {
    Engine engine;
    Transform& t = engine.CreateObject("odd")->GetTransform();
    t.localScale = {std::numeric_limits<float>::quiet_NaN(), 1, 1};
    // NaN times 1 is NaN. Code that skipped the scale as if it were 1 would return 1 here.
    EXPECT_TRUE(std::isnan(t.TransformPoint({1, 0, 0}).x));
    t.localScale = {1, 1, 1};
    t.localRotation = -0.0f;  // no turn either way
    EXPECT_EQ(t.TransformPoint({1, 2, 0}), (Vector3{1, 2, 0}));
}

TEST(EngineScenes, LoadKeepsSurvivorsAndReportsThePosition) {
    std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
    Engine engine;
    // Positions follow the order of adding: First is 0 and Second is 1, the numbers the listener
    // and OnSceneLoaded receive.
    engine.Scenes().Add("First", [&](Engine& e) { e.CreateObject("first")->AddComponent<Recorder>(&journal, "first"); });
    engine.Scenes().Add("Second", [&](Engine& e) { e.CreateObject("second")->AddComponent<Recorder>(&journal, "second"); });
    int reported = -1;
    engine.Scenes().AddLoadedListener([&](int p) { reported = p; });
    GameObject* keeper = engine.CreateObject("keeper");
    keeper->AddComponent<Recorder>(&journal, "keeper");
    // Without this the keeper would go with the old scene; as a survivor it also gets the call for
    // the scene loaded next.
    engine.DontDestroyOnLoad(keeper);

    ASSERT_TRUE(engine.Scenes().LoadScene("First"));
    engine.Step(kFrame);
    EXPECT_EQ(engine.Scenes().ActiveName(), "First");
    EXPECT_EQ(reported, 0);

    journal.clear();
    engine.Scenes().LoadSceneInBackground("Second");
    engine.Step(kFrame);  // the current scene still runs this frame
    EXPECT_NE(engine.Find("first"), nullptr);
    // The switch happens in this second frame: the old scene's object goes, the new scene's
    // appears and the keeper stays.
    engine.Step(kFrame);
    EXPECT_EQ(engine.Find("first"), nullptr);
    EXPECT_NE(engine.Find("second"), nullptr);
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(engine.Scenes().ActivePosition(), 1);
    // The creation step of the new scene comes before every after-load call.
    const auto awake = std::find(journal.begin(), journal.end(), "second:Awake");
    const auto loaded = std::find(journal.begin(), journal.end(), "keeper:Loaded1");
    EXPECT_LT(awake, loaded);
}

TEST(EngineScenes, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
    Engine engine;
    engine.Scenes().Add("Only", [](Engine& e) { e.CreateObject("only"); });
    engine.Scenes().LoadScene("Only");
    engine.Step(kFrame);
    // Created after the successful load, so the capture covers the failing request.
    LogCapture log;
    EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
    // The refusal is known at once from the return value; this frame shows that no switch was left
    // pending.
    engine.Step(kFrame);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(engine.Scenes().ActiveName(), "Only");
    EXPECT_NE(engine.Find("only"), nullptr);
}

TEST(EngineTime, LongFramesAreClampedAndTimeScaleAppliesToDelta) {
    Engine engine;
    engine.Step(5.0f);
    // The 5 s step is cut to the engine's maximum, so one long stall cannot push game time forward
    // by its full length.
    EXPECT_FLOAT_EQ(engine.DeltaTime(), engine.MaximumDeltaTime());
    engine.SetTimeScale(0);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(engine.DeltaTime(), 0);
    // Scaling touches only the game delta; the unscaled one keeps the length of the frame even at
    // scale 0.
    EXPECT_FLOAT_EQ(engine.UnscaledDeltaTime(), kFrame);
}

// Counts its updates; what it shows changes only from `due` on.
class Waiter : public Component {
public:
    void Update() override { ++updates; }
    // Tells the engine when an update will next matter. Infinity asks for no frame at all, and a
    // time already past asks for every frame; the updates themselves run in each step regardless.
    double UpdateDue() const override { return due; }
    Sequence Nap(float seconds) { co_await Wait(seconds); }
    Sequence Frame() { co_await NextFrame(); }
    double due = std::numeric_limits<double>::infinity();
    int updates = 0;
};

TEST(EngineSleep, TheNextFrameIsDueAtTheEarliestThingThatWaits) {
    Engine engine;
    engine.Step(kFrame);
    EXPECT_EQ(engine.NextFrameDue(), std::numeric_limits<double>::infinity()) << "an empty scene waits for input";

    auto* waiter = engine.CreateObject("w")->AddComponent<Waiter>();
    EXPECT_TRUE(engine.NeedsNextFrame()) << "a new component starts in the next frame";
    engine.Step(kFrame);
    // Three things now wait, created with the latest first: the component at 2 s, the sequence at
    // 1 s and the destroy at 0.5 s. The due time must therefore be the minimum and not the oldest
    // entry.
    waiter->due = engine.GameTime() + 2;
    waiter->StartSequence(waiter->Nap(1));
    engine.Destroy(engine.CreateObject("spark"), 0.5f);
    const double now = engine.GameTime();
    EXPECT_FALSE(engine.NeedsNextFrame());
    EXPECT_NEAR(engine.NextFrameDue(), now + 0.5, 1e-4) << "the delayed destroy comes first";
    // Stops within 1e-4 s of the due time, as summed frame times may fall slightly short. The
    // extra step below then carries out what was due, so it no longer counts towards the minimum.
    StepUntil(engine, [&] { return engine.GameTime() >= now + 0.5 - 1e-4; });
    engine.Step(kFrame);
    EXPECT_NEAR(engine.NextFrameDue(), now + 1, 1e-4) << "then the sequence's wait";
    StepUntil(engine, [&] { return engine.GameTime() >= now + 1 - 1e-4; });
    engine.Step(kFrame);
    EXPECT_NEAR(engine.NextFrameDue(), now + 2, 1e-4) << "then the component";

    waiter->StartSequence(waiter->Frame());
    EXPECT_TRUE(engine.NeedsNextFrame()) << "a sequence waiting for a frame";
    engine.Step(kFrame);
    // Game time has already passed 0, so the component is due in every frame.
    waiter->due = 0;
    EXPECT_TRUE(engine.NeedsNextFrame()) << "a component that moves every frame";
    waiter->SetEnabled(false);
    EXPECT_FALSE(engine.NeedsNextFrame()) << "a disabled one does not";
    engine.SetTimeScale(0);
    waiter->SetEnabled(true);
    // Game time stands still at scale 0, but a due time already passed remains passed, so frames
    // are still needed.
    EXPECT_TRUE(engine.NeedsNextFrame()) << "at time scale 0 as well";
}

TEST(EngineSleep, FramesSleptThroughChangeNothingAndKeepGameTime) {
    // A loop that sleeps still steps the frames it slept through; they must leave the
    // scene's version alone, or the draw list would be rebuilt for nothing.
    Engine engine;
    auto* waiter = engine.CreateObject("w")->AddComponent<Waiter>();
    engine.Step(kFrame);
    waiter->due = engine.GameTime() + 1;
    const std::uint64_t version = engine.SceneVersion();
    int frames = 0;
    // Stops one frame before the step that would reach the due time, with 1e-6 s for rounding. The
    // limit of 1000 ends the loop if the due time never comes nearer.
    while (engine.NextFrameDue() > engine.GameTime() + kFrame + 1e-6 && frames < 1000) {
        engine.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(engine.SceneVersion(), version) << "updates before their due time";
    // The extra one is the frame stepped before the loop, in which the component started.
    EXPECT_EQ(waiter->updates, frames + 1) << "each frame slept through still ran";
    EXPECT_NEAR(engine.GameTime(), (frames + 1) * static_cast<double>(kFrame), 1e-6);
    // This step reaches the due time, so here the same Update does raise the scene version.
    engine.Step(kFrame);
    EXPECT_GE(engine.GameTime() + 1e-6, waiter->due);
    EXPECT_TRUE(engine.NeedsNextFrame());
    EXPECT_GT(engine.SceneVersion(), version) << "the update that was due";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: the second case destroys the object that the first one made.
    const std::vector<Case> changes = {
        {"an object made", [&] { engine.CreateObject("new"); }},
        {"an object destroyed", [&] { engine.Destroy(engine.Find("new")); }},
        {"a wait ended", [&] { waiter->StartSequence(waiter->Nap(0)); }},
        {"a component started", [&] { engine.CreateObject("late")->AddComponent<Waiter>(); }},
    };
    // With no due time the component's own updates leave the version alone, so a rise must come
    // from the change being tried.
    waiter->due = std::numeric_limits<double>::infinity();
    for (const Case& c : changes) {
        // Lets anything left over from the previous case settle before the version is read.
        engine.Step(kFrame);
        const std::uint64_t before = engine.SceneVersion();
        c.change();
        // Some of the changes act only within a frame, such as the start of a new component, so
        // the version is compared after one.
        engine.Step(kFrame);
        EXPECT_GT(engine.SceneVersion(), before) << c.what;
    }
}

}  // namespace
