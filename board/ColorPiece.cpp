#include "board/ColorPiece.h"

#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <string_view>

void ColorPiece::Awake() {
    colorSprites = colorSpriteDatabase;
    if (!colorSprites) Log::Warning("colour piece on '" + Object().name + "' has no sprite database");

    Transform* child = GetTransform().Find(kPictureChild);
    sprite = child ? Ref<SpriteRenderer>(child->GetGameObject()->GetComponent<SpriteRenderer>()) : Ref<SpriteRenderer>();
    if (!sprite) Log::Warning("colour piece on '" + Object().name + "' has no child 'piece' with a sprite renderer");
}

const ColorSprite* ColorPiece::Entry(ColorType c) const {
    if (!colorSprites) return nullptr;
    for (const ColorSprite& entry : colorSprites->spriteList)
        if (entry.color == c) return &entry;  // first entry wins
    return nullptr;
}

void ColorPiece::Show(const Sprite& s) {
    if (SpriteRenderer* renderer = sprite.Get()) renderer->sprite = s;
}

void ColorPiece::SetColor(ColorType newColor) {
    color = newColor;
    if (newColor == ColorType::Any) {
        if (colorSpriteDatabase) Show(colorSpriteDatabase->SpriteRainbow);
        return;
    }
    if (const ColorSprite* entry = Entry(newColor))
        Show(entry->sprite20);
    else
        Log::Warning("no sprites for colour " + ToString(newColor) + "; sprite kept");
}

void ColorPiece::SetWaterLevel(int newWaterLevel) {
    waterLevel = newWaterLevel;
    const ColorSprite* entry = Entry(color);
    if (!entry) {
        // A rainbow piece has no water stages; any other colour lacks its asset entry.
        if (color != ColorType::Any) Log::Warning("no sprites for colour " + ToString(color) + "; sprite kept");
        return;
    }
    // A level between the steps shows full, like every level above the middle stage.
    const bool onStep = newWaterLevel % kWaterStep == 0;
    if (onStep && newWaterLevel >= kWaterStep && newWaterLevel <= kLowWaterTop)
        Show(entry->sprite20);
    else if (onStep && newWaterLevel > kLowWaterTop && newWaterLevel <= kMiddleWaterTop)
        Show(entry->sprite60);
    else
        Show(entry->sprite100);
}

void ColorPiece::SetRowClear() {
    if (const ColorSprite* entry = Entry(color))
        Show(entry->spriteRowClear);
    else
        Log::Warning("no row-clear sprite for colour " + ToString(color) + "; sprite kept");
}

void ColorPiece::SetColumnClear() {
    if (const ColorSprite* entry = Entry(color))
        Show(entry->spriteColClear);
    else
        Log::Warning("no column-clear sprite for colour " + ToString(color) + "; sprite kept");
}

void ColorPiece::PlayState(const std::string& state) {
    if (!animator) animator = Object().GetComponent<Animator>();
    if (Animator* a = animator.Get()) a->Play(state);
}

void ColorPiece::SetHintAnimation() {
    static const std::string state = kHintState;
    PlayState(state);
}

void ColorPiece::SetNormalAnimation() {
    static const std::string state = kNormalState;
    if (RestAgain()) return;
    PlayState(state);
}

// Every fill round puts every piece back to rest. For a piece already resting in a clip
// that holds one scale of its picture, playing it again only sets that scale (a squash
// under way is cut short, as before): set it, and spare the animator a restart.
bool ColorPiece::RestAgain() {
    if (!animator) animator = Object().GetComponent<Animator>();
    const Animator* a = animator.Get();
    SpriteRenderer* picture = sprite.Get();
    // As a view the length is compared first and the bytes inline: no library call per piece.
    if (!a || !picture || std::string_view(a->CurrentState()) != std::string_view(kNormalState)) return false;
    if (!restingScaleRead) {
        restingScaleRead = true;
        restingScale = RestingScaleOf(a->FindClip(kNormalState));
    }
    if (!restingScale) return false;
    const float s = *restingScale;
    picture->GetTransform().localScale = {s, s, s};
    return true;
}

std::optional<float> ColorPiece::RestingScaleOf(const AnimationClip* clip) {
    if (!clip || clip->loop || clip->tracks.size() != 1) return std::nullopt;
    const AnimationTrack& track = clip->tracks.front();
    if (track.property != AnimatedProperty::ScaleUniform || track.path != kPictureChild) return std::nullopt;
    const auto& keys = track.curve.Keys();
    for (const auto& key : keys)
        if (key.value != keys.front().value || key.inTangent != 0 || key.outTangent != 0) return std::nullopt;
    return track.curve.Evaluate(0);
}
