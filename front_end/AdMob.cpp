/*
 * Drives a banner and interstitials through the advertising SDK, for the one component registered
 * as the instance. Start loads the banner. Each interstitial request hooks up the event handlers
 * before loading, and the closed handler makes the next request.
 */
#include "front_end/AdMob.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

Ref<AdMob> AdMob::instance;

AdMob* AdMob::Instance() { return instance.Get(); }

void AdMob::Awake() {
    // A second component destroys its whole object and leaves the registered instance in place.
    if (instance && instance.Get() != this) {
        Engine::Get().Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void AdMob::Start() { RequestBanner(); }

void AdMob::OnDestroy() {
    // Only the registered component clears the reference, so the end of a duplicate does not
    // unregister the first.
    if (instance.Get() == this) instance.Reset();
}

void AdMob::RequestBanner() {
    bannerView = std::make_unique<BannerView>(adMobId, AdSize::Banner(), AdPosition::Bottom);
    const AdRequest request = AdRequest::Builder().Build();
    bannerView->LoadAd(request);
}

void AdMob::RequestInterstitial() {
    // This assignment frees the ad before last. When ad A closes, A moves here and B is made; when
    // B closes, A is released and B is kept until its own event has returned.
    replacedInterstitial = std::move(interstitial);
    interstitial = std::make_unique<InterstitialAd>(adMobAndroidFullScreen);
    // The ad may outlive this component by a frame; the handlers check it is still here.
    Ref<AdMob> self(this);
    interstitial->OnAdLoaded.push_back([self](InterstitialAd* sender, const AdEventArgs& args) {
        if (self) self->HandleInterstitialLoaded(sender, args);
    });
    interstitial->OnAdFailedToLoad.push_back([self](InterstitialAd* sender, const AdFailedToLoadEventArgs& args) {
        if (self) self->HandleInterstitialFailedToLoad(sender, args);
    });
    interstitial->OnAdClosed.push_back([self](InterstitialAd* sender, const AdEventArgs& args) {
        if (self) self->HandleInterstitialClosed(sender, args);
    });
    interstitial->OnAdLeavingApplication.push_back([self](InterstitialAd* sender, const AdEventArgs& args) {
        if (self) self->HandleInterstitialLeftApplication(sender, args);
    });
    const AdRequest request = AdRequest::Builder().Build();
    interstitial->LoadAd(request);
}

void AdMob::ShowInterstitial() {
    // Both tests are needed: the pointer is null until a request has been made, and a requested ad
    // may still be loading.
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
    } else {
        Log::Info("Interstitial is not ready yet.");
    }
}

void AdMob::RemoveAdMob() {
    // The view is told to destroy itself but the pointer is kept, so Banner() does not become null
    // here.
    if (bannerView) bannerView->Destroy();
}

void AdMob::HandleInterstitialLoaded(InterstitialAd*, const AdEventArgs&) {
    Log::Info("HandleInterstitialLoaded event received.");
}

void AdMob::HandleInterstitialFailedToLoad(InterstitialAd*, const AdFailedToLoadEventArgs& args) {
    Log::Info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void AdMob::HandleInterstitialClosed(InterstitialAd*, const AdEventArgs&) {
    Log::Info("HandleInterstitialClosed event received");
    RequestInterstitial();
}

void AdMob::HandleInterstitialLeftApplication(InterstitialAd*, const AdEventArgs&) {
    Log::Info("HandleInterstitialLeftApplication event received");
}
