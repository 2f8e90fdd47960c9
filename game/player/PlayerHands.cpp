/*
 * Moves and animates one pair of arms and sets up the weapon they hold. Init must come before any
 * movement or shake, as it records the rest pose they all start from and return to. Hide and Show
 * are sequences that share Move, which changes the height a little each frame. The idle shake
 * writes the same local position, so Move stops it first. A fast reload raises the animator's
 * speed, and an event at the end of the clip sets it back.
 */
#include "game/player/PlayerHands.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/Weapon.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerHands> kRegistration{"PlayerHands"};
// Binds the method name to the handler; Awake puts the same name into the clip's event, so both
// use one constant.
const AnimationEventMethod<PlayerHands> kClipEnd{std::string(PlayerHands::kClipEndMethod),
                                                 &PlayerHands::AnimationCompleteHandler};

constexpr float kIdleFade = 0.25f;
constexpr float kShootFade = 0.25f;
constexpr float kReloadFade = 0.07f;
const Vector3 kDown{0.0f, -PlayerHands::kLowerDepth, 0.0f};

AnimationClip* FindClip(const Animator& animator, std::string_view name) {
    for (AnimationClip* clip : animator.clips())
        if (clip && clip->name() == name) return clip;
    return nullptr;
}
}  // namespace

const int PlayerHands::ToWin = Animator::StringToHash("ToWin");
const int PlayerHands::Recharge = Animator::StringToHash("Recharge");
const int PlayerHands::Shooting = Animator::StringToHash("Shooting");
const int PlayerHands::Idle = Animator::StringToHash("Idle");

void PlayerHands::Fields(FieldVisitor& v) {
    v("_shakeStrength", _shakeStrength, Min{0.0f});
    v("_bulletData", _bulletData, Required{});
    v("_weapon", _weapon, Required{});
}

// Every reload must end by setting the speed back; without the clip it would stay fast for good.
void PlayerHands::CheckContent(ContentCheck& check) const {
    const Animator* animator = GetComponent<Animator>();
    if (!animator) {
        check.Error("_animator", "the hands need an Animator on their own object");
        return;
    }
    if (!FindClip(*animator, kRechargeClip))
        check.Error("_animator", "the hands' Animator has no clip named \"" + std::string(kRechargeClip) + "\"");
}

void PlayerHands::Init(BulletPool& bulletPool) {
    _weapon->Init(_bulletData, bulletPool);
    _animator = GetComponent<Animator>();
    // StopIdleShake snaps back to this pose, so it has to be taken while the arms stand at rest.
    _originalHandsPosition = transform().localPosition();
}

// The arms' own first activation: the animator is looked up here too, so the clip event is added
// whether the manager's Init came first or not. Copies of the hands share the clip; AddEvent keeps
// one event.
void PlayerHands::Awake() {
    if (!_animator) _animator = GetComponent<Animator>();
    if (!_animator) return;
    if (AnimationClip* clip = FindClip(*_animator, kRechargeClip))
        clip->AddEvent({clip->length(), std::string(kClipEndMethod), clip->name()});
}

BulletType PlayerHands::HandsWeaponType() const { return _bulletData->Type; }

Sequence PlayerHands::Hide(float timer) {
    // The arms may be destroyed while this waits; the reference tells so afterwards, before any
    // member is touched.
    const Ref<PlayerHands> self(this);
    co_await Move(timer, true);
    if (self) gameObject().SetActive(false);
}

Sequence PlayerHands::Show(float timer) {
    gameObject().SetActive(true);
    co_await Move(timer, false);
}

Sequence PlayerHands::Move(float timer, bool lower) {
    const Ref<PlayerHands> self(this);
    StopIdleShake();
    // StopIdleShake has just restored the rest pose, so this is the rest height even for arms that
    // were left lowered by Hide.
    const Vector3 top = transform().localPosition();
    const Vector3 from = lower ? top : top + kDown;
    const Vector3 to = lower ? top + kDown : top;
    float percent = 0.0f;
    while (percent < 1.0f) {
        // With a timer of 0.5 and frames of 0.1 seconds, each step adds 0.2, so the first one
        // lowers the arms by 0.07 of their 0.35. The last step may pass 1, and the clamp makes the
        // end exact.
        percent += scene().time().deltaTime / timer;
        transform().SetLocalPosition(from + (to - from) * std::clamp(percent, 0.0f, 1.0f));
        co_await NextFrame{};
        if (!self) co_return;  // the arms went with their level
    }
}

void PlayerHands::CrossFade(int state, float normalizedDuration) {
    if (_animator) _animator->CrossFade(state, normalizedDuration, 0);
}

void PlayerHands::PlayIdleShake() {
    CrossFade(Idle, kIdleFade);
    // The old shake goes first, so that two endless tweens never pull at the same transform.
    _shakeHandsTween.Kill();
    _shakeHandsTween =
        tween::ShakePosition(transform(), kIdleShakeSeconds, _shakeStrength, 1, 0.0f, true, ShakeRandomness::Full)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::Linear);
}

void PlayerHands::StopIdleShake() {
    _shakeHandsTween.Kill(false);
    // The shake can be cut off anywhere in its swing, so the pose is put back by hand.
    transform().SetLocalPosition(_originalHandsPosition);
}

void PlayerHands::PlayReload() {
    CrossFade(Recharge, kReloadFade);
    // The weapon's settings decide here, not the hands' own. At 1.45 a clip of 2.9 seconds ends
    // after 2, and the speed holds for the whole animator until the clip's end event.
    const auto& data = _weapon->_bulletData;
    if (_animator && data && data->FastRecharge) _animator->SetSpeed(kFastReloadSpeed);
}

void PlayerHands::PlayShoot() { CrossFade(Shooting, kShootFade); }

void PlayerHands::StopReload() { CrossFade(Idle, kIdleFade); }

void PlayerHands::AnimationCompleteHandler(std::string_view) {
    if (_animator) _animator->SetSpeed(1.0f);
}

}  // namespace rb
