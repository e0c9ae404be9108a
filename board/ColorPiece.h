#pragma once

#include "board/ColorSprite.h"
#include "model/ColorType.h"
#include "board/PieceColorDatabase.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SpriteRenderer.h"

#include <optional>
#include <string>

class Animator;
struct AnimationClip;

// A piece's colour and water level, and the sprite that shows both. All sprite changes
// go to the renderer of the child object named "piece".
class ColorPiece : public Component {
public:
    // Template setting.
    PieceColorDatabasePtr colorSpriteDatabase;

    // Filled on creation. The database is shared, not copied: a piece is made on every refill.
    PieceColorDatabasePtr colorSprites;
    ColorType color = ColorType::Yellow;
    int waterLevel = 0;
    Ref<SpriteRenderer> sprite;

    void Awake() override;

    ColorType Color() const { return color; }
    int WaterLevel() const { return waterLevel; }
    int NumColors() const { return colorSprites ? static_cast<int>(colorSprites->spriteList.size()) : 0; }

    // Stores the colour and shows its base sprite (the rainbow sprite for Any).
    void SetColor(ColorType newColor);
    // Stores the level and shows the sprite of its stage, when the colour has an entry.
    void SetWaterLevel(int newWaterLevel);
    void SetRowClear();
    void SetColumnClear();
    // Plays the animator states "PieceHint" / "New State"; no animator, no effect.
    void SetHintAnimation();
    void SetNormalAnimation();

    // Water comes in steps of kWaterStep. A dealt piece holds kDealtWaterLevel; merges add
    // the levels up, and a piece that reaches kPopWaterLevel pops. The sprite shows three
    // stages: up to kLowWaterTop, up to kMiddleWaterTop, and full.
    static constexpr int kWaterStep = 10;
    static constexpr int kDealtWaterLevel = 20;
    static constexpr int kPopWaterLevel = 100;
    static constexpr int kLowWaterTop = 20;
    static constexpr int kMiddleWaterTop = 60;

    static constexpr const char* kPictureChild = "piece";
    static constexpr const char* kHintState = "PieceHint";
    static constexpr const char* kNormalState = "New State";

private:
    const ColorSprite* Entry(ColorType c) const;
    void Show(const Sprite& s);
    void PlayState(const std::string& state);
    bool RestAgain();
    // The one scale a resting clip holds the picture at; none for any other clip.
    static std::optional<float> RestingScaleOf(const AnimationClip* clip);

    // Found on first use: every fill round sets every piece's state.
    Ref<Animator> animator;
    std::optional<float> restingScale;
    bool restingScaleRead = false;
};
