/*
 * Hooks into a running session twice: after each frame it checks the board, and after each scene
 * load it looks for objects left from earlier scenes. Both paths end in Report, which counts
 * violations and keeps the text of the first ones. The frame check also records the newest object
 * serial, which the load check uses to tell old objects from new, so the two hooks depend on each
 * other.
 */
#include "reliability/GameWatch.h"

#include "board/BoardInvariants.h"
#include "board/GamePiece.h"
#include "board/Grid.h"
#include "platform/core/Engine.h"
#include "tools/sim/SimSession.h"

#include <algorithm>

namespace {
constexpr std::size_t kKeptViolations = 5;

// The cheap form of BoardIsConsistent, run every frame; the full one names the fault.
bool BoardLooksWhole(const Grid& grid, std::vector<const GamePiece*>& scratch) {
    // Sizes are compared before indexing, so a missing column or a short one fails the check
    // instead of being read past its end.
    if (static_cast<int>(grid.pieces.size()) != grid.xDim) return false;
    scratch.clear();
    for (int x = 0; x < grid.xDim; ++x) {
        const auto& column = grid.pieces[static_cast<std::size_t>(x)];
        if (static_cast<int>(column.size()) != grid.yDim) return false;
        for (int y = 0; y < grid.yDim; ++y) {
            const GamePiece* piece = column[static_cast<std::size_t>(y)].Get();
            if (!piece || piece->X() != x || piece->Y() != y || piece->GridRef() != &grid) return false;
            scratch.push_back(piece);
        }
    }
    std::sort(scratch.begin(), scratch.end());
    return std::adjacent_find(scratch.begin(), scratch.end()) == scratch.end();
}

const GameObject& RootOf(const GameObject& object) {
    const Transform* t = &object.GetTransform();
    while (t->Parent()) t = t->Parent();
    return *t->GetGameObject();
}

// Takes the last entry as the newest, so it relies on LiveObjects listing objects by rising
// serial.
std::uint64_t NewestSerial(const Engine& engine) {
    const std::vector<GameObject*> live = engine.LiveObjects();
    return live.empty() ? 0 : live.back()->Serial();
}
}  // namespace

GameWatch::GameWatch(SimSession& session_) : session(session_) {
    Engine& engine = session.Backend().GetEngine();
    newestSerial = NewestSerial(engine);
    listener = engine.Scenes().AddLoadedListener([this](int position) { AfterLoad(position); });
    session.Backend().afterFrame = [this] { AfterFrame(); };
}

// Both callbacks capture this, so they must go before the watch does, and the session must outlive
// the watch.
GameWatch::~GameWatch() {
    session.Backend().afterFrame = nullptr;
    session.Backend().GetEngine().Scenes().RemoveLoadedListener(listener);
}

void GameWatch::AfterFrame() {
    ++framesChecked;
    Engine& engine = session.Backend().GetEngine();
    // The maximum keeps the mark from falling when the newest objects are destroyed.
    newestSerial = std::max(newestSerial, NewestSerial(engine));
    const Grid* grid = session.Board();
    if (grid && !BoardLooksWhole(*grid, scratch)) Report(BoardIsConsistent(*grid).message());
}

void GameWatch::AfterLoad(int position) {
    ++loadsChecked;
    for (const GameObject* object : session.Backend().GetEngine().LiveObjects()) {
        // With newestSerial at 200, object 205 came after the last checked frame and is skipped;
        // object 150 is reported unless its root is kept across loads.
        if (object->Serial() > newestSerial || RootOf(*object).KeptAcrossLoads()) continue;
        Report("\"" + object->name + "\" outlived its scene into the load of scene " + std::to_string(position));
        // One survivor is enough: a load adds at most one violation.
        break;
    }
}

void GameWatch::Report(const std::string& what) {
    ++violationCount;
    // The count goes on past the limit: after 8 violations Describe says 8 and lists 5.
    if (violations.size() < kKeptViolations)
        violations.push_back("frame " + std::to_string(session.Frame()) + ": " + what);
}

std::string GameWatch::Describe() const {
    std::string text = std::to_string(violationCount) + " violation(s)";
    for (const std::string& v : violations) text += "\n  " + v;
    return text;
}
