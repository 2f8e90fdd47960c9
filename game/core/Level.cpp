/*
 * Takes one level from the shop phase to a single ending. Awake hides the run controls and relays
 * the shop windows' events; Start raises OnLevelLoaded a frame later and then hands the player to
 * the enemy waves. StartGameProcess swaps the shop controls for the run controls and only then
 * subscribes to the player's win and death. Whichever ending is accepted first sets _isEnded, and
 * a delayed routine reports it through OnLevelCompleted or OnLevelLosing.
 */
#include "game/core/Level.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/BulletPool.h"
#include "game/core/Helper.h"
#include "game/core/MyAnalyticsManager.h"
#include "game/economy/PinkAkOffer.h"
#include "game/economy/Statistics.h"
#include "game/economy/UIGroupExtension.h"
#include "game/economy/WeaponCardsShop.h"
#include "game/economy/WeaponShopUI.h"
#include "game/economy/WinLevelRewardCard.h"
#include "game/feel/FeelSignals.h"
#include "game/hud/HitPointsView.h"
#include "game/player/DragInput.h"
#include "game/player/Player.h"
#include "game/road/EnemyWavesList.h"

namespace rb {

namespace {
const ComponentRegistration<Level> kRegistration{"Level"};

// Appends the saved player level to the prefix: at player level 7, "WinLevel_" becomes
// "WinLevel_7". LevelManagerBase raises that counter only on OnLevelCompleted, after the win event
// has gone out, so the start and the win of one level carry the same number.
void SendFunnel(const char* prefix) {
    MyAnalyticsManager::FunnelEvent(std::string(prefix) + std::to_string(Statistics::PlayerLevel()));
}
}  // namespace

Level::Level() = default;
Level::~Level() = default;

void Level::Fields(FieldVisitor& v) {
    v("_player", _player, Required{});
    v("_playerUI", _playerUI, Required{});
    v("_shopUI", _shopUI, Required{});
    v("_bulletPool", _bulletPool, Required{});
    v("_enemyWavesList", _enemyWavesList, Required{});
    v("_playerHpView", _playerHpView, Required{});
    v("_weaponCardsShop", _weaponCardsShop, Required{});
    v("_weaponShopUI", _weaponShopUI, Required{});
    v("_pinkAkOffer", _pinkAkOffer, Required{});
}

void Level::SetEndLevelRewardCard(WinLevelRewardCard& card) { _winLevelRewardCard = Ref<WinLevelRewardCard>(card); }

// The run controls stay hidden through the shop phase.
void Level::Awake() {
    if (_playerUI) {
        _playerUI->SetAlpha(0.0f);
        // Alpha only changes how the group looks; raycasts are switched off separately so that the
        // invisible controls take no touches.
        _playerUI->SetBlocksRaycasts(false);
    }
    if (_weaponShopUI) {
        _weaponShopUI->OnOpenShopWindow.Add(this, &Level::InvokeOpenShopEvent);
        _weaponShopUI->OnCloseShopWindow.Add(this, &Level::InvokeCloseShopEvent);
    }
    if (_pinkAkOffer) {
        _pinkAkOffer->OnOpenShopWindow.Add(this, &Level::InvokeOpenShopEvent);
        _pinkAkOffer->OnCloseShopWindow.Add(this, &Level::InvokeCloseShopEvent);
    }
}

void Level::Start() { StartSequence(StartRoutine()); }

// A frame late, so that the host, which subscribes when it hears the level is loaded, is there for
// everything after.
Sequence Level::StartRoutine() {
    co_await NextFrame{};
    OnLevelLoaded.Raise();
    if (_enemyWavesList && _player) _enemyWavesList->Init(_player.Get(), _bulletPool.Get());
    if (DragInput* drag = DragInput::Instance()) drag->TurnOnInput();
}

void Level::StartGameProcess() {
    SendFunnel("StartLevel_");
    LevelStarted = true;
    FeelSignals::LevelStarted.Raise();
    if (_playerHpView) _playerHpView->Show();
    if (_playerUI) {
        UIGroupExtension::Fade(*_playerUI, 1.0f, kControlsFadeSeconds);
        _playerUI->SetBlocksRaycasts(true);
    }
    if (_shopUI) {
        UIGroupExtension::Fade(*_shopUI, 0.0f, kControlsFadeSeconds);
        _shopUI->SetBlocksRaycasts(false);
    }
    // Subscribing here rather than in Awake means that nothing can end the level before the run
    // starts. A second call would subscribe again and repeat the funnel event.
    if (_player) {
        _player->OnPlayerWin.Add(this, &Level::WinLevel);
        _player->OnDeath.Add(this, &Level::LooseLevel);
    }
}

// A level ends once. A second win (a weapon switch during the win delay leads the player's
// behaviour back to mission completion) or a win after the death must not complete it again.
void Level::WinLevel() {
    if (_isEnded || !_player || !_player->IsAlive()) return;
    // Set before the delay, because LooseLevel checks the same flag. If the win comes at 10 s and
    // the player dies at 11 s, the death is ignored and OnLevelCompleted still follows at 12 s.
    _isEnded = true;
    SendFunnel("WinLevel_");
    FeelSignals::LevelEnded.Raise(true);
    StartSequence(WinRoutine());
}

Sequence Level::WinRoutine() {
    co_await Helper::GetWait(kWinDelaySeconds);
    // The card is filled before the host opens the victory window that shows it.
    if (_weaponCardsShop && _winLevelRewardCard) _weaponCardsShop->UnlockRandomCard(*_winLevelRewardCard);
    OnLevelCompleted.Raise();
    if (DragInput* drag = DragInput::Instance()) drag->TurnOffInput();
    HidePlayerUI();
}

// Unlike a win, a loss takes the run controls away at once; the drag input is turned off only
// after the delay.
void Level::LooseLevel(IDamageable&, BulletType) {
    if (_isEnded) return;
    _isEnded = true;
    SendFunnel("LooseLevel_");
    FeelSignals::LevelEnded.Raise(false);
    HidePlayerUI();
    StartSequence(LoseRoutine());
}

Sequence Level::LoseRoutine() {
    co_await Helper::GetWait(kLoseDelaySeconds);
    OnLevelLosing.Raise();
    if (DragInput* drag = DragInput::Instance()) drag->TurnOffInput();
}

void Level::HidePlayerUI() {
    if (!_playerUI) return;
    // The fade-in begun by StartGameProcess may still be running and would raise the alpha again.
    // A death 0.1 s into the run, for example, leaves 0.15 s of that fade.
    Tween::KillAll(*_playerUI);
    _playerUI->SetAlpha(0.0f);
    _playerUI->SetBlocksRaycasts(false);
}

// The weapon shop and the offer share these two relays, so a listener cannot tell which window
// opened or closed.
void Level::InvokeOpenShopEvent() { OnOpenStartShop.Raise(); }
void Level::InvokeCloseShopEvent() { OnCloseStartShop.Raise(); }

// Also runs when the level goes away before the run has started, in which case the player's two
// handlers were not added yet.
void Level::OnDisable() {
    if (_player) {
        _player->OnPlayerWin.Remove(this, &Level::WinLevel);
        _player->OnDeath.Remove(this, &Level::LooseLevel);
    }
    if (_weaponShopUI) {
        _weaponShopUI->OnOpenShopWindow.Remove(this, &Level::InvokeOpenShopEvent);
        _weaponShopUI->OnCloseShopWindow.Remove(this, &Level::InvokeCloseShopEvent);
    }
    if (_pinkAkOffer) {
        _pinkAkOffer->OnOpenShopWindow.Remove(this, &Level::InvokeOpenShopEvent);
        _pinkAkOffer->OnCloseShopWindow.Remove(this, &Level::InvokeCloseShopEvent);
    }
}

}  // namespace rb
