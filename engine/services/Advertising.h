#pragma once
// Advertising: full-screen interstitials shown at a named placement ("Next Level", "Restart").
// The close callback always runs exactly once, whether an ad was shown, skipped or failed, so a
// caller can put "go on" there and never get stuck.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/ScopedInstall.h"

namespace rb {

using InterstitialClosed = std::function<void()>;

class AdvertisingBackend {
public:
    virtual ~AdvertisingBackend() = default;
    virtual void ShowInterstitial(std::string_view placement, InterstitialClosed onClosed) = 0;
};

class Advertising {
public:
    using Backend = AdvertisingBackend;
    using Scope = ScopedInstall<Advertising>;  // Advertising::Scope use(recording);

    // The installed backend, or DesktopAdvertising when none is.
    static AdvertisingBackend& Current();
    // Returns the backend installed before; nullptr goes back to DesktopAdvertising.
    static AdvertisingBackend* Install(AdvertisingBackend* backend);
    static void ShowInterstitial(std::string_view placement, InterstitialClosed onClosed = {}) {
        Current().ShowInterstitial(placement, std::move(onClosed));
    }
};

// The desktop build shows no ads: it logs the placement and closes at once (inside the call).
class DesktopAdvertising final : public AdvertisingBackend {
public:
    void ShowInterstitial(std::string_view placement, InterstitialClosed onClosed) override;
};

// Keeps every placement shown, in order. Closes at once like the desktop build, or, with
// holdOpen set, keeps the interstitials open until the test calls CloseAll.
class RecordingAdvertising final : public AdvertisingBackend {
public:
    void ShowInterstitial(std::string_view placement, InterstitialClosed onClosed) override;
    // Closes every open interstitial, oldest first. Returns how many closed.
    int CloseAll();
    size_t openCount() const { return _open.size(); }
    void Clear();

    std::vector<std::string> shown;
    bool holdOpen = false;

private:
    std::vector<InterstitialClosed> _open;
};

}  // namespace rb
