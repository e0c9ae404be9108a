#pragma once

#include "board/BoardFeedback.h"
#include "level_ui/EffectPool.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

class GameObject;
class Grid;

// The look and sound of play on the level screen: a glow under the tapped piece,
// droplets pouring into a merge, bursts, flashes, beams and call-outs. Everything it
// makes is for the eye and ear only; play never waits for it.
class BoardEffects : public BoardFeedback {
public:
    Ref<Grid> grid;

    static constexpr int kEffectOrder = 6;
    // Effects of single pieces (bursts, colour-clear particles), as their templates draw them:
    // under the board's own.
    static constexpr int kPieceEffectOrder = 5;
    static constexpr float kBurstSize = 1.0f;
    static constexpr float kBurstLife = 0.5f;
    static constexpr float kParticleSize = 0.4f;
    static constexpr int kCallOutFrom = 2;  // cascade steps before a call-out shows

    void Update() override;
    // Effects showing and a refusal sound still to play need frames; a press wakes the
    // game by itself.
    double UpdateDue() const override;

    void SwapRefused(GamePiece* piece1, GamePiece* piece2) override;
    void Merged(GamePiece* into, const std::vector<GamePiece*>& match) override;
    void SpecialMade(GamePiece* special) override;
    void CascadeStep(int step) override;
    void PieceCleared(GamePiece* piece) override;
    // The piece templates' burst (a sprite of `effect_burst` growing as it fades), pooled.
    bool ShowBurst(Vector3 at) override;
    // The colour clear's particle as its template draws it, gliding straight to its cell.
    bool ShowColorFlight(Vector3 from, Vector3 to, float time) override;
    void LineFired(Vector3 from, bool isRow) override;
    void RainbowFired(Vector3 from) override;
    void SeashellLeft(Vector3 from) override;
    // The glass panel shows the piece once it lands.
    void FlyingToGlass(ColorType color, GameObject& piece) override;

    // The words shown for a cascade step; empty below kCallOutFrom.
    static std::string CallOut(int step);

private:
    struct Look {
        std::string art;
        float size;
        Color color;
        float life;
        float fromScale;
        float toScale;
    };
    void Spawn(const Look& look, Vector3 at, float delay = 0, Vector3 velocity = {});
    void Splash(Vector3 at, int drops, Color color, float speed);
    void FollowSelection();
    // Sounds wait for the player's first touch: the opening fill stays quiet.
    bool Heard() const { return touched; }

    EffectPool sprites;
    Ref<GameObject> selection;
    Ref<GameObject> callOut;
    bool touched = false;
    float refusedSoundIn = -1;
    std::uint64_t popFrame = 0;
};
