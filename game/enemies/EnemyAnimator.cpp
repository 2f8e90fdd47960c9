#include "game/enemies/EnemyAnimator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyAnimator> kRegistration{"EnemyAnimator"};

// Looked up by number on every call; the names are hashed once for all soldiers.
const int kShoot = Animator::StringToHash("Shoot");
const int kTakeHit = Animator::StringToHash("TakeHit");
const int kDrive = Animator::StringToHash("Drive");
const int kWin = Animator::StringToHash("Win");
const int kWin2 = Animator::StringToHash("Win2");
}  // namespace

void EnemyAnimator::Awake() {
    if (!_animator) _animator = GetComponentInChildren<Animator>(true);
}

void EnemyAnimator::PlayShoot() {
    if (_animator) _animator->CrossFade(kShoot, kCrossFade, 0);
}

void EnemyAnimator::PlayTakeHit() {
    if (_animator) _animator->CrossFade(kTakeHit, kCrossFade, 0);
}

void EnemyAnimator::PlayDrive() {
    if (_animator) _animator->Play(kDrive);
}

void EnemyAnimator::PlayWin() {
    const bool second = Random::Range(0, 2) == 1;
    if (_animator) _animator->Play(second ? kWin2 : kWin);
}

void EnemyAnimator::DisableAnimator() {
    if (_animator) _animator->SetEnabled(false);
}

}  // namespace rb
