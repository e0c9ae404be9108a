/*
 * Turns events of play into short-lived sprites, motions of the pieces' pictures and sounds. Most
 * event methods describe a look and hand it through Spawn to the shared EffectPool, which moves
 * nothing until Update steps it. Update also places the selection glow and counts down to the
 * refused swap's sound. FollowSelection sets the touched flag at the first press the board
 * accepts, and the sounds of merges, cascades, clears and specials stay silent until then.
 */
#include "level_ui/BoardEffects.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "level_ui/TargetGlass.h"
#include "model/Audio.h"
#include "board/CosmeticRandom.h"
#include "board/FadeEffect.h"
#include "board/OutlinedText.h"
#include "board/PiecePicture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"

#include <cmath>
#include <limits>

namespace {
constexpr float kPi = 3.14159265f;
constexpr Color kWater = Color::Rgb(120, 200, 255);
constexpr Color kFlash = Color::Rgb(255, 255, 235);
constexpr Color kIce = Color::Rgb(220, 245, 255);
constexpr Color kBeam = Color::Rgb(150, 235, 255);
constexpr Color kCallOutFill = Color::Rgb(255, 226, 70);
constexpr float kSelectionSize = 1.0f;
constexpr int kSelectionOrder = 2;  // a ring over the tapped piece
constexpr float kCallOutLife = 0.9f;

Audio* Sound() { return Audio::Instance(); }
Vector3 At(GamePiece* p) { return p->GetTransform().Position(); }
}  // namespace

std::string BoardEffects::CallOut(int step) {
    if (step < kCallOutFrom) return {};
    static const char* words[] = {"Great!", "Super!", "Amazing!", "Tidal wave!"};
    // The last word serves all later steps, while the number keeps growing: step 2 gives "Great!
    // x3", step 5 "Tidal wave! x6" and step 9 "Tidal wave! x10".
    const int i = std::min(step - kCallOutFrom, 3);
    return std::string(words[i]) + " x" + std::to_string(step + 1);
}

// Callers fill Look by position: art, size, colour, life, starting scale, final scale. The delay
// comes on top of the life, so a late effect still lasts its full time.
void BoardEffects::Spawn(const Look& look, Vector3 at, float delay, Vector3 velocity) {
    EffectPool::Fade fade;
    fade.delay = delay;
    fade.life = look.life;
    fade.startScale = Vector3(look.fromScale, look.fromScale, 1);
    fade.endScale = Vector3(look.toScale, look.toScale, 1);
    fade.velocity = velocity;
    sprites.Show(Sprite{look.art, {look.size, look.size}}, look.color, kEffectOrder, at, 0, fade);
}

void BoardEffects::Splash(Vector3 at, int drops, Color color, float speed) {
    if (!Engine::Get().Watched()) return;
    for (int i = 0; i < drops; ++i) {
        // Each drop gets its own slice of the circle and strays at most 0.6 of a slice, so
        // neighbours keep their order. With 5 drops a slice is 72 degrees and the shift at most
        // about 43.
        const float angle = 2 * kPi * (static_cast<float>(i) + CosmeticRandom::Range(0, 0.6f)) / static_cast<float>(drops);
        const float v = speed * CosmeticRandom::Range(0.7f, 1.2f);
        Spawn({"particle_drop", 0.22f, color, 0.35f, 1.0f, 0.4f}, at, 0, Vector3(std::cos(angle) * v, std::sin(angle) * v, 0));
    }
}

void BoardEffects::Update() {
    // The effects, the selection glow and the refused swap's sound are for the eye and the ear.
    if (!Engine::Get().Watched()) {
        PauseUpdates();
        return;
    }
    sprites.Step();
    FollowSelection();
    // A negative value means no sound is waiting. The countdown stops once it drops below zero, so
    // one refusal sounds once.
    if (refusedSoundIn < 0) return;
    refusedSoundIn -= Time::DeltaTime();
    if (refusedSoundIn < 0)
        if (Audio* audio = Sound()) audio->SwapRefused();
}

double BoardEffects::UpdateDue() const {
    // Zero asks for the next frame; infinity lets the game rest. A countdown of exactly 0 still
    // counts as waiting, matching the test in Update.
    return refusedSoundIn >= 0 || sprites.Showing() ? 0 : std::numeric_limits<double>::infinity();
}

