#include "game/player/states/GunBlazeState.h"

#include "game/combat/Weapon.h"
#include "game/core/MyVibration.h"
#include "game/feel/FeelSignals.h"
#include "game/player/Player.h"
#include "game/player/PlayerAim.h"
#include "game/player/PlayerHandsManager.h"

namespace rb {

GunBlazeState::GunBlazeState(Player& player, PlayerHandsManager& playerHandsManager, PlayerAim& playerAim)
    : _player(player), _playerHandsManager(playerHandsManager), _playerAim(playerAim) {}

// Once the player has fired, the body keeps turning with the aim for the rest of the level.
void GunBlazeState::OnEnter() {
    _playerAim.EnableCrosshair();
    _playerAim.RotateBodyTowardsAim = true;
}

// The weapon's own clock paces the shots: most ticks it is between bullets and nothing happens.
void GunBlazeState::Tick() {
    if (!_playerAim.DamageableObjectInCrosshair()) {
        _isStartedShoot = false;
        _playerAim.StopChangeCrossHair();
        return;
    }
    rb::Weapon& weapon = _player.Weapon();
    if (weapon.IsWaitNextBullet() || weapon.NoBullets()) return;
    if (!_isStartedShoot) {
        _isStartedShoot = true;
        weapon.SetStartShootTime();
        _playerAim.StartChangeCrossHair();
    }
    if (Bullet* bullet = weapon.TryShoot(_playerAim.TargetPosition(), _playerAim, true)) FeelSignals::PlayerShot.Raise(*bullet);
    _playerHandsManager.PlayShoot();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

void GunBlazeState::OnExit() {
    _isStartedShoot = false;
    _playerAim.StopChangeCrossHair();
}

}  // namespace rb
