#pragma once

#include "platform/core/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SmallBlockPool.h"

#include <string>
#include <vector>

// Plays one state at a time; a state is named like its clip. The first clip is the
// default state, entered when the animator wakes. Time advances with scaled game time.
class Animator : public Component {
public:
    std::vector<AnimationClipPtr> clips;

    void Awake() override;
    void Update() override;
    double UpdateDue() const override;

    // Switches to the state and starts it from its beginning; unknown names are logged.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return currentState; }
    float StateTime() const;
    // Length of the current state's clip, 0 when there is none.
    float CurrentStateLength() const;
    const AnimationClip* FindClip(const std::string& name) const;
    // Whether the current state has played to its end (never for a looping clip).
    bool Finished() const;
    // Applies the current state's curves at the current state time. Once a clip that
    // does not loop has been applied at its end, its last pose stays as it is.
    void Sample();

private:
    const AnimationClip* CurrentClip() const;
    void SampleClip(const AnimationClip* clip);
    AnimationClipPtr HeldClip(const AnimationClip* clip) const;
    // The clip's last pose is in place: stop updating until the next Play.
    void HoldPose();

    std::string currentState;
    mutable std::size_t currentIndex = 0;
    mutable AnimationClipPtr currentClipHeld;  // the current state's clip, once found
    bool sampledEnd = false;
    float stateTime = 0;
    // Once the pose holds, the animator leaves the update walk and its clock is read
    // from game time: every piece on a board rests like this most of the time.
    double heldSince = 0;
    // The game time of the next pose the screen needs, for a clip with a pose interval.
    double nextPoseDue = 0;
    float poseInterval = 0;
    AnimationClipPtr targetsClip;
    bool targetsHoldStill = false;  // every curve of targetsClip is flat
    std::vector<Ref<GameObject>, PoolAllocator<Ref<GameObject>>> targets;
};