void BoardEffects::FollowSelection() {
    Grid* board = grid.Get();
    // A pressed piece counts only while the board takes input, so the glow goes out as soon as the
    // board starts to move.
    GamePiece* pressed = board && board->InputAccepted() ? board->pressedPiece.Get() : nullptr;
    if (pressed) touched = true;
    if (!pressed) {
        if (GameObject* glow = selection.Get(); glow && glow->ActiveSelf()) glow->SetActive(false);
        return;
    }
    // One glow is made at the first press and then only moved, hidden and shown; it is made again
    // if the old object is gone.
    if (!selection) {
        GameObject* glow = Engine::Get().CreateObject("SelectionGlow", &GetTransform());
        auto* renderer = glow->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprite{"hint_glow", {kSelectionSize, kSelectionSize}};
        renderer->color = Color::Rgb(255, 120, 0);
        renderer->sortingOrder = kSelectionOrder;
        selection = glow;
    }
    GameObject* glow = selection.Get();
    if (!glow->ActiveSelf()) glow->SetActive(true);
    const Vector3 p = At(pressed);
    glow->GetTransform().SetPosition(Vector3(p.x, p.y, 0));
}

// The shake and the sound share one delay: with a fillTime of 0.1 both come after 0.2 s. A second
// refusal restarts the countdown instead of adding a sound. Either piece may be null.
void BoardEffects::SwapRefused(GamePiece* piece1, GamePiece* piece2) {
    // Both glides there and back run first; then the pictures shake "no".
    const float back = grid ? 2 * grid->fillTime : 0.2f;
    for (GamePiece* p : {piece1, piece2})
        if (auto* picture = p ? p->Object().GetComponent<PiecePicture>() : nullptr) picture->Shake(back);
    refusedSoundIn = back;
}

void BoardEffects::Merged(GamePiece* into, const std::vector<GamePiece*>& match) {
    if (!into) return;
    const float glide = grid ? grid->fillTime : 0.1f;
    const Vector3 to = At(into);
    for (GamePiece* q : match) {
        if (q == into) continue;
        const Vector3 from = At(q);
        // The drop's life equals its travel time, so it ends on the target cell. For a piece one
        // unit away and a glide of 0.1 s the speed is 10 units a second.
        Spawn({"particle_drop", 0.3f, kWater, glide, 1.0f, 0.6f}, from, 0, (to - from) * (1.0f / glide));
    }
    // Delayed by the glide, so the glow starts when the drops arrive.
    Spawn({"particle_glow", 0.9f, kWater, 0.3f, 0.6f, 1.4f}, to, glide);
    if (auto* picture = into->Object().GetComponent<PiecePicture>()) picture->Swell(glide);
    if (Heard())
        if (Audio* audio = Sound()) audio->Merge();
}

void BoardEffects::SpecialMade(GamePiece* special) {
    if (!special) return;
    Spawn({"particle_glow", 1.0f, kFlash, 0.4f, 0.5f, 2.4f}, At(special));
    Spawn({"effect_burst", 1.0f, kFlash, 0.3f, 0.3f, 1.6f}, At(special));
    if (Heard())
        if (Audio* audio = Sound()) audio->SpecialMade();
}

// The sound plays at each step once the player has touched the board. The words also need a
// watched engine, a grid and a step of at least kCallOutFrom.
void BoardEffects::CascadeStep(int step) {
    if (!Heard()) return;
    if (Audio* audio = Sound()) audio->CascadeStep(step - 1);
    if (!Engine::Get().Watched()) return;
    const std::string words = CallOut(step);
    if (words.empty() || !grid) return;
    // A new call-out takes the place of the one before.
    if (GameObject* old = callOut.Get()) Engine::Get().Destroy(old);
    GameObject* label = Engine::Get().CreateObject("CallOut");
    callOut = label;
    // The label has no parent, so this local position is a world position: centred on x = 0, half
    // a unit above the grid's origin.
    label->GetTransform().localPosition = Vector3(0, grid->GetTransform().Position().y + 0.5f, 0);
    OutlinedText::Add(*label, 0.16f, 64, kCallOutFill, 20);
    OutlinedText::SetText(*label, words);
    FadeMotion& fade = label->AddComponent<FadeEffect>()->motion;
    fade.life = kCallOutLife;
    fade.startScale = Vector3(0.7f, 0.7f, 1);
    fade.endScale = Vector3(1.15f, 1.15f, 1);
    fade.startAlpha = 1.4f;  // stays solid for most of its life
    fade.velocity = Vector3(0, 0.6f, 0);
}

