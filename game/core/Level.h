#pragma once
// The root of one playable level: the shop phase before the run, the start of the run when the
// player taps to play, and the one ending of the level (won a little after the last wave is
// cleared, lost a little after the player dies). It tells the level host each step through events.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/sequence/Sequence.h"
#include "game/core/BulletType.h"
#include "game/core/LevelProgress.h"

namespace rb {

class BulletPool;
class CanvasGroup;
class EnemyWavesList;
class HitPointsView;
class IDamageable;
class PinkAkOffer;
class Player;
class WeaponCardsShop;
class WeaponShopUI;
class WinLevelRewardCard;

class Level final : public Component {
public:
    // The pause between the last wave cleared and the victory window; the run controls stay up.
    static constexpr float kWinDelaySeconds = 2.0f;
    // The pause between the player's death and the losing window.
    static constexpr float kLoseDelaySeconds = 0.75f;
    // How long the run controls take to come up and the shop controls to go.
    static constexpr float kControlsFadeSeconds = 0.25f;

    Level();
    ~Level() override;

    void Fields(FieldVisitor& v) override;

    Event<> OnOpenStartShop;
    Event<> OnCloseStartShop;
    Event<> OnLevelLoaded;
    Event<> OnLevelCompleted;
    Event<> OnLevelLosing;
    // The host's progress bar listens; this game's levels never report progress.
    Event<LevelProgress> OnProgressUpdated;

    // The card that shows the weapon card won at the end of the level (set by the host).
    void SetEndLevelRewardCard(WinLevelRewardCard& card);
    // Starts the run: expected once per level, on the player's tap to play.
    void StartGameProcess();

    // True from the start of the run on; a new level is a new instance.
    bool LevelStarted = false;
    // Won or lost: the first ending decides the level, later ones are ignored.
    bool IsEnded() const { return _isEnded; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void InvokeOpenShopEvent();
    void InvokeCloseShopEvent();
    void WinLevel();
    void LooseLevel(IDamageable& damageable, BulletType bulletType);
    void HidePlayerUI();

    Sequence StartRoutine();
    Sequence WinRoutine();
    Sequence LoseRoutine();

    Ref<Player> _player;
    Ref<CanvasGroup> _playerUI;
    Ref<CanvasGroup> _shopUI;
    Ref<BulletPool> _bulletPool;
    Ref<EnemyWavesList> _enemyWavesList;
    Ref<HitPointsView> _playerHpView;
    Ref<WeaponCardsShop> _weaponCardsShop;
    Ref<WeaponShopUI> _weaponShopUI;
    Ref<PinkAkOffer> _pinkAkOffer;
    Ref<WinLevelRewardCard> _winLevelRewardCard;
    bool _isEnded = false;
};

}  // namespace rb
