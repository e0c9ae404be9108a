/*
 * Presses the welcome screen's buttons and raises ad events by hand, then checks what reached the
 * recording backend: shares, opened pages, sounds, stored flags and ad calls. The tests open the
 * welcome scene first, after any stored value they need. Audio and AdMob are reached through their
 * shared instances, and interstitial events pass from the backend to AdMob, which logs them and
 * asks for a new ad when one closes.
 */
#include "ScreenFixture.h"

#include "front_end/AdMob.h"
#include "front_end/WelcomScreenUiManager.h"
#include "scenes/SharedObjects.h"

namespace {

using WelcomeTest = ScreenTest;

TEST_F(WelcomeTest, ShareHandsTheInvitationAndRateOpensTheStorePage) {
    Open(Const::SCENE_WELCOME);
    backend.Audio().Clear();
    Click("Canvas/WelcomeScreen/ShareButton");
    // Stops the test if nothing was shared, since the next line reads the first entry.
    ASSERT_EQ(backend.Shares().size(), 1u);
    const ShareRequest& share = backend.Shares()[0];
    EXPECT_EQ(share.subject, "Tidewell Pop");
    EXPECT_EQ(share.chooserTitle, "Tidewell Pop");
    EXPECT_EQ(share.text, "You can download game from this link " + Const::STORE_LINK);

    Click("Canvas/WelcomeScreen/RateButton");
    EXPECT_EQ(backend.OpenedUrls(), (std::vector<std::string>{Const::STORE_LINK}));
    EXPECT_EQ(Heard("sfx_click"), 2);
    EXPECT_EQ(engine().Scenes().ActiveName(), Const::SCENE_WELCOME);
}

// Each press would start another app; a storm of them starts it once, and a press after
// the pause works again.
TEST_F(WelcomeTest, ShareAndRateIgnoreAClickStorm) {
    Open(Const::SCENE_WELCOME);
    for (int i = 0; i < 20; ++i) {
        // Share is pressed just before Rate in each round, yet both get through once, so the pause
        // has to be kept per button; a common one would swallow the first Rate.
        Click("Canvas/WelcomeScreen/ShareButton");
        Click("Canvas/WelcomeScreen/RateButton");
    }
    EXPECT_EQ(backend.Shares().size(), 1u);
    EXPECT_EQ(backend.OpenedUrls().size(), 1u);
    Seconds(static_cast<float>(WelcomScreenUiManager::kExternalOpenPause));
    Click("Canvas/WelcomeScreen/ShareButton");
    Click("Canvas/WelcomeScreen/RateButton");
    EXPECT_EQ(backend.Shares().size(), 2u);
    EXPECT_EQ(backend.OpenedUrls().size(), 2u);
}

TEST_F(WelcomeTest, SoundButtonTogglesAndItsPictureFollows) {
    Open(Const::SCENE_WELCOME);
    Frames(1);
    const std::string button = "Canvas/WelcomeScreen/SoundButton";
    EXPECT_EQ(Get<Image>(button)->sprite.name, "btn_sound_on");
    backend.Audio().Clear();
    Click(button);
    // The flag says paused, so 1 goes with the off picture and 0 with the on picture.
    EXPECT_EQ(Stored(Const::AUDIO_PAUSE), 1);
    EXPECT_EQ(Get<Image>(button)->sprite.name, "btn_sound_off");
    Click(button);
    EXPECT_EQ(Stored(Const::AUDIO_PAUSE), 0);
    EXPECT_EQ(Get<Image>(button)->sprite.name, "btn_sound_on");
    EXPECT_EQ(Heard("sfx_click"), 0) << "the sound toggle plays no click";
}

TEST_F(WelcomeTest, MutedStartShowsTheMutedPictureAfterTheFirstFrame) {
    backend.Store().SetInt(Const::AUDIO_PAUSE, 1);
    Open(Const::SCENE_WELCOME);
    EXPECT_EQ(Get<Image>("Canvas/WelcomeScreen/SoundButton")->sprite.name, "btn_sound_off");
    EXPECT_FALSE(backend.Audio().MusicAudible());
}

TEST_F(WelcomeTest, BannerIsRequestedOnceAtTheBottom) {
    Open(Const::SCENE_WELCOME);
    Frames(1);
    ASSERT_EQ(backend.Ads().Count(AdsCallKind::BannerCreate), 1);
    ASSERT_EQ(backend.Ads().Count(AdsCallKind::BannerLoad), 1);
    // Goes through all recorded ad calls, not just the two counted above, so any other ad call
    // made at the start has to match the banner's values as well.
    for (const AdsCall& call : backend.Ads().Calls()) {
        EXPECT_EQ(call.adUnitId, SharedObjects::kBannerAdUnit);
        EXPECT_EQ(call.size, AdSize::Banner());
        EXPECT_EQ(call.position, AdPosition::Bottom);
        EXPECT_TRUE(call.emptyRequest);
    }
}

TEST_F(WelcomeTest, ASecondAudioAndASecondAdMobRemoveThemselves) {
    Open(Const::SCENE_WELCOME);
    // The instances are noted before the duplicates are made. A duplicate must go at once, because
    // one that lived to its first frame would request a second banner.
    Audio* audio = Audio::Instance();
    AdMob* ads = AdMob::Instance();
    GameObject* secondAudio = SharedObjects::AudioObject();
    GameObject* secondAds = SharedObjects::AdMobObject();
    EXPECT_TRUE(secondAudio->IsDestroyed());
    EXPECT_TRUE(secondAds->IsDestroyed());
    Frames(2);
    EXPECT_EQ(Audio::Instance(), audio);
    EXPECT_EQ(AdMob::Instance(), ads);
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::BannerCreate), 1) << "the duplicate never reached its first frame";
}

