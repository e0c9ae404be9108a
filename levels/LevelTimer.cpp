/*
 * Runs a countdown and settles a score goal when it reaches zero. Update adds up frame time,
 * rewrites the label when the whole-second clock changes and decides once. UpdateDue gives the
 * game time at which the next step matters. A piece cleared after the limit can still turn the
 * loss into a win.
 */
#include "levels/LevelTimer.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// Fractions are cut off: 65.5 seconds give 1 minute and 5 seconds, and 0.9 gives 0:00. Below zero
// both parts are held at 0.
LevelTimer::Clock LevelTimer::ClockOf(float secondsLeft) {
    return {static_cast<int>(std::max(secondsLeft / 60.0f, 0.0f)),
            static_cast<int>(std::max(std::fmod(secondsLeft, 60.0f), 0.0f))};
}

std::string LevelTimer::FormatRemaining(float secondsLeft) {
    const Clock clock = ClockOf(secondsLeft);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", clock.minutes, clock.seconds);
    return text;
}

void LevelTimer::Start() {
    type = LevelType::TIMER;
    ShowLevelType();
    ShowScore();
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", timeInSeconds / 60, timeInSeconds % 60);
    ShowRemainingText(text);
}

void LevelTimer::Update() {
    if (timeOut) return;
    timer += Time::DeltaTime();
    const float left = static_cast<float>(timeInSeconds) - timer;
    // Stepped every frame in play; the label changes once a second.
    const Clock clock = ClockOf(left);
    // The clock starts at -1, so the first step writes the label. Comparing the HUD as well gets
    // the text onto a display that appears or changes within the same second.
    if (clock != shownClock || hud.Get() != shownOn) {
        ShowRemainingText(FormatRemaining(left));
        shownClock = clock;
        shownOn = hud.Get();
    }
    if (left > 0) return;
    if (currentScore < targetScore)
        GameLose();
    else
        GameWin();
    timeOut = true;
}

// The clock shows whole seconds: the label changes, and time may run out, only when the
// time left crosses the next whole second.
double LevelTimer::UpdateDue() const {
    if (timeOut) return std::numeric_limits<double>::infinity();
    const double left = static_cast<double>(timeInSeconds) - static_cast<double>(timer);
    // With 12.3 seconds left the next step is due in 0.3 seconds; on a whole second it is due at
    // once.
    return Engine::Get().GameTime() + std::max(0.0, left - std::floor(left));
}

void LevelTimer::OnPieceCleared(GamePiece* piece) {
    Level::OnPieceCleared(piece);
    // The IsWin test keeps further pieces from calling GameWin again once the target is reached.
    if (timeOut && !IsWin() && currentScore >= targetScore) GameWin();
}

void LevelTimer::ShowRemainingText(const std::string& text) {
    remainingDisplay = text;
    if (LevelDisplay* h = hud.Get()) h->SetRemainingText(text);
}
