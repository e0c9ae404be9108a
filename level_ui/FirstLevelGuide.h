#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

class GameObject;
class GamePiece;
class Grid;
class HUD;
class Text;

// The first time level 1 is played: glows on a move that works and a line saying
// what it does, then what makes a piece pop. Once the player has popped a piece the
// guide is done for good (a stored flag); it never takes the pointer.
class FirstLevelGuide : public Component {
public:
    static constexpr const char* kDoneKey = "first_level_guide_done";
    static constexpr const char* kLineUpText = "Line up three to fill them with water";
    static constexpr const char* kPopText = "Fill one to the top to pop it";
    static constexpr int kGuidedLevel = 1;

    enum class Step { Off, PointAtMove, PopOne };

    Ref<Grid> grid;
    Ref<HUD> hud;
    Ref<Text> text;

    // The stored level is the guided one and the guide has not been seen through.
    static bool Due();

    void Start() override;
    void Update() override;
    // Due while the board moves or something it watches changed; a waiting board rests.
    double UpdateDue() const override;

    Step CurrentStep() const { return step; }

private:
    void Show(Step next);
    void Finish();
    void PointAtHint();
    bool MoveMade();

    Step step = Step::Off;
    std::string movesAtStart;
    int scoreBeforePop = 0;
    std::vector<Ref<GameObject>> pointers;
    // The hint the pointers were last placed on.
    std::vector<const GamePiece*> pointedAt;
};
