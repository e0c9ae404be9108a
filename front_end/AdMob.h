#pragma once

#include "platform/core/AdsSdk.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

// Thin wrapper over the advertising SDK: a bottom banner from the first frame, and
// interstitials that are requested again as soon as one is closed.
class AdMob : public Component {
public:
    std::string adMobId;
    std::string adMobIOS;
    std::string adMobAndroidFullScreen;
    std::string adMobIosFullScreen;

    static AdMob* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    void ShowInterstitial();
    void RemoveAdMob();

    void HandleInterstitialLoaded(InterstitialAd* sender, const AdEventArgs& args);
    void HandleInterstitialFailedToLoad(InterstitialAd* sender, const AdFailedToLoadEventArgs& args);
    void HandleInterstitialClosed(InterstitialAd* sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(InterstitialAd* sender, const AdEventArgs& args);

    BannerView* Banner() const { return bannerView.get(); }
    InterstitialAd* Interstitial() const { return interstitial.get(); }

private:
    void RequestInterstitial();

    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    // The interstitial replaced by the last request; it may still be raising the
    // event that caused the request, so it is released one request later.
    std::unique_ptr<InterstitialAd> replacedInterstitial;

    static Ref<AdMob> instance;
};
