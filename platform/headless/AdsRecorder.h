#pragma once

#include "platform/core/AdsSdk.h"

#include <string>
#include <vector>

enum class AdsCallKind { BannerCreate, BannerLoad, BannerDestroy, InterstitialCreate, InterstitialLoad, InterstitialShow };

struct AdsCall {
    AdsCallKind kind;
    std::string adUnitId;
    AdSize size;                          // banner calls
    AdPosition position = AdPosition::Bottom;  // banner calls
    bool emptyRequest = true;             // load calls
};

// The headless advertising SDK: records every call and lets a test raise the events
// of the live interstitials.
class AdsRecorder : public AdsSdk {
public:
    AdsRecorder();
    ~AdsRecorder() override;

    void BannerCreated(BannerView& banner) override;
    void BannerLoad(BannerView& banner, const AdRequest& request) override;
    void BannerDestroyed(BannerView& banner) override;
    void InterstitialCreated(InterstitialAd& ad) override;
    void InterstitialLoad(InterstitialAd& ad, const AdRequest& request) override;
    void InterstitialShow(InterstitialAd& ad) override;
    void InterstitialReleased(InterstitialAd& ad) override;
    void BannerReleased(BannerView& banner) override;

    const std::vector<AdsCall>& Calls() const { return calls; }
    int Count(AdsCallKind kind) const;
    void Clear() { calls.clear(); }

    // The interstitial created last that still exists; nullptr when none.
    InterstitialAd* LatestInterstitial() const;
    // Raise an event on the latest interstitial; false when there is none.
    bool FireLoaded();
    bool FireFailedToLoad(const std::string& message);
    bool FireOpening();
    bool FireClosed();
    bool FireLeavingApplication();

private:
    std::vector<AdsCall> calls;
    std::vector<InterstitialAd*> interstitials;  // live ones, in creation order
    AdsSdk* previous = nullptr;
};
