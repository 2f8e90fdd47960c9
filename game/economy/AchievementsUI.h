#pragma once
// The achievement banner: head shots, kill streaks and boss kills flash their picture with the money
// they paid. One banner at a time; a new one cuts the showing one short and takes its place.
#include <deque>

#include "engine/core/Component.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb {

class AchievementsUI final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_rewardView", _rewardView, Required{});
        v("_firstBlood", _firstBlood, Required{});
        v("_doubleKill", _doubleKill, Required{});
        v("_tripleKill", _tripleKill, Required{});
        v("_comboKill", _comboKill, Required{});
        v("_headShot", _headShot, Required{});
        v("_bossKill", _bossKill, Required{});
        v("_bossKillCar", _bossKillCar, Required{});
        v("_appearTimer", _appearTimer, Range{0.0f, 10.0f});
        v("_delayOnScreenTimer", _delayOnScreenTimer, Range{0.0f, 10.0f});
        v("_fadeOutTimer", _fadeOutTimer, Range{0.0f, 10.0f});
    }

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
