/*
 * Checks an ad service that has no network: loads are accepted, then fail with a fixed message. An
 * interstitial's failure waits after LoadAd until the next Poll hands it to the handlers.
 */
#include "platform/sdl/SdlAds.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SdlAdsTest, LoadsFailLaterWithAClearMessageAndNothingIsShown) {
    LogCapture log;
    SdlAds sdk;
    ASSERT_EQ(AdsSdk::Current(), &sdk);

    BannerView banner("banner-id", AdSize::Banner(), AdPosition::Bottom);
    banner.LoadAd(AdRequest::Builder().Build());
    // A banner's failure is logged without waiting for a Poll.
    EXPECT_TRUE(log.Contains("banner-id failed to load"));

    auto ad = std::make_unique<InterstitialAd>("full-id");
    std::vector<std::string> failures;
    ad->OnAdFailedToLoad.push_back(
        [&](InterstitialAd*, const AdFailedToLoadEventArgs& args) { failures.push_back(args.message); });
    ad->LoadAd(AdRequest::Builder().Build());
    EXPECT_TRUE(failures.empty()) << "reported later, not inside LoadAd";
    sdk.Poll();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], SdlAds::kNoNetwork);
    EXPECT_FALSE(ad->IsLoaded());
    sdk.Poll();
    EXPECT_EQ(failures.size(), 1u) << "one failure per load";

    // An ad gone before the report is forgotten.
    ad->LoadAd(AdRequest::Builder().Build());
    // Destroyed with a load still pending: the next Poll must not call its handler, so the count
    // stays at 1.
    ad.reset();
    sdk.Poll();
    EXPECT_EQ(failures.size(), 1u);
}

TEST(SdlAdsTest, AHandlerThatLoadsAgainIsAnsweredOnTheNextPoll) {
    SdlAds sdk;
    InterstitialAd ad("full-id");
    int failures = 0;
    ad.OnAdFailedToLoad.push_back([&](InterstitialAd* sender, const AdFailedToLoadEventArgs&) {
        ++failures;
        // Loading inside the handler adds a request while Poll is still reporting; if the same
        // Poll answered it too, it would never end.
        sender->LoadAd(AdRequest::Builder().Build());
    });
    ad.LoadAd(AdRequest::Builder().Build());
    sdk.Poll();
    EXPECT_EQ(failures, 1);
    sdk.Poll();
    EXPECT_EQ(failures, 2);
}

}  // namespace
