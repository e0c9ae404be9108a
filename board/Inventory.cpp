/*
 * Keeps one shared reference to the inventory that woke last, which Instance hands out.
 */
#include "board/Inventory.h"

#include "platform/core/Ref.h"

namespace {
Ref<Inventory>& Current() {
    static Ref<Inventory> current;
    return current;
}
}  // namespace

void Inventory::Awake() { Current() = Ref<Inventory>(this); }

Inventory* Inventory::Instance() { return Current().Get(); }
