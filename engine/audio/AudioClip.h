#pragma once
// A sound ready to play: mono samples at the mixer's rate, made once (by the synthesiser at
// start-up) and never changed, so the mixer may read it from the audio thread without a lock.
#include <span>
#include <string>
#include <vector>

namespace rb {

class AudioClip {
public:
    // Every clip is made at this rate; a device running at another rate resamples while mixing.
    static constexpr int kSampleRate = 48000;

    AudioClip(std::string name, std::vector<float> samples, bool loop);

    const std::string& name() const { return _name; }
    std::span<const float> samples() const { return _samples; }
    int frames() const { return static_cast<int>(_samples.size()); }
    float seconds() const { return static_cast<float>(_samples.size()) / static_cast<float>(kSampleRate); }
    // A loop plays on from its start when it reaches its end, until stopped.
    bool loop() const { return _loop; }

    // The largest magnitude of any sample; NaN when a sample is not finite.
    float Peak() const;
    // Root mean square over the whole clip.
    float Rms() const;

private:
    std::string _name;
    std::vector<float> _samples;
    bool _loop;
};

}  // namespace rb
