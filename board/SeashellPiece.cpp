/*
 * Prepares a seashell piece on creation and switches its picture by kind afterwards. Awake copies
 * the database list, finds the child's renderer and indexes the sprites by kind. SetColor looks in
 * that index, so it can change the picture only after Awake.
 */
#include "board/SeashellPiece.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void SeashellPiece::Awake() {
    seashellSprites.clear();
    if (seashellSpriteDatabase)
        seashellSprites = seashellSpriteDatabase->list;
    else
        Log::Warning("seashell piece on '" + Object().name + "' has no sprite database");

    Transform* child = GetTransform().Find("sprite");
    sprite = child ? Ref<SpriteRenderer>(child->GetGameObject()->GetComponent<SpriteRenderer>()) : Ref<SpriteRenderer>();
    if (!sprite) Log::Warning("seashell piece on '" + Object().name + "' has no child 'sprite' with a sprite renderer");

    seashellSpriteDict.clear();
    for (const SeashellSprite& entry : seashellSprites) seashellSpriteDict.emplace(entry.seashell, entry);  // first wins
}

void SeashellPiece::SetColor(SeashellType newColor) {
    color = newColor;
    auto it = seashellSpriteDict.find(newColor);
    if (it == seashellSpriteDict.end()) return;
    if (SpriteRenderer* renderer = sprite.Get()) renderer->sprite = it->second.sprite;
}
