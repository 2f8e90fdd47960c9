#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace rb {

namespace {
const ComponentRegistration<ParticleSystem> kRegistration{"ParticleSystem"};

constexpr std::array<EnumEntry, 2> kShapes{{
    {static_cast<int64_t>(EmitterShape::Cone), "Cone"},
    {static_cast<int64_t>(EmitterShape::Sphere), "Sphere"},
}};

// Effects get their own random sequence, so playing an effect never shifts the game's random draws.
std::atomic<uint64_t> gEffectSeeds{0x2545F4914F6CDD1Dull};

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

Color Gradient(std::span<const ColorKey> keys, float t) {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return math::Lerp(keys[i - 1].color, keys[i].color, span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f);
        }
    return keys.back().color;
}
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(EmitterShape) { return kShapes; }

ParticleSystem::ParticleSystem() { _random = SplitMix(gEffectSeeds.fetch_add(1)); }

void ParticleSystem::Fields(FieldVisitor& v) {
    v("_duration", _duration, Range{0.01f, 100000.0f});
    v("_looping", _looping);
    v("_playOnAwake", _playOnAwake);
    v("_maxParticles", _maxParticles, Range{0, 100000});
    v("_startLifetime", _startLifetime);
    v("_startSpeed", _startSpeed);
    v("_startSize", _startSize);
    v("_startColor", _startColor);
    v("_gravityModifier", _gravityModifier);
    v("_rateOverTime", _rateOverTime, Min{0.0f});
    v("_bursts", _bursts);
    v("_shape", _shape);
    v("_angle", _angle, Range{0.0f, 90.0f});
    v("_radius", _radius, Min{0.0f});
    v("_colorOverLifetime", _colorOverLifetime);
    v("_sizeOverLifetime", _sizeOverLifetime);
    v("_seed", _seed);
    EffectFields(v);
}

void ParticleSystem::Awake() {
    if (_seed != 0) _random = SplitMix(static_cast<uint64_t>(_seed));
    EnsurePool();
}

void ParticleSystem::EnsurePool() {
    if (_particles.size() != static_cast<size_t>(std::max(0, _maxParticles)))
        _particles.resize(static_cast<size_t>(std::max(0, _maxParticles)));
    _count = std::min(_count, static_cast<int>(_particles.size()));
}

void ParticleSystem::SetMaxParticles(int max) {
    _maxParticles = std::max(0, max);
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    scene().System<Renderer>().Add(*this);
    if (_playOnAwake) PlaySelf();
}

// A deactivated effect shows nothing when it comes back: pooled hit effects rely on that.
void ParticleSystem::OnDisable() {
    scene().System<Renderer>().Remove(*this);
    _count = 0;
    _playing = _emitting = false;
}

void ParticleSystem::LateUpdate() { Simulate(FrameDelta()); }

void ParticleSystem::PlaySelf() {
    EnsurePool();
    if (_playing && _emitting) return;
    _playing = _emitting = true;
    _cycleTime = 0.0f;
    _rateCarry = 0.0;
    _rateEmitted = 0;
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    _emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) _count = 0;
    if (_count == 0) _playing = false;
}

void ParticleSystem::ClearSelf() {
    _count = 0;
    if (!_emitting) _playing = false;
}

void ParticleSystem::Rebase(const Matrix4& oldToNew) {
    const glm::mat3 directions(oldToNew);
    for (int i = 0; i < _count; ++i) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.position = Vector3(oldToNew * Vector4(p.position, 1.0f));
        p.velocity = directions * p.velocity;
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    FollowCustomSpace();
    const Matrix4 simToWorld = SimulationToWorld();
    Vector3 gravity{0.0f, -kGravity * _gravityModifier, 0.0f};
    // A space squashed to nothing (an effect popping in from scale 0) has no inverse: gravity
    // then waits until it has a size again, rather than turning every particle into NaN.
    const glm::mat3 simBasis(simToWorld);
    if (_simulationSpace != SimulationSpace::World && gravity.y != 0.0f)
        gravity = std::abs(glm::determinant(simBasis)) > 1e-12f ? glm::inverse(simBasis) * gravity : Vector3(0.0f);

    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p = _particles[static_cast<size_t>(--_count)];
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }

    // Emission runs cycle by cycle, so a frame that crosses the end of a loop fires the bursts at
    // the start of the next one in the same frame.
    const float duration = std::max(_duration, kMinimumDuration);
    float remaining = seconds;
    while (_playing && _emitting && remaining > 0.0f) {
        const float left = std::max(0.0f, duration - _cycleTime);
        const float step = std::min(remaining, left);
        EmitOverSpan(_cycleTime, _cycleTime + step, step, !_looping && step >= left);
        _cycleTime += step;
        remaining -= step;
        if (step < left) break;
        if (_looping) {
            _cycleTime = 0.0f;
        } else {
            _cycleTime = duration;
            _emitting = false;
        }
    }
    if (_playing && !_emitting && _count == 0) _playing = false;
}

