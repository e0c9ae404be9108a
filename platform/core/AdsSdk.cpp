/*
 * Passes banner and interstitial calls on to the installed AdsSdk backend, and turns the backend's
 * Raise calls into the interstitial's events. The backend is looked up at every call rather than
 * kept in the ad, so SetCurrent also redirects ads that already exist. It is a plain pointer that
 * is not owned here: whoever installs a backend must replace or clear it before the backend dies.
 */
#include "platform/core/AdsSdk.h"

#include <utility>

namespace {

AdsSdk* currentSdk = nullptr;

template <class Handlers, class Args>
void Raise(const Handlers& handlers, InterstitialAd* sender, const Args& args) {
    // A handler may subscribe more handlers or replace the ad; call the list as it was.
    const Handlers copy = handlers;
    for (const auto& h : copy)
        if (h) h(sender, args);
}

}  // namespace

AdsSdk* AdsSdk::Current() { return currentSdk; }
AdsSdk* AdsSdk::SetCurrent(AdsSdk* sdk) { return std::exchange(currentSdk, sdk); }

AdRequest::Builder& AdRequest::Builder::AddKeyword(const std::string& keyword) {
    keywords.push_back(keyword);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddTestDevice(const std::string& device) {
    testDevices.push_back(device);
    return *this;
}

// Copies both lists, so the builder can be reused and later additions do not reach a request
// already built.
AdRequest AdRequest::Builder::Build() const {
    AdRequest request;
    request.keywords = keywords;
    request.testDevices = testDevices;
    return request;
}

BannerView::BannerView(std::string adUnitId_, AdSize size_, AdPosition position_)
    : adUnitId(std::move(adUnitId_)), size(size_), position(position_) {
    if (currentSdk) currentSdk->BannerCreated(*this);
}

// Reports the release even after Destroy, so a destroyed banner sends BannerDestroyed first and
// BannerReleased later.
BannerView::~BannerView() {
    if (currentSdk) currentSdk->BannerReleased(*this);
}

void BannerView::LoadAd(const AdRequest& request) {
    if (currentSdk && !destroyed) currentSdk->BannerLoad(*this, request);
}

void BannerView::Destroy() {
    if (destroyed) return;
    destroyed = true;
    if (currentSdk) currentSdk->BannerDestroyed(*this);
}

InterstitialAd::InterstitialAd(std::string adUnitId_) : adUnitId(std::move(adUnitId_)) {
    if (currentSdk) currentSdk->InterstitialCreated(*this);
}

InterstitialAd::~InterstitialAd() {
    if (currentSdk) currentSdk->InterstitialReleased(*this);
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (currentSdk) currentSdk->InterstitialLoad(*this, request);
}

void InterstitialAd::Show() {
    if (currentSdk) currentSdk->InterstitialShow(*this);
}

void InterstitialAd::Destroy() {
    loaded = false;
    // Sends the same notice as the destructor, so a backend hears it twice for an ad that is
    // destroyed and then deleted.
    if (currentSdk) currentSdk->InterstitialReleased(*this);
}

void InterstitialAd::RaiseLoaded() {
    // Set before the handlers run, so a handler that asks IsLoaded already gets true.
    loaded = true;
    Raise(OnAdLoaded, this, AdEventArgs{});
}

void InterstitialAd::RaiseFailedToLoad(const std::string& message) {
    loaded = false;
    Raise(OnAdFailedToLoad, this, AdFailedToLoadEventArgs{message});
}

void InterstitialAd::RaiseOpening() {
    loaded = false;
    Raise(OnAdOpening, this, AdEventArgs{});
}

void InterstitialAd::RaiseClosed() { Raise(OnAdClosed, this, AdEventArgs{}); }

void InterstitialAd::RaiseLeavingApplication() { Raise(OnAdLeavingApplication, this, AdEventArgs{}); }
