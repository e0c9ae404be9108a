/*
 * Turns the level's reports into what the player sees and, at the end, into stored results.
 * SetScore derives the star count from the level's three thresholds and keeps it in starIdx;
 * OnGameWin and saveScore later rely on that count rather than working it out again from the
 * score. The current level id in Prefs picks the catalogue record that supplies the target score
 * and the keys for saving.
 */
#include "level_ui/HUD.h"

#include "model/Audio.h"
#include "model/Const.h"
#include "model/Palette.h"
#include "model/Prefs.h"
#include "level_ui/GameOver.h"
#include "level_ui/LowWarning.h"
#include "level_ui/StarMarks.h"
#include "levels/GoalText.h"
#include "level_ui/Target.h"
#include "level_ui/TargetGlass.h"
#include "levels/Level.h"
#include "platform/core/Camera.h"
#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace {
constexpr float kNarrowAspect = 0.65f;
constexpr float kWideViewSize = 5.12f;
constexpr float kNarrowViewSize = 6.4f;
// Equals 6.4 / 5.12, so the background grows by the same factor as the narrow view.
constexpr float kNarrowBackgroundScale = 1.25f;

// Gives null for an unset image as well as for one without a RectTransform, so callers need a
// single check.
RectTransform* RectOf(const Ref<Image>& image) {
    return image ? image->Object().GetComponent<RectTransform>() : nullptr;
}

float ProgressWidth(const Ref<Image>& progress) {
    RectTransform* rect = RectOf(progress);
    return rect ? rect->Width() : 0.0f;
}
}  // namespace

void HUD::Start() {
    FitCamera();
    // Reads the level's star scores once, so the level has to be bound before Start; otherwise the
    // marks stay where the scene put them.
    PlaceStars();
}

void HUD::FitCamera() {
    // The casts keep the fraction: 1080 by 1920 gives 0.5625, which takes the narrow view, while
    // integer division would give 0.
    const float aspect = static_cast<float>(Camera::ScreenWidth()) / static_cast<float>(Camera::ScreenHeight());
    Camera* camera = Camera::Main();
    if (aspect > kNarrowAspect) {
        if (camera) camera->orthographicSize = kWideViewSize;
        return;
    }
    if (camera) camera->orthographicSize = kNarrowViewSize;
    if (background) {
        const float s = kNarrowBackgroundScale;
        background->GetTransform().localScale = Vector3(s, s, s);
    }
}

void HUD::PlaceStars() {
    Level* goal = level.Get();
    if (!goal || goal->score3Star == 0) return;  // nothing to scale the marks by
    const float third = static_cast<float>(goal->score3Star);
    RectTransform* first = stars.empty() ? nullptr : RectOf(stars[0]);
    const float starSize = first ? first->sizeDelta.x : 0.0f;
    // Star scores of 1000, 2000 and 4000 give shares of 0.25, 0.5 and 1. On a bar 400 wide with
    // stars 40 wide the centres come out at 100, 200 and 380, the last one pulled in by half a
    // star.
    const std::array<float, 3> xs = StarMarks::Centres(
        {static_cast<float>(goal->score1Star) / third, static_cast<float>(goal->score2Star) / third, 1.0f},
        ProgressWidth(progress), starSize);
    // Centres returns exactly three positions, so further images in the list are left alone.
    for (std::size_t i = 0; i < stars.size() && i < 3; ++i)
        if (RectTransform* rect = RectOf(stars[i])) rect->anchoredPosition = Vector2(xs[i], -45.0f);
}

void HUD::SetScore(int score) {
    if (scoreText) scoreText->text = std::to_string(score);
    Level* goal = level.Get();
    const int s1 = goal ? goal->score1Star : 0;
    const int s2 = goal ? goal->score2Star : 0;
    const int s3 = goal ? goal->score3Star : 0;

    int count = 0;
    // Each threshold belongs to the higher band: with 100, 200 and 300, a score of 99 gives no
    // star, 200 gives two and 300 gives three.
    if (s1 <= score && score < s2)
        count = 1;
    else if (s2 <= score && score < s3)
        count = 2;
    else if (score >= s3)
        count = 3;

    LightStars(count);

    // The bar slides inside its masked frame, for the eye only: unwatched, it stays.
    if (RectTransform* rect = Engine::Get().Watched() ? RectOf(progress) : nullptr) {
        // A three-star score of 0 gives a full bar instead of a division by zero, and the clamp
        // stops the bar at full when the score runs past three stars.
        const float fill = s3 > 0 ? std::clamp(static_cast<float>(score) / static_cast<float>(s3), 0.0f, 1.0f) : 1.0f;
        // The bar is moved left by its unfilled part: at width 400 and a score of 1500 out of
        // 2000, fill is 0.75 and x is -100.
        rect->anchoredPosition = Vector2(-(rect->Width() * (1.0f - fill)), 20.0f);
    }
    // OnGameWin judges the result by this value, so the final score must arrive through SetScore
    // before the win is reported.
    starIdx = count;
}

