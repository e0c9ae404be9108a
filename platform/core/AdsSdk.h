#pragma once

#include <functional>
#include <string>
#include <vector>

// The interface of the mobile advertising SDK. The game creates banners and
// interstitials; each forwards its calls to the installed AdsSdk backend (headless:
// AdsRecorder), which later raises the interstitial's events. With no backend the
// calls do nothing.

// Sizes in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;

    static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class AdRequest {
public:
    class Builder {
    public:
        Builder& AddKeyword(const std::string& keyword);
        Builder& AddTestDevice(const std::string& device);
        AdRequest Build() const;

    private:
        std::vector<std::string> keywords;
        std::vector<std::string> testDevices;
    };

    const std::vector<std::string>& Keywords() const { return keywords; }
    const std::vector<std::string>& TestDevices() const { return testDevices; }
    bool Empty() const { return keywords.empty() && testDevices.empty(); }

private:
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
    std::string message;
};

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Destroy();

    const std::string& AdUnitId() const { return adUnitId; }
    AdSize Size() const { return size; }
    AdPosition Position() const { return position; }
    bool Destroyed() const { return destroyed; }

private:
    std::string adUnitId;
    AdSize size;
    AdPosition position;
    bool destroyed = false;
};

class InterstitialAd {
public:
    using Handler = std::function<void(InterstitialAd* sender, const AdEventArgs& args)>;
    using FailedHandler = std::function<void(InterstitialAd* sender, const AdFailedToLoadEventArgs& args)>;

    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // The events; subscribe by appending.
    std::vector<Handler> OnAdLoaded;
    std::vector<FailedHandler> OnAdFailedToLoad;
    std::vector<Handler> OnAdOpening;
    std::vector<Handler> OnAdClosed;
    std::vector<Handler> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded; }
    void Show();
    void Destroy();

    const std::string& AdUnitId() const { return adUnitId; }

    // Raised by the backend. A shown ad is used up: IsLoaded turns false when it opens.
    void RaiseLoaded();
    void RaiseFailedToLoad(const std::string& message);
    void RaiseOpening();
    void RaiseClosed();
    void RaiseLeavingApplication();

private:
    std::string adUnitId;
    bool loaded = false;
};

// What the SDK does with the calls; a backend implements it.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void BannerCreated(BannerView& banner) = 0;
    virtual void BannerLoad(BannerView& banner, const AdRequest& request) = 0;
    virtual void BannerDestroyed(BannerView& banner) = 0;
    virtual void InterstitialCreated(InterstitialAd& ad) = 0;
    virtual void InterstitialLoad(InterstitialAd& ad, const AdRequest& request) = 0;
    virtual void InterstitialShow(InterstitialAd& ad) = 0;
    // The ad object is going away; the backend must forget it.
    virtual void InterstitialReleased(InterstitialAd& ad) = 0;
    virtual void BannerReleased(BannerView& banner) = 0;

    static AdsSdk* Current();
    // Returns the previous backend.
    static AdsSdk* SetCurrent(AdsSdk* sdk);
};
