#include "level_ui/LowWarning.h"

#include "model/Audio.h"
#include "level_ui/HUD.h"
#include "levels/LevelTimer.h"
#include "platform/core/Color.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/core/Engine.h"

#include <cmath>
#include <limits>

namespace {
constexpr Color kWarningRed = Color::Rgb(214, 48, 49);
constexpr float kPi = 3.14159265f;
}  // namespace

void LowWarning::MovesLeft(int remaining) {
    if (remaining > kLowMoves || remaining <= 0) return;
    Warn();
}

void LowWarning::Warn() {
    warned = true;
    throb = kThrobTime;
    if (Text* label = counter.Get()) label->color = kWarningRed;
    if (Audio* audio = Audio::Instance()) audio->Warning();
}

void LowWarning::TimeLeft(float seconds) {
    if (seconds > kLowSeconds || seconds <= 0) return;
    const int second = static_cast<int>(std::ceil(seconds));
    if (second == beepedAtSecond) return;
    beepedAtSecond = second;
    // A beep at ten and at five seconds, and each of the last three.
    if (second == 10 || second == 5 || second <= 3) Warn();
}

double LowWarning::UpdateDue() const {
    if (throb > 0) return 0;
    HUD* h = hud.Get();
    auto* timer = h ? ComponentCast<LevelTimer>(h->level.Get()) : nullptr;
    // One second of margin: the timer's own wake-ups may come just before this reads it.
    return timer && timer->SecondsLeft() <= kLowSeconds + 1 ? 0 : std::numeric_limits<double>::infinity();
}

void LowWarning::Update() {
    // The clock's beeps and the counter's throb are for the eye and the ear.
    if (!Engine::Get().Watched()) {
        PauseUpdates();
        return;
    }
    HUD* h = hud.Get();
    if (auto* timer = h ? ComponentCast<LevelTimer>(h->level.Get()) : nullptr) TimeLeft(timer->SecondsLeft());
    Text* label = counter.Get();
    if (throb <= 0 || !label) return;
    throb -= Time::DeltaTime();
    const float f = throb > 0 ? throb / kThrobTime : 0;
    const float s = 1 + 0.25f * std::sin(kPi * f);
    label->Object().GetTransform().localScale = Vector3(s, s, 1);
}
