#pragma once
// The achievement banner: head shots, kill streaks and boss kills flash their picture with the money
// they paid. One banner at a time; a new one cuts the showing one short and takes its place.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenSequence.h"

namespace rb {

class Image;
class Text;

class AchievementsUI final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void PlayFirstBlood(int rewardAmount) { SetAchievementsSequence(rewardAmount, _firstBlood); }
    void PlayDoubleKill(int rewardAmount) { SetAchievementsSequence(rewardAmount, _doubleKill); }
    void PlayTripleKill(int rewardAmount) { SetAchievementsSequence(rewardAmount, _tripleKill); }
    void PlayComboKill(int rewardAmount) { SetAchievementsSequence(rewardAmount, _comboKill); }
    void PlayHeadShot(int headShotReward) { SetAchievementsSequence(headShotReward, _headShot); }
    void PlayBossKill(int bossKillReward) { SetAchievementsSequence(bossKillReward, _bossKill); }
    void PlayBossKillCar(int bossKillReward) { SetAchievementsSequence(bossKillReward, _bossKillCar); }

    // Banners waiting or playing.
    size_t queued() const { return _animationQueue.size(); }

protected:
    void OnEnable() override;

private:
    void SetAchievementsSequence(int reward, const Ref<Image>& image);
    void OnSequenceComplete();

    Ref<Text> _rewardView;
    Ref<Image> _firstBlood;
    Ref<Image> _doubleKill;
    Ref<Image> _tripleKill;
    Ref<Image> _comboKill;
    Ref<Image> _headShot;
    Ref<Image> _bossKill;
    Ref<Image> _bossKillCar;
    std::deque<TweenSequence> _animationQueue;
    float _appearTimer = 0.1f;
    float _delayOnScreenTimer = 1.4f;
    float _fadeOutTimer = 0.1f;
};

}  // namespace rb
