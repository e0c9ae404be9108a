/*
 * Creates the camera, sound and advertising objects that a scene's build function asks for, and
 * the animation clips its dialogs play. Each object is made through the Engine singleton, given
 * its component and filled with settings before its pointer is returned. The clips are plain
 * values built from tracks, where a track ties one property of the object at a path to a curve.
 * Opening and closing clips are a pair: they drive the same two properties, so both should be
 * given the same paths.
 */
#include "scenes/SharedObjects.h"

#include "front_end/AdMob.h"
#include "model/Audio.h"
#include "platform/core/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
constexpr float kDefaultViewSize = 6.4f;
constexpr float kCameraDepth = -10.0f;
constexpr float kOpenPeakScale = 1.06f;
constexpr float kCloseToScale = 0.6f;
constexpr float kMusicVolume = 0.6f;

// The length in seconds is written by hand next to the name; nothing here reads it from the sound
// itself, so a replaced sound needs its number checked too.
AudioClip Clip(const char* name, float seconds) { return AudioClip{name, seconds}; }

// The curve is taken by value and moved into the track, so callers can pass a temporary or give up
// their own curve without a copy.
AnimationTrack Track(const std::string& path, AnimatedProperty property, AnimationCurve curve) {
    AnimationTrack track;
    track.path = path;
    track.property = property;
    track.curve = std::move(curve);
    return track;
}
}  // namespace

GameObject* SharedObjects::MainCamera() {
    GameObject* object = Engine::Get().CreateObject("Main Camera");
    object->tag = "MainCamera";
    // Centred on x and y, and set back to -10 on z so that the camera does not lie in the plane z
    // = 0.
    object->GetTransform().localPosition = Vector3(0, 0, kCameraDepth);
    object->AddComponent<Camera>()->orthographicSize = kDefaultViewSize;
    return object;
}

AudioClip SharedObjects::Theme() { return Clip("music_theme", 64.0f); }

std::vector<AudioClip> SharedObjects::PlayAreaTracks() {
    return {Clip("music_play_1", 72.0f), Clip("music_play_2", 80.0f), Clip("music_play_3", 68.0f)};
}

std::vector<AudioClip> SharedObjects::StarClips() {
    return {Clip("sfx_star_1", 0.6f), Clip("sfx_star_2", 0.6f), Clip("sfx_star_3", 0.8f)};
}

GameObject* SharedObjects::AudioObject() {
    GameObject* object = Engine::Get().CreateObject("Audio");
    auto* source = object->AddComponent<AudioSource>();
    // The source starts out with the same looping clip that the Audio component holds as its
    // theme.
    source->clip = Theme();
    source->loop = true;
    source->volume = kMusicVolume;
    auto* audio = object->AddComponent<Audio>();
    audio->clipTheme = Theme();
    audio->playAreaClips = PlayAreaTracks();
    audio->buttonPress = Clip("sfx_click", 0.1f);
    audio->outOfMoveClicp = Clip("sfx_out_of_moves", 1.2f);
    audio->levelWinClip = Clip("sfx_level_win", 2.0f);
    audio->levelFailClip = Clip("sfx_level_fail", 1.6f);
    audio->bubbleSwipeClip = Clip("sfx_swap", 0.25f);
    audio->lineBombClip = Clip("sfx_line_bomb", 0.7f);
    audio->starClips = StarClips();
    audio->mergeClip = Clip("sfx_merge", 0.3f);
    audio->popClip = Clip("sfx_pop", 0.25f);
    // The clips are appended in rising order, so index 0 holds "sfx_cascade_1" and index 5 holds
    // "sfx_cascade_6"; reordering the list changes which sound belongs to which index.
    for (const char* step : {"sfx_cascade_1", "sfx_cascade_2", "sfx_cascade_3", "sfx_cascade_4", "sfx_cascade_5",
                             "sfx_cascade_6"})
        audio->cascadeClips.push_back(Clip(step, 0.5f));
    audio->rainbowClip = Clip("sfx_rainbow", 1.0f);
    audio->iceBallClip = Clip("sfx_ice_ball", 0.45f);
    audio->glassClip = Clip("sfx_glass", 0.7f);
    audio->seashellClip = Clip("sfx_seashell", 0.85f);
    audio->specialMadeClip = Clip("sfx_special_made", 0.8f);
    audio->warningClip = Clip("sfx_warning", 0.55f);
    audio->swapRefusedClip = Clip("sfx_swap_refused", 0.8f);
    return object;
}

GameObject* SharedObjects::AdMobObject() {
    GameObject* object = Engine::Get().CreateObject("AdMob");
    auto* ads = object->AddComponent<AdMob>();
    // The banner and the interstitial each have one id for Android and one for iOS, and all four
    // are set whatever the platform.
    ads->adMobId = kBannerAdUnit;
    ads->adMobIOS = kBannerAdUnitIos;
    ads->adMobAndroidFullScreen = kInterstitialAdUnit;
    ads->adMobIosFullScreen = kInterstitialAdUnitIos;
    return object;
}

AnimationClip SharedObjects::IdleClip() {
    AnimationClip clip;
    clip.name = kIdleState;
    // With no length and no tracks, the clip has no property to write, so a dialog in this state
    // keeps whatever visibility and scale it already has.
    clip.length = 0;
    return clip;
}

AnimationClip SharedObjects::OpenClip(const std::string& name, const std::string& rootPath,
                                      const std::string& boxPath) {
    AnimationClip clip;
    clip.name = name;
    clip.length = kDialogOpenLength;
    // The value is 1 over the whole 0.25 seconds rather than rising to it, which is what makes the
    // root visible at time 0.
    clip.tracks.push_back(Track(rootPath, AnimatedProperty::Shown, AnimationCurve::Constant(0, kDialogOpenLength, 1)));
    // The keys run from scale 1 at 0 s to 1.06 at 0.125 s and back to 1 at 0.25 s, with flat
    // tangents. Starting at 1 also undoes the 0.6 that a close clip leaves on the same box.
    AnimationCurve pop({{0, 1, 0, 0}, {kDialogOpenLength * 0.5f, kOpenPeakScale, 0, 0}, {kDialogOpenLength, 1, 0, 0}});
    clip.tracks.push_back(Track(boxPath, AnimatedProperty::ScaleUniform, std::move(pop)));
    return clip;
}

AnimationClip SharedObjects::CloseClip(const std::string& name, const std::string& rootPath,
                                       const std::string& boxPath) {
    AnimationClip clip;
    clip.name = name;
    clip.length = kDialogCloseLength;
    // The box eases from full size to 0.6 over 0.2 seconds, and is still visible while it shrinks.
    clip.tracks.push_back(Track(boxPath, AnimatedProperty::ScaleUniform,
                                AnimationCurve::EaseInOut(0, 1, kDialogCloseLength, kCloseToScale)));
    // The second key holds the value at 1 until 0.199 s, so the drop to 0 takes just the last
    // millisecond. Without it the curve would slide down across the whole clip instead of
    // switching at the end.
    AnimationCurve shown({{0, 1, 0, 0}, {kDialogCloseLength - 0.001f, 1, 0, 0}, {kDialogCloseLength, 0, 0, 0}});
    clip.tracks.push_back(Track(rootPath, AnimatedProperty::Shown, std::move(shown)));
    return clip;
}
