/*
 * Drives the platform services through their public calls and checks what a HeadlessBackend
 * recorded of them. The backend is constructed before the calls and reached without being passed
 * in, so it has to be alive while they run. Ad events travel the other way: the test fires them on
 * the recorder, and the handlers hung on the ad hear them. The last test makes no backend and
 * reads the captured log instead.
 */
#include "platform/core/AdsSdk.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/SharePlugin.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(PlatformServicesTest, UrlsSharesAndQuitAreRecorded) {
    HeadlessBackend backend;
    Application::OpenURL("market://details?id=tidewell.pop");
    SharePlugin::Share("Come and play", "Tidewell Pop");
    SharePlugin::Share("text", "subject", "Pick an app");
    Application::Quit();
    EXPECT_EQ(backend.OpenedUrls(), std::vector<std::string>{"market://details?id=tidewell.pop"});
    ASSERT_EQ(backend.Shares().size(), 2u);
    // Without a third argument the subject doubles as the chooser title, hence the repeated
    // string.
    EXPECT_EQ(backend.Shares()[0], (ShareRequest{"Come and play", "Tidewell Pop", "Tidewell Pop"}));
    EXPECT_EQ(backend.Shares()[1].chooserTitle, "Pick an app");
    EXPECT_EQ(backend.QuitRequests(), 1);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST(PlatformServicesTest, EachBackendHasAFreshStoreThatIsRemovedAfterwards) {
    // Declared outside the block so the path can still be checked once the backend is gone.
    std::string folder;
    {
        HeadlessBackend backend;
        folder = backend.DataFolder();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(Application::PersistentDataPath(), folder);
        ASSERT_EQ(Settings::Current(), &backend.Store());
        EXPECT_EQ(Settings::Current()->GetInt("current_level_id", 7), 7);
        Settings::Current()->SetInt("current_level_id", 3);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    HeadlessBackend next;
    // The fallback 7 comes back, not the 3 saved above, so nothing carries over between backends.
    EXPECT_EQ(Settings::Current()->GetInt("current_level_id", 7), 7);
}

TEST(PlatformServicesTest, BannerCallsAreRecorded) {
    HeadlessBackend backend;
    {
        BannerView banner("banner-unit", AdSize::Banner(), AdPosition::Bottom);
        banner.LoadAd(AdRequest::Builder().Build());
        banner.Destroy();
        banner.Destroy();
        banner.LoadAd(AdRequest::Builder().Build());  // a destroyed banner loads nothing
    }
    const auto& calls = backend.Ads().Calls();
    // Create, load and one destroy: the second Destroy, the load after it and the banner's own
    // destructor add no entry.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, AdsCallKind::BannerCreate);
    EXPECT_EQ(calls[0].adUnitId, "banner-unit");
    EXPECT_EQ(calls[0].size, (AdSize{320, 50}));
    EXPECT_EQ(calls[0].position, AdPosition::Bottom);
    EXPECT_EQ(calls[1].kind, AdsCallKind::BannerLoad);
    EXPECT_TRUE(calls[1].emptyRequest);
    EXPECT_EQ(calls[2].kind, AdsCallKind::BannerDestroy);
}

// Wires an interstitial the way a game component does, and replaces it when it closes.
struct InterstitialOwner {
    std::unique_ptr<InterstitialAd> ad;
    std::vector<std::string> heard;

    // The handlers capture this, so the owner must stay where it is for as long as the ad can
    // raise events.
    void Request() {
        ad = std::make_unique<InterstitialAd>("full-screen-unit");
        ad->OnAdLoaded.push_back([this](InterstitialAd*, const AdEventArgs&) { heard.push_back("loaded"); });
        ad->OnAdFailedToLoad.push_back(
            [this](InterstitialAd*, const AdFailedToLoadEventArgs& args) { heard.push_back("failed:" + args.message); });
        ad->OnAdClosed.push_back([this](InterstitialAd*, const AdEventArgs&) {
            // Noted before Request(), because replacing the ad also destroys the handler list this
            // lambda was stored in.
            heard.push_back("closed");
            Request();  // destroys the ad whose event this is
        });
        ad->OnAdLeavingApplication.push_back([this](InterstitialAd*, const AdEventArgs&) { heard.push_back("left"); });
        ad->LoadAd(AdRequest::Builder().Build());
    }
};

TEST(PlatformServicesTest, InterstitialEventsReachTheirHandlers) {
    HeadlessBackend backend;
    AdsRecorder& ads = backend.Ads();
    EXPECT_FALSE(ads.FireLoaded());  // nothing to raise it on yet

    InterstitialOwner owner;
    owner.Request();
    InterstitialAd* first = owner.ad.get();
    EXPECT_EQ(ads.LatestInterstitial(), first);
    EXPECT_FALSE(first->IsLoaded());
    ads.FireFailedToLoad("No fill");
    ads.FireLoaded();
    EXPECT_TRUE(first->IsLoaded());
    first->Show();
    ads.FireOpening();
    EXPECT_FALSE(first->IsLoaded());  // a shown ad is used up
    ads.FireLeavingApplication();
    // The closed handler replaces the ad during this call, so first dangles afterwards and must
    // not be used.
    ads.FireClosed();

    // No "opening" entry, since Request() hangs no handler on that event.
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"failed:No fill", "loaded", "left", "closed"}));
    // The new ad is constructed before the assignment frees the old one, so the old ad's
    // destruction must leave the latest pointer alone.
    EXPECT_EQ(ads.LatestInterstitial(), owner.ad.get());
    // One from the test's Request() and one from the closed handler; only the first ad was shown.
    EXPECT_EQ(ads.Count(AdsCallKind::InterstitialCreate), 2);
    EXPECT_EQ(ads.Count(AdsCallKind::InterstitialLoad), 2);
    EXPECT_EQ(ads.Count(AdsCallKind::InterstitialShow), 1);
    owner.ad.reset();
    EXPECT_EQ(ads.LatestInterstitial(), nullptr);
}

TEST(PlatformServicesTest, WithoutABackendServicesOnlyLog) {
    LogCapture capture;
    Application::OpenURL("https://example.org/tidewell");
    SharePlugin::Share("body", "subject");
    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest::Builder().Build());
    // With no recorder to fire the loaded event, the request stays unfulfilled.
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_TRUE(capture.Contains("https://example.org/tidewell"));
    EXPECT_TRUE(capture.Contains("body"));
}

}  // namespace