TEST_F(WelcomeTest, InterstitialsAreLoggedAndRequestedAgainWhenClosed) {
    Open(Const::SCENE_WELCOME);
    AdMob* ads = AdMob::Instance();
    ASSERT_NE(ads, nullptr);

    // Nothing has been loaded yet, so this must log and show nothing.
    ads->ShowInterstitial();
    EXPECT_TRUE(log.Contains("Interstitial is not ready yet."));
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::InterstitialShow), 0);

    // Calls the handler directly with no ad shown: closing is what triggers a request, and the
    // counts of 1 prove none was made earlier.
    ads->HandleInterstitialClosed(nullptr, AdEventArgs{});
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::InterstitialCreate), 1);
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::InterstitialLoad), 1);
    EXPECT_EQ(backend.Ads().Calls().back().adUnitId, SharedObjects::kInterstitialAdUnit);

    ASSERT_TRUE(backend.Ads().FireLoaded());
    EXPECT_TRUE(log.Contains("HandleInterstitialLoaded event received."));
    ads->ShowInterstitial();
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::InterstitialShow), 1);

    // Closing the shown ad replaces it while its own event is being raised.
    ASSERT_TRUE(backend.Ads().FireClosed());
    EXPECT_TRUE(log.Contains("HandleInterstitialClosed event received"));
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::InterstitialCreate), 2);
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::InterstitialLoad), 2);
    // AdMob must hold the replacement, not the ad just closed; a later show would otherwise go to
    // the old one.
    EXPECT_EQ(backend.Ads().LatestInterstitial(), ads->Interstitial());

    // A failed load is only logged, so the create count stays at 2 until something else asks for
    // an ad.
    ASSERT_TRUE(backend.Ads().FireFailedToLoad("No fill"));
    EXPECT_TRUE(log.Contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    ASSERT_TRUE(backend.Ads().FireLeavingApplication());
    EXPECT_TRUE(log.Contains("HandleInterstitialLeftApplication event received"));
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::InterstitialCreate), 2) << "a failure is not retried";

    ads->RemoveAdMob();
    EXPECT_EQ(backend.Ads().Count(AdsCallKind::BannerDestroy), 1);
}

}  // namespace
