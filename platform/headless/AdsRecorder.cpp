/*
 * Installs itself as the current ads SDK and appends the create, load, show and destroy calls to
 * one list, in call order. It also holds plain pointers to interstitials between their created and
 * released calls. The Fire methods raise an event on the newest of these, standing in for the ad
 * network's answer.
 */
#include "platform/headless/AdsRecorder.h"

#include <algorithm>

AdsRecorder::AdsRecorder() : previous(AdsSdk::SetCurrent(this)) {}

AdsRecorder::~AdsRecorder() {
    // Restores the earlier SDK only while this recorder is still the current one, so that an SDK
    // installed later is not pushed out.
    if (AdsSdk::Current() == this) AdsSdk::SetCurrent(previous);
}

void AdsRecorder::BannerCreated(BannerView& banner) {
    calls.push_back({AdsCallKind::BannerCreate, banner.AdUnitId(), banner.Size(), banner.Position(), true});
}

void AdsRecorder::BannerLoad(BannerView& banner, const AdRequest& request) {
    // Of the request only its emptiness is kept, not its contents.
    calls.push_back({AdsCallKind::BannerLoad, banner.AdUnitId(), banner.Size(), banner.Position(), request.Empty()});
}

void AdsRecorder::BannerDestroyed(BannerView& banner) {
    calls.push_back({AdsCallKind::BannerDestroy, banner.AdUnitId(), banner.Size(), banner.Position(), true});
}

// No banner pointers are held, so there is nothing to forget here.
void AdsRecorder::BannerReleased(BannerView&) {}

void AdsRecorder::InterstitialCreated(InterstitialAd& ad) {
    interstitials.push_back(&ad);
    calls.push_back({AdsCallKind::InterstitialCreate, ad.AdUnitId(), {}, AdPosition::Center, true});
}

void AdsRecorder::InterstitialLoad(InterstitialAd& ad, const AdRequest& request) {
    calls.push_back({AdsCallKind::InterstitialLoad, ad.AdUnitId(), {}, AdPosition::Center, request.Empty()});
}

void AdsRecorder::InterstitialShow(InterstitialAd& ad) {
    calls.push_back({AdsCallKind::InterstitialShow, ad.AdUnitId(), {}, AdPosition::Center, true});
}

// Drops the pointer so that no Fire call reaches a released ad. The others keep their order: with
// A then B created, releasing B makes A the latest again.
void AdsRecorder::InterstitialReleased(InterstitialAd& ad) { std::erase(interstitials, &ad); }

int AdsRecorder::Count(AdsCallKind kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const AdsCall& c) { return c.kind == kind; }));
}

InterstitialAd* AdsRecorder::LatestInterstitial() const { return interstitials.empty() ? nullptr : interstitials.back(); }

// The ad may be replaced (destroyed) by its own handler, so nothing touches it after.
bool AdsRecorder::FireLoaded() {
    InterstitialAd* ad = LatestInterstitial();
    if (ad) ad->RaiseLoaded();
    return ad != nullptr;
}

bool AdsRecorder::FireFailedToLoad(const std::string& message) {
    InterstitialAd* ad = LatestInterstitial();
    if (ad) ad->RaiseFailedToLoad(message);
    return ad != nullptr;
}

bool AdsRecorder::FireOpening() {
    InterstitialAd* ad = LatestInterstitial();
    if (ad) ad->RaiseOpening();
    return ad != nullptr;
}

bool AdsRecorder::FireClosed() {
    InterstitialAd* ad = LatestInterstitial();
    if (ad) ad->RaiseClosed();
    return ad != nullptr;
}

bool AdsRecorder::FireLeavingApplication() {
    InterstitialAd* ad = LatestInterstitial();
    if (ad) ad->RaiseLeavingApplication();
    return ad != nullptr;
}
