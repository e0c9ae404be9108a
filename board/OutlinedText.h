#pragma once

#include "platform/core/Color.h"

#include <string>

class GameObject;
class TextMesh;

// World text that reads over any tile: bold, with a dark rim drawn from copies set
// a hair's width around it.
class OutlinedText {
public:
    static TextMesh* Add(GameObject& root, float characterSize, int fontSize, Color fill, int sortingOrder);
    // Sets the text of the label and of its rim.
    static void SetText(GameObject& root, const std::string& text);
};
