#pragma once
// One pair of first-person arms holding one weapon: lowered and raised on a weapon switch, shaken
// gently while idle, and animated for shots and reloads. Its BulletData's Type names the weapon.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/BulletType.h"

namespace rb {

class Animator;
class BulletData;
class BulletPool;
class Weapon;

class PlayerHands : public Component {
public:
    // How far the arms sink below their rest pose when lowered.
    static constexpr float kLowerDepth = 0.35f;
    // The idle sway: one slow swing, looped back and forth.
    static constexpr float kIdleShakeSeconds = 2.3f;
    // A fast reload plays its animation this much quicker; the clip's end sets 1 again.
    static constexpr float kFastReloadSpeed = 1.45f;
    static constexpr std::string_view kRechargeClip = "Recharge";
    static constexpr std::string_view kClipEndMethod = "AnimationCompleteHandler";

    // Animation states of the arms' controller.
    static const int ToWin;
    static const int Recharge;
    static const int Shooting;
    static const int Idle;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // The level's weapon state: full clip, reserve for one level; the arms' rest pose.
    void Init(BulletPool& bulletPool);

    // Lowers the arms over `timer` seconds of game time, then puts them away (deactivated).
    Sequence Hide(float timer);
    // Brings the arms out (activated) and raises them over `timer` seconds of game time.
    // Both run in the caller's sequence: put-away arms cannot host one of their own.
    Sequence Show(float timer);

    void PlayIdleShake();
    // Back to the rest pose at once.
    void StopIdleShake();
    virtual void PlayReload();
    void PlayShoot();
    void StopReload();
    void PlayWin() {}
    // The end of the "Recharge" clip: whatever sped the reload up is over.
    void AnimationCompleteHandler(std::string_view animName);

    BulletType HandsWeaponType() const;
    const std::shared_ptr<rb::BulletData>& BulletData() const { return _bulletData; }
    rb::Weapon& Weapon() const { return *_weapon; }
    // False once the weapon is gone (a level being torn down).
    bool HasWeapon() const { return static_cast<bool>(_weapon); }

    Animator* animator() const { return _animator.Get(); }
    Vector3 originalHandsPosition() const { return _originalHandsPosition; }
    bool IsShaking() const { return _shakeHandsTween.IsActive(); }

protected:
    void Awake() override;

private:
    Sequence Move(float timer, bool lower);
    void CrossFade(int state, float normalizedDuration);

    float _shakeStrength = 0.0f;
    std::shared_ptr<rb::BulletData> _bulletData;
    Ref<rb::Weapon> _weapon;
    Ref<Animator> _animator;
    Tween _shakeHandsTween;
    Vector3 _originalHandsPosition{0.0f};
};

}  // namespace rb
