#pragma once

#include "platform/core/AdsSdk.h"

#include <string>
#include <vector>

// The advertising SDK where there is no advertising network (the desktop, the web page):
// every banner and interstitial load fails with a clear message (interstitials through
// their failed-to-load event, raised on the next Poll), and nothing is ever drawn.
class SdlAds : public AdsSdk {
public:
    static constexpr const char* kNoNetwork = "No advertising network on the desktop build";

    explicit SdlAds(std::string reason = kNoNetwork);
    ~SdlAds() override;
    SdlAds(const SdlAds&) = delete;
    SdlAds& operator=(const SdlAds&) = delete;

    void BannerCreated(BannerView& banner) override;
    void BannerLoad(BannerView& banner, const AdRequest& request) override;
    void BannerDestroyed(BannerView& banner) override;
    void InterstitialCreated(InterstitialAd& ad) override;
    void InterstitialLoad(InterstitialAd& ad, const AdRequest& request) override;
    void InterstitialShow(InterstitialAd& ad) override;
    void InterstitialReleased(InterstitialAd& ad) override;
    void BannerReleased(BannerView& banner) override;

    // Raises the failures of the loads asked for since the last call.
    void Poll();
    // Whether the next Poll has an event to raise.
    bool Pending() const { return !failing.empty(); }

private:
    std::vector<InterstitialAd*> failing;
    std::vector<InterstitialAd*> raising;
    AdsSdk* previous = nullptr;
    std::string reason;
};
