#pragma once

#include "board/GlassColorDatabase.h"
#include "board/SeashellDatabase.h"
#include "platform/core/Component.h"

// Makes the glass and seashell sprite assets reachable for the goals and their panels.
class Inventory : public Component {
public:
    SeashellDatabasePtr seashellDatabase;
    GlassColorDatabasePtr glassColorDatabase;

    void Awake() override;

    // The most recently created inventory; null once it has been destroyed.
    static Inventory* Instance();
};
