#pragma once
// The quality setting at work: at Medium and Low every particle system keeps a share of its
// particles (its most and its rate) and every trail a share of its points (laid further apart).
// High leaves every effect exactly as tuned, and nothing is touched until the player lowers it.
// Effects that come later (a level's pools) are found when the number of objects changes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/FeelTuning.h"

namespace rb {

class ParticleSystem;
class TrailRenderer;

class QualityScaler final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // The share of particles and trail points `quality` keeps.
    float ShareOf(GraphicsQuality quality) const;
    GraphicsQuality applied() const { return _applied; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct ParticleEntry {
        Ref<ParticleSystem> system;
        int maxParticles;
        float rate;
    };
    struct TrailEntry {
        Ref<TrailRenderer> trail;
        int maxPoints;
        float minVertexDistance;
    };

    void OnSettings(const FeelSettingsValues& values, FeelSetting changed);
    void Scan();
    void ApplyTo(ParticleEntry& entry, float share);
    void ApplyTo(TrailEntry& entry, float share);
    void ApplyAll();

    std::shared_ptr<FeelTuning> _tuning;
    GraphicsQuality _applied = GraphicsQuality::High;
    bool _touched = false;  // some effect differs from its tuning
    size_t _seenObjects = 0;
    std::vector<ParticleEntry> _particles;
    std::vector<TrailEntry> _trails;
    std::vector<const void*> _known;
    std::vector<ParticleSystem*> _foundParticles;
    std::vector<TrailRenderer*> _foundTrails;
};

}  // namespace rb
