#pragma once
// The hit marker: flashes and shakes when one of the player's bullets damages something, white
// for a plain hit and in the kill colour when the hit left the target without hit points, then
// clears shortly after the last hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/TweenSequence.h"
#include "game/combat/BulletHitEventArgs.h"

namespace rb {

class Image;

class DamageCross final : public Component {
public:
    static constexpr float kShakeSeconds = 0.07f;
    static constexpr float kShakeStrength = 0.5f;
    static constexpr int kShakeVibrato = 1;
    static constexpr float kShakeRandomness = 1.0f;
    static constexpr float kSettleAt = 0.15f;
    static constexpr float kSettleSeconds = 0.05f;

    void Fields(FieldVisitor& v) override;

    // Flashes the marker for one damaging hit; only the target's hit points after it are read.
    void SetFillAmount(BulletHitEventArgs bulletHitEventArgs);
    // Clears the marker `_fadeTimer` seconds from now, unless a hit comes first.
    void Hide();

    bool isClearPending() const { return static_cast<bool>(_waitSequenceEndRoutine); }
    Color petalColor() const { return _petalColor; }

private:
    Sequence WaitSequenceEnd();
    void SetColor(const Color& color);

    std::vector<Ref<Image>> _images;
    Color _headShotColor = Color::Red();
    float _fadeTimer = 0.45f;
    TweenSequence _fadeSequence;
    SequenceHandle _waitSequenceEndRoutine;
    Color _petalColor = Color::White();
    Color _transparentColor = Color::Clear();
};

}  // namespace rb
