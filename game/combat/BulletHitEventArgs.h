#pragma once
// What a bullet tells the aim and the HUD after it damaged something: the target's hit points
// after the hit and the bullet's damage. A small value, so raising it allocates nothing.
namespace rb {

class BulletHitEventArgs {
public:
    BulletHitEventArgs(int targetCurrentHp, int bulletDamage)
        : _targetCurrentHp(targetCurrentHp), _bulletDamage(bulletDamage) {}

    // At or below zero when the hit killed the target.
    int TargetCurrentHp() const { return _targetCurrentHp; }
    int BulletDamage() const { return _bulletDamage; }

private:
    int _targetCurrentHp;
    int _bulletDamage;
};

}  // namespace rb
