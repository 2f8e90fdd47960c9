/*
 * Scales particle systems and trails to the chosen graphics quality. Scan lists the scene's
 * effects and stores their tuned values; ApplyTo always computes from those stored values, so
 * moving between levels never compounds and High gives the tuning back. A settings change applies
 * to the whole list, and Update scans again when the scene's object count changes. At High with
 * nothing altered, no scanning takes place.
 */
#include "game/feel/QualityScaler.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace rb {

namespace {

const ComponentRegistration<QualityScaler> kRegistration{"QualityScaler"};

// Reads a tuned value through the effect's own field list, the way content set it.
template <class T>
class FieldFinder final : public FieldVisitor {
public:
    explicit FieldFinder(std::string_view name) : _name(name) {}
    void Visit(std::string_view name, void* field, const FieldType& type, const FieldOptions&) override {
        // Name and exact type must both match, since the cast is unchecked. A renamed or retyped
        // field is not found, and TunedValue then returns its fallback.
        if (name == _name && type.type == &typeid(T)) found = static_cast<T*>(field);
    }
    T* found = nullptr;

private:
    std::string_view _name;
};

template <class T, class Owner>
T TunedValue(Owner& owner, std::string_view name, T fallback) {
    FieldFinder<T> finder(name);
    owner.Fields(finder);
    return finder.found ? *finder.found : fallback;
}

}  // namespace

void QualityScaler::Fields(FieldVisitor& v) { v("_tuning", _tuning); }

float QualityScaler::ShareOf(GraphicsQuality quality) const {
    switch (quality) {
        // The literals stand in when no tuning asset is set.
        case GraphicsQuality::Low: return _tuning ? _tuning->LowEffectsShare : 0.3f;
        case GraphicsQuality::Medium: return _tuning ? _tuning->MediumEffectsShare : 0.6f;
        case GraphicsQuality::High: break;
    }
    return 1.0f;
}

void QualityScaler::OnEnable() {
    FeelSettings::OnChanged.Add(this, &QualityScaler::OnSettings);
    _applied = FeelSettings::Read().quality;
    // High needs no pass here, because effects start out as tuned.
    if (_applied != GraphicsQuality::High) ApplyAll();
}

void QualityScaler::OnDisable() { FeelSettings::OnChanged.Remove(this, &QualityScaler::OnSettings); }

void QualityScaler::OnSettings(const FeelSettingsValues& values, FeelSetting changed) {
    if (changed != FeelSetting::Quality || values.quality == _applied) return;
    _applied = values.quality;
    ApplyAll();
}

void QualityScaler::Update() {
    // Rescanning is limited to frames where the object count moved, as walking the whole scene
    // each frame would be costly.
    if (!_touched || scene().objectCount() == _seenObjects) return;
    const size_t before = _particles.size(), trailsBefore = _trails.size();
    Scan();
    const float share = ShareOf(_applied);
    for (size_t i = before; i < _particles.size(); ++i) ApplyTo(_particles[i], share);
    for (size_t i = trailsBefore; i < _trails.size(); ++i) ApplyTo(_trails[i], share);
}

void QualityScaler::ApplyAll() {
    Scan();
    const float share = ShareOf(_applied);
    for (ParticleEntry& e : _particles) ApplyTo(e, share);
    for (TrailEntry& e : _trails) ApplyTo(e, share);
    // Set after the pass: a return to High has just restored the tuned values at share 1, so
    // Update can stop looking.
    _touched = _applied != GraphicsQuality::High;
}

// Effects gone since the last look are forgotten first, so a new one at a reused address is new.
void QualityScaler::Scan() {
    std::erase_if(_particles, [](const ParticleEntry& e) { return !e.system; });
    std::erase_if(_trails, [](const TrailEntry& e) { return !e.trail; });
    // Sorted addresses of the effects already known; the lists keep their room between scans.
    _known.clear();
    for (const ParticleEntry& e : _particles) _known.push_back(e.system.Get());
    for (const TrailEntry& e : _trails) _known.push_back(e.trail.Get());
    // Particle systems and trails share one list of addresses, which must be sorted for the binary
    // search below.
    std::sort(_known.begin(), _known.end());
    const auto known = [this](const void* p) { return std::binary_search(_known.begin(), _known.end(), p); };

    _foundParticles.clear();
    _foundTrails.clear();
    scene().FindObjectsOfType(_foundParticles, true);
    scene().FindObjectsOfType(_foundTrails, true);
    // Tuned values are read only for effects not yet listed. Reading a known one again could take
    // its reduced value as the tuning: 1000 at share 0.3 gives 300, and a second round would give
    // 90.
    for (ParticleSystem* p : _foundParticles)
        if (!known(p))
            _particles.push_back({Ref<ParticleSystem>(p), TunedValue<int>(*p, "_maxParticles", 1000),
                                  TunedValue<float>(*p, "_rateOverTime", 10.0f)});
    for (TrailRenderer* t : _foundTrails)
        if (!known(t))
            _trails.push_back({Ref<TrailRenderer>(t), TunedValue<int>(*t, "_maxPoints", 256),
                               TunedValue<float>(*t, "_minVertexDistance", 0.1f)});
    _seenObjects = scene().objectCount();
}

void QualityScaler::ApplyTo(ParticleEntry& e, float share) {
    if (!e.system) return;
    // Keeps at least one particle: a maximum of 1 at share 0.3 rounds to 0 and is raised to 1.
    e.system->SetMaxParticles(std::max(1, static_cast<int>(std::lround(e.maxParticles * share))));
    e.system->SetRateOverTime(e.rate * share);
}

void QualityScaler::ApplyTo(TrailEntry& e, float share) {
    if (!e.trail) return;
    e.trail->SetMaxPoints(std::max(2, static_cast<int>(std::lround(e.maxPoints * share))));
    // Wider spacing offsets the fewer points, so the trail keeps about its length: 256 points 0.1
    // apart become 77 points 0.33 apart at share 0.3. The floor of 0.05 prevents a division by
    // zero and limits the spacing to 20 times the tuning.
    e.trail->SetMinVertexDistance(e.minVertexDistance / std::max(share, 0.05f));
}

}  // namespace rb
