/*
 * Keeps a component's enabled state, its part in the per-frame update walk and its sequences in
 * step with the engine. Leaving the walk sets a flag here and notifies the engine; resuming clears
 * the pause and lists the component again if needed.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <array>

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

void Component::SetEnabled(bool value) {
    if (enabled == value || destroyed) return;
    enabled = value;
    if (Engine* engine = Engine::TryGet(); engine && enabled) engine->ComponentsMayStart();
    // Before Awake or on an inactive object only the flag changes; no callback runs here.
    if (!awoken || !gameObject->ActiveInHierarchy()) return;
    if (enabled && !enableNotified) {
        // Set before the callback, so that an OnEnable that disables its own component still gets
        // the matching OnDisable.
        enableNotified = true;
        OnEnable();
    } else if (!enabled && enableNotified) {
        enableNotified = false;
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (destroyed || !gameObject->ActiveInHierarchy()) {
        Log::Warning("sequence not started: object '" + gameObject->name + "' is inactive or destroyed");
        return {};
    }
    return Engine::Get().Sequences().Start(this, std::move(sequence));
}

namespace {
// Whether a class keeps the do-nothing Update is fixed by the class: once one of its
// components has been walked to it, the later ones of that kind are not listed at all.
thread_local std::array<bool, ComponentKind::kIndexed> kindKeepsNoUpdate{};
}  // namespace

bool Component::KindHasNoUpdate() const { return kind < ComponentKind::kIndexed && kindKeepsNoUpdate[kind]; }

void Component::Update() {
    noUpdate = true;
    // Kind 0 is shared by all classes of unknown kind, so marking it would also silence ones that
    // do update; such components rely on noUpdate alone.
    if (kind != ComponentKind::kUnknown && kind < ComponentKind::kIndexed) kindKeepsNoUpdate[kind] = true;
    LeaveUpdates();
}

void Component::PauseUpdates() {
    updatesPaused = true;
    LeaveUpdates();
}

void Component::LeaveUpdates() {
    if (Engine* engine = Engine::TryGet()) engine->UpdatersMayLeave();
}

void Component::ResumeUpdates() {
    updatesPaused = false;
    // A component that resumes while the engine still lists it must not be listed twice.
    if (Engine* engine = Engine::TryGet(); engine && !listedForUpdate) engine->ListForUpdate(this);
}

void Component::StopSequence(SequenceHandle& handle) { handle.Stop(); }

void Component::StopAllSequences() {
    if (Engine* engine = Engine::TryGet()) engine->Sequences().StopAll(this);
}
