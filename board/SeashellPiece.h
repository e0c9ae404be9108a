#pragma once

#include "board/SeashellDatabase.h"
#include "board/SeashellSprite.h"
#include "model/SeashellType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SpriteRenderer.h"

#include <map>
#include <vector>

// A seashell piece's kind and its sprite, shown on the child object named "sprite".
class SeashellPiece : public Component {
public:
    // Template setting.
    SeashellDatabasePtr seashellSpriteDatabase;

    // Filled on creation.
    std::vector<SeashellSprite> seashellSprites;
    SeashellType color = SeashellType::StarFish;
    Ref<SpriteRenderer> sprite;
    std::map<SeashellType, SeashellSprite> seashellSpriteDict;

    void Awake() override;

    SeashellType Color() const { return color; }
    int NumColors() const { return static_cast<int>(seashellSprites.size()); }
    // Stores the kind; shows its sprite when the database has one, else keeps the sprite.
    void SetColor(SeashellType newColor);
};
