#pragma once

#include "platform/core/AnimationClip.h"
#include "platform/core/AudioClip.h"

#include <string>
#include <vector>

class GameObject;

// Objects that every screen carries: the camera, the audio object and the ad banner,
// plus the dialog clips the overlays share.
class SharedObjects {
public:
    // Ad-unit ids of the banner and interstitial; replace with the ones issued for the
    // published game.
    static constexpr const char* kBannerAdUnit = "tidewell-android-banner";
    static constexpr const char* kBannerAdUnitIos = "tidewell-ios-banner";
    static constexpr const char* kInterstitialAdUnit = "tidewell-android-interstitial";
    static constexpr const char* kInterstitialAdUnitIos = "tidewell-ios-interstitial";

    // The idle state every overlay animator starts in: it drives nothing.
    static constexpr const char* kIdleState = "New State";
    static constexpr float kDialogOpenLength = 0.25f;
    static constexpr float kDialogCloseLength = 0.2f;

    // Orthographic camera at the origin, looking at the board.
    static GameObject* MainCamera();

    // The sound object: an audio source and the Audio component with every clip. Only
    // the first one created in a run stays; the ones of later screens remove themselves.
    static GameObject* AudioObject();
    static AudioClip Theme();
    static std::vector<AudioClip> PlayAreaTracks();
    // One clip per star of the win overlay.
    static std::vector<AudioClip> StarClips();

    // The advertising object with its ad-unit ids.
    static GameObject* AdMobObject();

    // An idle state that changes nothing.
    static AnimationClip IdleClip();
    // Shows `rootPath` and lets `boxPath` pop a little. The dialog is fully visible from
    // the clip's first instant, so it also shows while game time stands still (pause).
    static AnimationClip OpenClip(const std::string& name, const std::string& rootPath, const std::string& boxPath);
    // Shrinks `boxPath` and then hides `rootPath`.
    static AnimationClip CloseClip(const std::string& name, const std::string& rootPath, const std::string& boxPath);
};
