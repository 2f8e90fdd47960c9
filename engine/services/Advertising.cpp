#include "engine/services/Advertising.h"

#include "engine/core/Log.h"

namespace rb {

namespace {
AdvertisingBackend* gInstalled = nullptr;
}  // namespace

AdvertisingBackend& Advertising::Current() {
    static DesktopAdvertising desktop;
    return gInstalled ? *gInstalled : desktop;
}

AdvertisingBackend* Advertising::Install(AdvertisingBackend* backend) {
    AdvertisingBackend* previous = gInstalled;
    gInstalled = backend;
    return previous;
}

void DesktopAdvertising::ShowInterstitial(std::string_view placement, InterstitialClosed onClosed) {
    Log().info("advertising: interstitial \"{}\" (no ads on desktop: closed at once)", placement);
    if (onClosed) onClosed();
}

void RecordingAdvertising::ShowInterstitial(std::string_view placement, InterstitialClosed onClosed) {
    shown.emplace_back(placement);
    if (holdOpen)
        _open.push_back(std::move(onClosed));
    else if (onClosed)
        onClosed();
}

int RecordingAdvertising::CloseAll() {
    // A close callback may show the next interstitial: that one stays open for a later CloseAll.
    std::vector<InterstitialClosed> closing;
    // Swapping also keeps the loop's vector from growing under it. With two open and one callback
    // showing another while holdOpen is set, this returns 2 and leaves one open.
    closing.swap(_open);
    for (InterstitialClosed& onClosed : closing)
        if (onClosed) onClosed();
    return static_cast<int>(closing.size());
}

void RecordingAdvertising::Clear() {
    shown.clear();
    _open.clear();
}

}  // namespace rb
