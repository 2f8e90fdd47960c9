#pragma once
// A particle effect (smoke, sparks, muzzle flashes, explosions): emits particles at a rate and in
// bursts during its duration (again and again when looping) from a cone or a sphere, each with a
// start lifetime, speed, size and colour (random between two values where a pair is given), tinted
// over its life, pulled by gravity, drawn as camera-facing soft discs. Particles live in a fixed
// pool sized by _maxParticles; nothing is allocated while it plays. See Effect for play/stop.
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/Effect.h"

namespace rb {

enum class EmitterShape { Cone, Sphere };
std::span<const EnumEntry> EnumEntriesOf(EmitterShape);

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    void Fields(FieldVisitor& v) {
        v("_time", time, Min{0.0f});
        v("_count", count, Range{0, 100000});
        v("_cycles", cycles, Range{1, 100000});
        v("_interval", interval, Min{0.0001f});
    }
};

// A colour at a point of a particle's life (0 = birth, 1 = death); keys in ascending time.
struct ColorKey {
    float time = 0.0f;
    Color color = Color::White();
    void Fields(FieldVisitor& v) {
        v("_time", time, Range{0.0f, 1.0f});
        v("_color", color);
    }
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;  // in the simulation space, per second
    float age;
    float lifetime;
    float size;
    Color color;
};

class ParticleSystem final : public Effect {
public:
    ParticleSystem();

    void Fields(FieldVisitor& v) override;

    bool isPlaying() const override { return _playing && (_emitting || _count > 0); }
    bool isEmitting() const override { return _playing && _emitting; }
    float duration() const override { return _duration; }
    int particleCount() const { return _count; }
    std::span<const Particle> particles() const { return {_particles.data(), static_cast<size_t>(_count)}; }
    // Seconds into the current cycle.
    float time() const { return _cycleTime; }

    // Emits `count` particles now (whether playing or not), as a burst would.
    void Emit(int count);
    // Advances the effect as a frame of `seconds` would (LateUpdate calls it with the frame's time).
    void Simulate(float seconds);

    // Setters for code-built effects; content sets the fields directly.
    void SetDuration(float seconds) { _duration = seconds; }
    void SetLooping(bool looping) { _looping = looping; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    void SetRateOverTime(float perSecond) { _rateOverTime = perSecond; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    void SetStartLifetime(float lo, float hi) { _startLifetime = {lo, hi}; }
    void SetStartSpeed(float lo, float hi) { _startSpeed = {lo, hi}; }
    void SetStartSize(float lo, float hi) { _startSize = {lo, hi}; }
    void SetStartColor(const Color& c) { _startColor = c; }
    void SetColorOverLifetime(std::vector<ColorKey> keys) { _colorOverLifetime = std::move(keys); }
    void SetSizeOverLifetime(float start, float end) { _sizeOverLifetime = {start, end}; }
    void SetGravityModifier(float g) { _gravityModifier = g; }
    void SetShape(EmitterShape shape, float angle, float radius) {
        _shape = shape;
        _angle = angle;
        _radius = radius;
    }
    void SetMaxParticles(int max);

    // Colour and size of a particle now (start values times the over-lifetime curves).
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    static constexpr float kGravity = 9.81f;
    static constexpr float kMinimumDuration = 0.01f;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void PlaySelf() override;
    void StopSelf(StopBehavior behavior) override;
    void ClearSelf() override;
    void Rebase(const Matrix4& oldToNew) override;

    void EnsurePool();
    void EmitOverSpan(float from, float to, float seconds, bool lastSpan);
    void EmitOne(const Matrix4& emitterToSim);
    float RandomBetween(const Vector2& range);

    // Main
    float _duration = 5.0f;
    bool _looping = true;
    bool _playOnAwake = true;
    int _maxParticles = 1000;
    Vector2 _startLifetime{5.0f, 5.0f};
    Vector2 _startSpeed{5.0f, 5.0f};
    Vector2 _startSize{1.0f, 1.0f};
    Color _startColor = Color::White();
    float _gravityModifier = 0.0f;
    // Emission
    float _rateOverTime = 10.0f;
    std::vector<ParticleBurst> _bursts;
    // Shape: a cone opening along +Z (_angle degrees from the axis, from a disc of _radius), or a
    // sphere of _radius emitting outwards.
    EmitterShape _shape = EmitterShape::Cone;
    float _angle = 25.0f;
    float _radius = 1.0f;
    // Over lifetime
    std::vector<ColorKey> _colorOverLifetime;
    Vector2 _sizeOverLifetime{1.0f, 1.0f};
    int _seed = 0;  // 0: a different sequence per effect

    // State
    std::vector<Particle> _particles;  // pool; the first _count are alive
    int _count = 0;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    double _rateCarry = 0.0;
    int64_t _rateEmitted = 0;  // by the rate, since the effect started
    uint64_t _random = 0;
};

}  // namespace rb