void BoardEffects::PieceCleared(GamePiece* piece) {
    if (!piece) return;
    const Vector3 at = At(piece);
    const bool ice = piece->Type() == PieceType::BUBBLE;
    Splash(at, ice ? 7 : 5, ice ? kIce : kWater, ice ? 2.6f : 2.0f);
    if (!Heard()) return;
    // One pop a frame: a line of nine is one sound, not nine.
    const std::uint64_t frame = Engine::Get().FrameCount();
    Audio* audio = Sound();
    if (!audio) return;
    // Ice balls neither check nor set popFrame, so one cleared in the same frame as a line still
    // gets its own sound beside the pop.
    if (ice) {
        audio->IceBall();
    } else if (frame != popFrame) {
        popFrame = frame;
        audio->Pop();
    }
}

bool BoardEffects::ShowBurst(Vector3 at) {
    EffectPool::Fade fade;
    fade.life = kBurstLife;
    fade.startScale = Vector3(0.4f, 0.4f, 0.4f);
    fade.endScale = Vector3(1.2f, 1.2f, 1.2f);
    fade.easeScale = true;
    sprites.Show(Sprite{"effect_burst", {kBurstSize, kBurstSize}}, Color::White(), kPieceEffectOrder, at, 0, fade);
    return true;
}

bool BoardEffects::ShowColorFlight(Vector3 from, Vector3 to, float time) {
    // Written as a negation so that NaN is refused along with zero and negative times; the
    // velocity below divides by it.
    if (!(time > 0)) return false;
    EffectPool::Fade flight;
    flight.life = time;
    // Ends at full alpha, so the particle reaches its cell without having faded out.
    flight.endAlpha = 1;
    flight.velocity = (to - from) * (1.0f / time);
    sprites.Show(Sprite{"particle_colour_clear", {kParticleSize, kParticleSize}}, Color::White(), kPieceEffectOrder, from, 0,
                 flight);
    return true;
}

void BoardEffects::LineFired(Vector3 from, bool isRow) {
    EffectPool::Fade beam;
    beam.life = 0.4f;
    beam.startScale = Vector3(2.2f, 1, 1);
    beam.endScale = Vector3(0.2f, 1, 1);
    // The beam's art stands upright, 0.9 wide and 14 long, so a row needs a quarter turn. Only x
    // is scaled: the width shrinks from 1.98 to 0.18 while the length stays.
    sprites.Show(Sprite{"effect_line", {0.9f, 14.0f}}, kBeam, kEffectOrder, from, isRow ? 90.0f : 0.0f, beam);
    Spawn({"particle_glow", 1.0f, kFlash, 0.3f, 0.6f, 2.0f}, from);
}

void BoardEffects::RainbowFired(Vector3 from) {
    Spawn({"particle_glow", 1.2f, kFlash, 0.6f, 0.5f, 7.0f}, from);
    Spawn({"effect_burst", 1.2f, Color::Rgb(255, 190, 250), 0.5f, 0.5f, 4.0f}, from);
    if (Heard())
        if (Audio* audio = Sound()) audio->Rainbow();
}

void BoardEffects::FlyingToGlass(ColorType color, GameObject& piece) {
    // Passed on whether or not the engine is watched or the board was touched; with no glass panel
    // present nothing happens.
    if (TargetGlass* glass = TargetGlass::Instance()) glass->PieceOnItsWay(color, piece);
}

void BoardEffects::SeashellLeft(Vector3 from) {
    Spawn({"particle_glow", 0.9f, kFlash, 0.4f, 0.6f, 1.6f}, from);
    if (Heard())
        if (Audio* audio = Sound()) audio->Seashell();
}
