#include "platform/sdl/SdlAds.h"

#include "platform/core/Log.h"

#include <algorithm>

SdlAds::SdlAds(std::string reason_) : reason(std::move(reason_)) { previous = AdsSdk::SetCurrent(this); }

SdlAds::~SdlAds() {
    if (AdsSdk::Current() == this) AdsSdk::SetCurrent(previous);
}

void SdlAds::BannerCreated(BannerView&) {}

void SdlAds::BannerLoad(BannerView& banner, const AdRequest&) {
    // A banner has no failure event for the game to hear; the log says it.
    Log::Info("ads: banner " + banner.AdUnitId() + " failed to load: " + reason);
}

void SdlAds::BannerDestroyed(BannerView&) {}
void SdlAds::BannerReleased(BannerView&) {}
void SdlAds::InterstitialCreated(InterstitialAd&) {}

void SdlAds::InterstitialLoad(InterstitialAd& ad, const AdRequest&) {
    // Reported later, as a real SDK would, not inside the caller's load call.
    if (std::find(failing.begin(), failing.end(), &ad) == failing.end()) failing.push_back(&ad);
}

void SdlAds::InterstitialShow(InterstitialAd& ad) {
    Log::Info("ads: interstitial " + ad.AdUnitId() + " cannot be shown: " + reason);
}

void SdlAds::InterstitialReleased(InterstitialAd& ad) {
    failing.erase(std::remove(failing.begin(), failing.end(), &ad), failing.end());
    std::replace(raising.begin(), raising.end(), &ad, static_cast<InterstitialAd*>(nullptr));
}

void SdlAds::Poll() {
    if (failing.empty()) return;  // called every step
    // A handler may load another ad (reported next time) or release one (skipped).
    raising.swap(failing);
    failing.clear();
    for (std::size_t i = 0; i < raising.size(); ++i)
        if (InterstitialAd* ad = raising[i]) ad->RaiseFailedToLoad(reason);
    raising.clear();
}
