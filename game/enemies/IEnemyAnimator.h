#pragma once
// The animation front of a soldier: real soldiers play controller states, a boss's riders have
// nothing to play. The soldier finds it among its own components.
namespace rb {

class IEnemyAnimator {
public:
    virtual ~IEnemyAnimator() = default;

    virtual void PlayShoot() = 0;
    virtual void PlayTakeHit() = 0;
    virtual void PlayDrive() = 0;
    virtual void PlayWin() = 0;
    // Freezes the pose, so that the limp body parts take over.
    virtual void DisableAnimator() = 0;

protected:
    IEnemyAnimator() = default;
};

}  // namespace rb
