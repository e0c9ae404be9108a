#pragma once

#include "levels/Level.h"

#include <string>

// Have targetScore points when timeInSeconds of game time have passed.
class LevelTimer : public Level {
public:
    int timeInSeconds = 0;
    int targetScore = 0;

    void Start() override;
    void Update() override;
    double UpdateDue() const override;
    float SecondsLeft() const { return static_cast<float>(timeInSeconds) - timer; }
    // Points the board still scores after the limit (the swap or cascade under way) count:
    // reaching the target then turns the loss into a win before the board reports.
    void OnPieceCleared(GamePiece* piece) override;

    float Timer() const { return timer; }
    bool TimeOut() const { return timeOut; }
    // What the countdown shows now.
    const std::string& RemainingDisplay() const { return remainingDisplay; }
    // "m:ss" for a time left in seconds; negative times read 0:00.
    static std::string FormatRemaining(float secondsLeft);

private:
    struct Clock {
        int minutes = -1;
        int seconds = -1;
        bool operator==(const Clock&) const = default;
    };
    static Clock ClockOf(float secondsLeft);

    float timer = 0;
    // What Update last put on the countdown, and where.
    Clock shownClock;
    const LevelDisplay* shownOn = nullptr;
    bool timeOut = false;
    std::string remainingDisplay;

    void ShowRemainingText(const std::string& text);
};