// Changes colours only. starIdx keeps the count from the last SetScore, even after a loss has
// turned every star white.
void HUD::LightStars(int count) {
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = static_cast<int>(i) < count ? Palette::kStarEarned : Color::White();
}

int HUD::TargetScore() const {
    const LevelModel* record =
        levelDatabase ? levelDatabase->Find(Prefs::GetInt(Const::PREFS_CURRENT_LEVEL_ID, 1)) : nullptr;
    return record ? record->targetScore : 0;
}

void HUD::SetTarget(const std::vector<TargetItemModel>& targetList) {
    // The level's type decides which overload acts, so a list that arrives before a level is bound
    // is dropped.
    if (!level || level->Type() != LevelType::SEASHELL) return;
    if (Target* panel = Target::Instance()) panel->AddAll(targetList);
}

void HUD::SetTarget(const std::vector<BubbleCount>& targetList) {
    if (!level || level->Type() != LevelType::BUBBLE) return;
    if (TargetGlass* panel = TargetGlass::Instance()) panel->AddAll(targetList);
}

void HUD::BindLevel(Level* goal) { level = goal; }

void HUD::SetRemaining(int remaining) {
    if (remainingText) remainingText->text = std::to_string(remaining);
    if (LowWarning* warning = lowWarning.Get()) warning->MovesLeft(remaining);
}

void HUD::SetRemainingText(const std::string& text) {
    // Unlike SetRemaining, this does not call lowWarning: LowWarning reads a timed level's seconds
    // from the timer itself.
    if (remainingText) remainingText->text = text;
}

void HUD::SetLevelType(LevelType type) {
    if (GameObject* panel = goalPanel.Get())
        panel->SetActive(type == LevelType::SEASHELL || type == LevelType::BUBBLE);
    if (!remainingSubtext) return;
    switch (type) {
    case LevelType::TIMER:
        remainingSubtext->text = "Remaining Time";
        break;
    case LevelType::OBSTACLE:
    case LevelType::MOVES:
        remainingSubtext->text = "Remaining Moves";
        break;
    default:
        break;  // the caption the scene gives stays
    }
}

void HUD::OnGameWin(int score) {
    // Below the first star nothing is stored and nothing unlocks: no "Level Complete!"
    // and no Next into a level that is still locked.
    if (starIdx < 1) {
        if (Audio* audio = Audio::Instance()) audio->LevelFail();
        if (gameOver) gameOver->ShowLose("No star earned");
        return;
    }
    saveScore(score);
    if (Audio* audio = Audio::Instance()) audio->LevelWin();
    if (gameOver) gameOver->ShowWin(score, starIdx);
}

void HUD::OnGameLose() {
    if (Audio* audio = Audio::Instance()) audio->LevelFail();
    if (!level) return;
    std::string message;
    switch (level->Type()) {
    case LevelType::MOVES:
    case LevelType::BUBBLE:
    case LevelType::OBSTACLE:
    case LevelType::SEASHELL:
        message = "Out of moves";
        break;
    case LevelType::TIMER:
        message = "Time out";
        break;
    default:
        return;
    }
    if (gameOver) gameOver->ShowLose(message);
    if (gameOver) gameOver->ShowMissing(GoalText::Missing(*level, TargetScore()));
    // A lost level earns nothing: no star stays lit.
    LightStars(0);
}

void HUD::saveScore(int newScore) {
    if (starIdx < 1) return;
    const int id = Prefs::GetInt(Const::PREFS_CURRENT_LEVEL_ID, 1);
    const int lastCompleted = Prefs::LastCompletedLevel();
    const LevelModel* record = levelDatabase ? levelDatabase->Find(id) : nullptr;
    // Without a record nothing is written, neither the score and stars nor the last completed
    // level.
    if (!record) {
        Log::Warning("No level " + std::to_string(id) + " in the catalogue: result not stored");
        return;
    }
    const std::string scoreKey = Const::LevelScoreKey(record->levelId);
    const std::string starKey = Const::LevelStarKey(record->levelId);
    const int bestScore = Prefs::LevelBestScore(record->levelId);
    const int bestStars = Prefs::LevelStars(record->levelId);
    // Score and stars are each kept at their own best, so a weaker replay lowers neither.
    Prefs::SetInt(scoreKey, std::max(newScore, bestScore));
    Prefs::SetInt(starKey, std::max(starIdx, bestStars));
    // Moves forward only: replaying level 3 after completing level 7 leaves 7 in place.
    if (record->levelId > lastCompleted) Prefs::SetInt(Const::PREFS_LAST_COMP_ID, record->levelId);
}
