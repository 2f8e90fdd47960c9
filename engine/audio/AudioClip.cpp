/*
 * Holds a clip's samples and measures their loudness by scanning them afresh on each call.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <limits>

namespace rb {

AudioClip::AudioClip(std::string name, std::vector<float> samples, bool loop)
    : _name(std::move(name)), _samples(std::move(samples)), _loop(loop) {}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : _samples) {
        // std::max would drop a NaN, since comparing with one is false, so a bad sample has to end
        // the scan here.
        if (!std::isfinite(s)) return std::numeric_limits<float>::quiet_NaN();
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

float AudioClip::Rms() const {
    if (_samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : _samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(_samples.size())));
}

}  // namespace rb
