/*
 * Builds a tween sequence for each achievement that fades its picture and a shared reward label
 * in, holds them, then fades both out. A request first completes the sequence at the front of the
 * queue, then adds its own. When a sequence completes, it removes the front entry and plays the
 * next, so the front is the one on screen.
 */
#include "game/economy/AchievementsUI.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb {

namespace {
const ComponentRegistration<AchievementsUI> kRegistration{"AchievementsUI"};

// The opacity of a picture or label (its colour's alpha), as a tween.
Tween FadeGraphic(Graphic& graphic, float alpha, float duration) {
    return Tween::To<float>(
        graphic, [&graphic] { return graphic.color().a; },
        [&graphic](float a) {
            // Read afresh at each step, so a tint changed during the fade is kept and only the
            // alpha is driven.
            Color c = graphic.color();
            c.a = a;
            graphic.SetColor(c);
        },
        alpha, duration);
}

void SetAlpha(Graphic& graphic, float alpha) {
    Color c = graphic.color();
    c.a = alpha;
    graphic.SetColor(c);
}
}  // namespace

void AchievementsUI::Fields(FieldVisitor& v) {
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

void AchievementsUI::OnEnable() {
    if (_rewardView) SetAlpha(*_rewardView, 0.0f);
}

void AchievementsUI::SetAchievementsSequence(int reward, const Ref<Image>& imageRef) {
    if (!imageRef || !_rewardView) return;
    // The banner in front ends at once, with its callbacks: its completion takes it off the queue.
    if (!_animationQueue.empty()) _animationQueue.front().Complete(true);

    Image& image = *imageRef;
    Text& label = *_rewardView;
    Transform& picture = image.transform();
    const float appear = _appearTimer;
    // The label's fade-out is inserted at this time to match the picture's, which is appended
    // after the hold: with the defaults, 0.1 + 1.4 = 1.5 s, and both end at 1.6 s.
    const float shown = appear + _delayOnScreenTimer;

    TweenSequence sequence = TweenSequence::Create(*this);
    // The label is shared, so its text is set when this sequence starts, not while it is being
    // built.
    sequence.OnStart([&label, reward] { label.SetText("$ " + std::to_string(reward)); })
        .Insert(0.0f, FadeGraphic(image, 1.0f, appear))
        .Insert(0.0f, tween::Scale(picture, 1.2f, appear).OnComplete([&picture, appear] {
            // Started separately once the growth ends, so it runs during the hold and does not
            // lengthen the sequence.
            tween::Scale(picture, 1.0f, appear);
        }))
        .Insert(0.0f, FadeGraphic(label, 1.0f, appear))
        .AppendInterval(_delayOnScreenTimer)
        .Append(FadeGraphic(image, 0.0f, _fadeOutTimer))
        .Insert(shown, FadeGraphic(label, 0.0f, _fadeOutTimer))
        .OnComplete([this] { OnSequenceComplete(); });
    // Held until it reaches the front, where either the line below or OnSequenceComplete plays it.
    sequence.Pause();

    _animationQueue.push_back(sequence);
    if (_animationQueue.size() == 1) _animationQueue.front().Play();
}

void AchievementsUI::OnSequenceComplete() {
    if (!_animationQueue.empty()) _animationQueue.pop_front();
    if (!_animationQueue.empty()) _animationQueue.front().Play();
}

}  // namespace rb
