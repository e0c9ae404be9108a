#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

class GameObject;
class Image;
class Text;

// The overlay that ends a level: the win screen with stars shown one by one, or the
// loss screen with its message; Replay, Done and Next.
class GameOver : public Component {
public:
    Ref<GameObject> screenParent;
    Ref<GameObject> scoreParent;
    Ref<GameObject> looseTextParent;
    Ref<GameObject> nextButton;
    Ref<Text> looseText;
    Ref<Text> scoreText;
    // Under the losing message: what the goal still lacked.
    Ref<Text> missingText;
    std::vector<Ref<Image>> stars;

    void ShowLose(const std::string& msg);
    void ShowWin(int score, int starCount);
    void ShowMissing(const std::string& detail);
    void OnReplayClick();
    void OnDoneClick();
    void OnNextClick();

private:
    Sequence ShowStars(int starCount);
    void PlayEntryAnimation();
};
