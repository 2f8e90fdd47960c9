#pragma once
// The game's sounds: it renders every cue's sound when it wakes (so nothing is synthesised during
// play), plays a cue flat or at a point of the world with its tuned loudness, pitch and variation,
// keeps each cue to its own number of voices and rate, starts the music, and follows the volume
// settings at once. One per game, reached through Current().
#include <array>
#include <memory>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/feel/FeelCue.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/SoundCues.h"

namespace rb {

class AudioClip;

class SoundBoard final : public Component {
public:
    static constexpr size_t kCueCount = static_cast<size_t>(FeelCue::Count);
    static constexpr size_t kMaxCueVoices = 16;

    // The scene's board while it is on; null otherwise (every feel sound is then silent).
    static SoundBoard* Current();

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // Flat: the player's own gun, the interface, stingers. An empty handle when the cue has no
    // sound, came too soon after the last one, or found no voice.
    VoiceHandle Play(FeelCue cue);
    // Heard from `position` when the cue sits in the world (else flat, as Play).
    VoiceHandle PlayAt(FeelCue cue, const Vector3& position);

    const SoundCue* Cue(FeelCue cue) const;
    std::shared_ptr<const AudioClip> ClipOf(FeelCue cue) const;
    VoiceHandle music() const { return _music; }

    // The loudness a volume setting gives: the square of the slider, closer to how loud it sounds.
    static float VolumeGain(float setting) { return setting * setting; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    VoiceHandle Begin(FeelCue cue, const Vector3* position);
    void ApplySettings(const FeelSettingsValues& values, FeelSetting changed);
    void ApplyVolumes(const FeelSettingsValues& values);
    float Variation();  // -1 .. 1, from the board's own generator (the game's is left alone)

    std::shared_ptr<SoundCues> _cues;
    bool _playMusic = true;

    std::array<int, kCueCount> _index{};
    std::array<std::shared_ptr<const AudioClip>, kCueCount> _clips{};
    std::array<double, kCueCount> _lastStart{};
    struct Recent {
        std::array<VoiceHandle, kMaxCueVoices> voices{};
        size_t next = 0;
    };
    std::array<Recent, kCueCount> _recent{};
    VoiceHandle _music;
    uint32_t _random = 0x2545F491u;
};

}  // namespace rb
