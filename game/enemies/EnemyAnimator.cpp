#include "game/enemies/EnemyAnimator.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Animator.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyAnimator> kRegistration{"EnemyAnimator"};

constexpr std::string_view kStates[] = {"Shoot", "TakeHit", "Drive", "Win", "Win2"};
// Looked up by number on every call; the names are hashed once for all soldiers.
const int kShoot = Animator::StringToHash(kStates[0]);
const int kTakeHit = Animator::StringToHash(kStates[1]);
const int kDrive = Animator::StringToHash(kStates[2]);
const int kWin = Animator::StringToHash(kStates[3]);
const int kWin2 = Animator::StringToHash(kStates[4]);
}  // namespace

void EnemyAnimator::Fields(FieldVisitor& v) {
    v("_animator", _animator);
}

// A state the controller lacks is not played (a warning at every try): the soldier would ride,
// shoot or celebrate in the wrong pose. The animator is the one Awake falls back to when none is set.
void EnemyAnimator::CheckContent(ContentCheck& check) const {
    const Animator* animator = _animator ? _animator.Get() : GetComponentInChildren<Animator>(true);
    if (!animator || !animator->controller()) return;
    const std::vector<AnimatorLayer>& layers = animator->controller()->layers();
    for (std::string_view state : kStates) {
        const bool found = !layers.empty() && std::any_of(layers[0].states.begin(), layers[0].states.end(),
                                                          [&](const AnimatorState& s) { return s.name == state; });
        if (!found) check.Error(_animator ? "_animator" : "", fmt::format("the animator has no state \"{}\"", state));
    }
}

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