void ParticleSystem::EmitOverSpan(float from, float to, float seconds, bool lastSpan) {
    int n = 0;
    // The rate runs on the step itself, not on `to - from`, which loses bits as the cycle time grows.
    _rateCarry += static_cast<double>(_rateOverTime) * static_cast<double>(seconds);
    double whole = std::floor(_rateCarry + 1e-6);
    if (lastSpan) {
        // A one-shot effect ends on its full count: the frame steps add up to its duration only
        // within float rounding, which would otherwise leave the last particle unborn.
        const double total = std::floor(static_cast<double>(_rateOverTime) *
                                            static_cast<double>(std::max(_duration, kMinimumDuration)) +
                                        1e-6);
        whole = std::max(whole, total - static_cast<double>(_rateEmitted));
    }
    if (whole > 0.0) {
        n += static_cast<int>(whole);
        _rateEmitted += static_cast<int64_t>(whole);
        _rateCarry = std::max(0.0, _rateCarry - whole);
    }
    // Bursts fire at their times in [from, to); the first span of a cycle starts at 0 so a burst at
    // 0 fires on the first frame.
    for (const ParticleBurst& b : _bursts) {
        const float interval = std::max(b.interval, 1e-4f);
        const int first = std::max(0, static_cast<int>(std::ceil((from - b.time) / interval - 1e-4f)));
        const int last = std::min(b.cycles - 1, static_cast<int>(std::ceil((to - b.time) / interval - 1e-4f)) - 1);
        if (last >= first) n += b.count * (last - first + 1);
    }
    if (n > 0) Emit(n);
}

void ParticleSystem::Emit(int count) {
    EnsurePool();
    if (count <= 0) return;
    // In its own space the emitter is the origin; elsewhere its pose is carried into the space (a
    // space of no size places new particles at its origin rather than at NaN).
    Matrix4 emitterToSim(1.0f);
    if (_simulationSpace != SimulationSpace::Local) {
        const Matrix4 simToWorld = SimulationToWorld();
        if (std::abs(glm::determinant(simToWorld)) > 1e-12f)
            emitterToSim = glm::inverse(simToWorld) * transform().localToWorldMatrix();
    }
    for (int i = 0; i < count && _count < static_cast<int>(_particles.size()); ++i) EmitOne(emitterToSim);
}

float ParticleSystem::RandomBetween(const Vector2& range) {
    _random ^= _random << 13;
    _random ^= _random >> 7;
    _random ^= _random << 17;
    const float unit = static_cast<float>(_random >> 40) / static_cast<float>(1ull << 24);
    return range.x + (range.y - range.x) * unit;
}

void ParticleSystem::EmitOne(const Matrix4& emitterToSim) {
    Vector3 position{0.0f}, direction{0, 0, 1};
    if (_shape == EmitterShape::Cone) {
        const float theta = RandomBetween({0.0f, 2.0f * math::kPi});
        const float radial = std::sqrt(RandomBetween({0.0f, 1.0f}));
        const float tilt = _angle * math::kDeg2Rad * radial;
        position = Vector3(std::cos(theta), std::sin(theta), 0.0f) * (_radius * radial);
        direction = {std::cos(theta) * std::sin(tilt), std::sin(theta) * std::sin(tilt), std::cos(tilt)};
    } else {
        // Uniform in the ball: a direction from three normals' worth of uniform draws, rejected outside.
        Vector3 d;
        do {
            d = {RandomBetween({-1, 1}), RandomBetween({-1, 1}), RandomBetween({-1, 1})};
        } while (math::SqrMagnitude(d) > 1.0f || math::SqrMagnitude(d) < 1e-8f);
        position = d * _radius;
        direction = math::Normalized(d);
    }
    Particle& p = _particles[static_cast<size_t>(_count++)];
    p.position = Vector3(emitterToSim * Vector4(position, 1.0f));
    p.velocity = math::Normalized(glm::mat3(emitterToSim) * direction) * RandomBetween(_startSpeed);
    p.age = 0.0f;
    p.lifetime = std::max(1e-4f, RandomBetween(_startLifetime));
    p.size = RandomBetween(_startSize);
    p.color = _startColor;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return p.color * Gradient(_colorOverLifetime, p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return p.size * math::Lerp(_sizeOverLifetime.x, _sizeOverLifetime.y, p.age / p.lifetime);
}

}  // namespace rb
