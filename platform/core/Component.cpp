#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

void Component::SetEnabled(bool value) {
    if (enabled == value || destroyed) return;
    enabled = value;
    if (Engine* engine = Engine::TryGet(); engine && enabled) engine->ComponentsMayStart();
    if (!awoken || !gameObject->ActiveInHierarchy()) return;
    if (enabled && !enableNotified) {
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

void Component::Update() {
    noUpdate = true;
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
    if (Engine* engine = Engine::TryGet(); engine && !listedForUpdate) engine->ListForUpdate(this);
}

void Component::StopSequence(SequenceHandle& handle) { handle.Stop(); }

void Component::StopAllSequences() {
    if (Engine* engine = Engine::TryGet()) engine->Sequences().StopAll(this);
}
