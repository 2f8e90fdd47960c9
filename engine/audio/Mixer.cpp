/*
 * Adds the active voices into one buffer per bus, sums the buses, and limits the result to a
 * stereo stream. Play fills a slot and hands back a handle with the slot's generation, which the
 * later calls on that voice must match. Changes of level, pan or pause only set a new target
 * through Retarget; MixVoice then moves the gains there frame by frame. A voice that has been
 * heard is marked as stopping and fades, while an unheard one is released at once.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rb {

namespace {

constexpr std::array kBuses{
    EnumEntry{static_cast<int64_t>(AudioBus::Effects), "Effects"},
    EnumEntry{static_cast<int64_t>(AudioBus::Music), "Music"},
};

// The lower limit keeps the step through a clip above zero; MixVoice divides by that step.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;
constexpr float kLimiterAttackSeconds = 0.0005f;
constexpr float kLimiterReleaseSeconds = 0.12f;

// Clamping alone would let a NaN through, so a value that is not finite becomes silence.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 4.0f) : 0.0f; }

// Above the threshold the level bends smoothly towards full scale and never reaches it.
float SoftClip(float x) {
    constexpr float t = Mixer::kLimiterThreshold;
    const float a = std::fabs(x);
    if (a <= t) return x;
    // The slope is 1 at the threshold, so the curve joins without a corner. With t at 0.85, an
    // input of 1.0 gives 0.85 + 0.15 * tanh(1), about 0.964.
    const float bent = t + (1.0f - t) * std::tanh((a - t) / (1.0f - t));
    return std::copysign(std::min(bent, 0.99999f), x);
}

void Measure(AudioMeter& meter, const float* samples, int frames) {
    float peak = meter.peak;
    double sum = 0.0;
    for (int i = 0; i < frames * 2; ++i) {
        const float s = samples[i];
        peak = std::max(peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    meter.peak = peak;
    meter.sumSquares += sum;
    meter.frames += frames;
}

}  // namespace

std::span<const EnumEntry> EnumEntriesOf(AudioBus) { return kBuses; }

float AudioMeter::Rms() const {
    // Each frame adds two squares to the sum, one per channel, hence the factor of 2.
    return frames > 0 ? static_cast<float>(std::sqrt(sumSquares / (2.0 * static_cast<double>(frames)))) : 0.0f;
}

Mixer::Mixer(int outputRate) : _outputRate(outputRate) { SetOutputRate(outputRate); }

void Mixer::SetOutputRate(int rate) {
    _outputRate = std::max(rate, 8000);
    _rateRatio = static_cast<double>(AudioClip::kSampleRate) / static_cast<double>(_outputRate);
    // The share of the old envelope kept each frame. At 48000 Hz the attack time is 24 frames, so
    // exp(-1/24) keeps about 0.959; the much longer release keeps about 0.9998.
    _attack = std::exp(-1.0f / (kLimiterAttackSeconds * static_cast<float>(_outputRate)));
    _release = std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(_outputRate)));
}

Mixer::Voice* Mixer::Find(VoiceHandle handle) {
    if (!handle || handle.slot >= kSlots) return nullptr;
    Voice& v = _voices[handle.slot];
    // A slot is reused, so its number alone is not enough: the generation tells the voice the
    // handle was made for from a later one in the same slot.
    return v.active() && v.generation == handle.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceHandle handle) const { return const_cast<Mixer*>(this)->Find(handle); }

int Mixer::ActiveVoices() const {
    int n = 0;
    for (const Voice& v : _voices) n += v.active() && !v.stopping ? 1 : 0;
    return n;
}

int Mixer::FreeSlot() {
    for (int i = 0; i < kSlots; ++i)
        if (!_voices[static_cast<size_t>(i)].active()) return i;
    // Every slot holds a sound: the oldest of those already fading goes now (it is nearly silent).
    Voice* oldest = nullptr;
    for (Voice& v : _voices)
        if (v.stopping && (!oldest || v.serial < oldest->serial)) oldest = &v;
    if (!oldest) return -1;
    Release(*oldest);
    return static_cast<int>(oldest - _voices.data());
}

// Clearing the clip frees the slot, and generation 0 matches no valid handle.
void Mixer::Release(Voice& voice) { voice = Voice{}; }

// Sets where the gains should go and how fast, starting from the current gains, so a change in the
// middle of a glide does not jump.
void Mixer::Retarget(Voice& v, int rampFrames) {
    float gain = v.volume * _busVolume[static_cast<size_t>(v.bus)] * _masterVolume;
    if (v.stopping || (_paused && v.pausable)) gain = 0.0f;
    // Equal power: a sound moving across keeps its loudness.
    const float angle = (v.pan + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    // Pan 0 gives an angle of a quarter pi and about 0.707 on both sides; pan -1 gives angle 0,
    // which is all left. The squares of the two add up to the gain squared.
    v.targetLeft = gain * std::cos(angle);
    v.targetRight = gain * std::sin(angle);
    if (v.targetLeft == v.left && v.targetRight == v.right) {
        v.rampLeft = 0;
        return;
    }
    v.rampLeft = std::max(rampFrames, 1);
    v.stepLeft = (v.targetLeft - v.left) / static_cast<float>(v.rampLeft);
    v.stepRight = (v.targetRight - v.right) / static_cast<float>(v.rampLeft);
}

VoiceHandle Mixer::Play(const AudioClip& clip, const PlayParams& params) {
    if (clip.frames() == 0) return {};
    // The lowest priority goes first, and the oldest among equals. For a new sound of priority 5
    // and voices of priority 3 (serial 10), 3 (serial 7) and 8, serial 7 is taken. Voices already
    // stopping are passed over, as they do not count towards the limit.
    if (ActiveVoices() >= kVoiceLimit) {
        Voice* victim = nullptr;
        for (Voice& v : _voices) {
            if (!v.active() || v.stopping || v.priority > params.priority) continue;
            if (!victim || v.priority < victim->priority || (v.priority == victim->priority && v.serial < victim->serial))
                victim = &v;
        }
        if (!victim) {
            ++_dropped;
            return {};
        }
        ++_stolen;
        // A fading victim keeps its slot, so the new sound needs another one; this is why there
        // are more slots than voices allowed to sound.
        if (victim->sounded) {
            victim->stopping = true;
            Retarget(*victim, kRampFrames);
        } else {
            Release(*victim);  // never heard: it can go without a fade
        }
    }
    // At most 31 voices are not stopping here, so if all 48 slots are taken at least 17 are fading
    // and one of them can be reused.
    const int slot = FreeSlot();
    if (slot < 0) {
        ++_dropped;
        return {};
    }
    Voice& v = _voices[static_cast<size_t>(slot)];
    v = Voice{};
    v.clip = &clip;
    v.pitch = std::isfinite(params.pitch) ? std::clamp(params.pitch, kMinPitch, kMaxPitch) : 1.0f;
    v.volume = ClampVolume(params.volume);
    v.pan = std::isfinite(params.pan) ? std::clamp(params.pan, -1.0f, 1.0f) : 0.0f;
    v.bus = params.bus;
    v.priority = params.priority;
    v.pausable = params.pausable;
    v.serial = ++_serial;
    // Skips 0 when the counter wraps, because a handle with generation 0 counts as empty.
    if (++_generation == 0) ++_generation;
    v.generation = _generation;
    // The fresh voice has gains of zero, so this glide is its fade-in.
    Retarget(v, kStartRampFrames);
    ++_played;
    return {static_cast<uint16_t>(slot), v.generation};
}

void Mixer::Stop(VoiceHandle handle) {
    Voice* v = Find(handle);
    // A second stop is ignored; retargeting again would start the fade's frame count over.
    if (!v || v->stopping) return;
    if (!v->sounded) {
        Release(*v);
        return;
    }
    v->stopping = true;
    Retarget(*v, kRampFrames);
}

void Mixer::StopAll() {
    for (Voice& v : _voices) {
        if (!v.active() || v.stopping) continue;
        if (!v.sounded) {
            Release(v);
            continue;
        }
        v.stopping = true;
        Retarget(v, kRampFrames);
    }
}

bool Mixer::IsPlaying(VoiceHandle handle) const {
    const Voice* v = Find(handle);
    return v && !v->stopping;
}

const AudioClip* Mixer::ClipOf(VoiceHandle handle) const {
    const Voice* v = Find(handle);
    return v ? v->clip : nullptr;
}

void Mixer::SetVolume(VoiceHandle handle, float volume) {
    Voice* v = Find(handle);
    if (!v || v->stopping) return;
    v->volume = ClampVolume(volume);
    Retarget(*v, kRampFrames);
}

void Mixer::SetPan(VoiceHandle handle, float pan) {
    Voice* v = Find(handle);
    if (!v || v->stopping) return;
    v->pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    Retarget(*v, kRampFrames);
}

void Mixer::SetPitch(VoiceHandle handle, float pitch) {
    // Pitch has no glide: the playing position stays and only the step from there changes at the
    // next mix.
    if (Voice* v = Find(handle)) v->pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

void Mixer::SetBusVolume(AudioBus bus, float volume) {
    _busVolume[static_cast<size_t>(bus)] = Clamp01(volume);
    for (Voice& v : _voices)
        if (v.active() && v.bus == bus) Retarget(v, kRampFrames);
}

void Mixer::SetMasterVolume(float volume) {
    _masterVolume = Clamp01(volume);
    for (Voice& v : _voices)
        if (v.active()) Retarget(v, kRampFrames);
}

void Mixer::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    for (Voice& v : _voices)
        if (v.active() && v.pausable) Retarget(v, kRampFrames);
}

void Mixer::ResetMeters() {
    _busMeters = {};
    _masterMeter = {};
}

void Mixer::Mix(float* out, int frames) {
    while (frames > 0) {
        // The bus buffers hold 1024 frames, so a request for 2500 is mixed as 1024, 1024 and 452.
        const int block = std::min(frames, kMaxBlockFrames);
        MixBlock(out, block);
        out += block * 2;
        frames -= block;
    }
}

void Mixer::MixBlock(float* out, int frames) {
    for (auto& bus : _busBuffers) std::fill_n(bus.data(), frames * 2, 0.0f);
    for (Voice& v : _voices)
        if (v.active()) MixVoice(v, _busBuffers[static_cast<size_t>(v.bus)].data(), frames);

    std::fill_n(out, frames * 2, 0.0f);
    for (size_t b = 0; b < kAudioBusCount; ++b) {
        const float* bus = _busBuffers[b].data();
        // Bus levels are taken before the limiter, and the master level after it. Bus and master
        // volume are already in them, since both are part of each voice's gain.
        Measure(_busMeters[b], bus, frames);
        for (int i = 0; i < frames * 2; ++i) out[i] += bus[i];
    }
    Limit(out, frames);
    Measure(_masterMeter, out, frames);
    _mixedFrames += static_cast<uint64_t>(frames);
}

namespace {

// Frames mixed without a care for the clip's end: every one has its next sample inside the clip.
template <bool Gliding>
void MixRun(const float* __restrict samples, double& position, double step, float* __restrict bus, int frames,
            float& leftGain, float& rightGain, float stepLeft, float stepRight) {
    // Locals the compiler can keep in registers: the bus cannot alias them.
    double at = position;
    float left = leftGain, right = rightGain;
    for (int i = 0; i < frames; ++i) {
        // The whole part picks the sample and the rest blends towards the next: position 10.25
        // gives three quarters of sample 10 and one quarter of sample 11.
        const int index = static_cast<int>(at);
        const float frac = static_cast<float>(at - index);
        const float a = samples[index];
        const float x = a + (samples[index + 1] - a) * frac;
        bus[2 * i] += x * left;
        bus[2 * i + 1] += x * right;
        if constexpr (Gliding) {
            left += stepLeft;
            right += stepRight;
        }
        at += step;
    }
    position = at;
    leftGain = left;
    rightGain = right;
}

}  // namespace

// Adds one voice to its bus, in runs that need no end check and single frames near the clip's end.
// It works on copies of the voice's state and writes them back only if the voice lives on.
void Mixer::MixVoice(Voice& v, float* bus, int frames) {
    const bool holding = _paused && v.pausable;
    // Silent and paused: the sound keeps its place until the game resumes.
    if (holding && v.rampLeft == 0 && v.left == 0.0f && v.right == 0.0f) return;

    const float* samples = v.clip->samples().data();
    const int count = v.clip->frames();
    const bool loop = v.clip->loop();
    const double step = static_cast<double>(v.pitch) * _rateRatio;
    double position = v.position;
    float left = v.left, right = v.right;
    int ramp = v.rampLeft;
    bool finished = false;

    for (int i = 0; i < frames && !finished;) {
        // The bulk runs in one go up to the glide's end or the clip's last sample.
        const double room = (static_cast<double>(count - 1) - position) / step;
        // With 100 samples, position 95 and step 1, room is 4: frames 95 to 98 each have a next
        // sample, and 99 is left to the single-frame path. The limit is applied before the cast,
        // so a long clip cannot overflow the int.
        int run = room >= 1.0 ? static_cast<int>(std::min(room, static_cast<double>(frames - i))) : 0;
        if (ramp > 0) run = std::min(run, ramp);
        if (run > 0) {
            if (ramp > 0) MixRun<true>(samples, position, step, bus + 2 * i, run, left, right, v.stepLeft, v.stepRight);
            else MixRun<false>(samples, position, step, bus + 2 * i, run, left, right, 0.0f, 0.0f);
        } else {
            // One frame at the clip's end: its next sample is the loop's start, or silence.
            run = 1;
            const int index = static_cast<int>(position);
            const float frac = static_cast<float>(position - index);
            const float a = samples[index];
            const float b = index + 1 < count ? samples[index + 1] : (loop ? samples[0] : 0.0f);
            const float x = a + (b - a) * frac;
            bus[2 * i] += x * left;
            bus[2 * i + 1] += x * right;
            if (ramp > 0) {
                left += v.stepLeft;
                right += v.stepRight;
            }
            position += step;
            if (position >= count) {
                // Keeps the overshoot so that the loop stays in time: with 100 samples, 101.5
                // becomes 1.5. The remainder also covers a step longer than the clip.
                if (loop) position = std::fmod(position, static_cast<double>(count));
                else finished = true;
            }
        }
        i += run;
        if (ramp > 0 && (ramp -= run) == 0) {
            // Adding steps leaves small rounding errors; setting the exact targets lets the tests
            // for zero, here and at the top, succeed.
            left = v.targetLeft;
            right = v.targetRight;
            if (left == 0.0f && right == 0.0f) {
                if (v.stopping) finished = true;
                else if (holding) break;  // silent now: it waits here for the resume
            }
        }
    }
    if (finished) {
        Release(v);
        return;
    }
    v.position = position;
    v.left = left;
    v.right = right;
    v.rampLeft = ramp;
    v.sounded = true;
}

void Mixer::Limit(float* out, int frames) {
    float env = _envelope;
    for (int i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        // Both channels share one envelope and one gain, so limiting does not shift the stereo
        // image.
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float coef = peak > env ? _attack : _release;
        env = peak + coef * (env - peak);
        // An envelope of 1.7 gives a gain of 0.5. The envelope lags behind a sudden peak, and
        // SoftClip bends what still rises above the threshold.
        const float gain = env > kLimiterThreshold ? kLimiterThreshold / env : 1.0f;
        l = SoftClip(l * gain);
        r = SoftClip(r * gain);
    }
    // A NaN kept here would carry into the envelope of every later frame.
    _envelope = std::isfinite(env) ? env : 0.0f;
}

}  // namespace rb
