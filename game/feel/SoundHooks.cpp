/*
 * Compares the scene's object count with the last one seen on each update and, when they differ,
 * searches the scene and adds a listener component to each part found without one. Those
 * components then play their own sounds; only the coin is played from here, on a static money
 * event. Enabling also scans, which covers parts already in the scene.
 */
#include "game/feel/SoundHooks.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/combat/ExplodeObject.h"
#include "game/combat/Weapon.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/VictoryWindow.h"
#include "game/feel/BlastSound.h"
#include "game/feel/SoundBoard.h"
#include "game/feel/UiClickSound.h"
#include "game/feel/WeaponSounds.h"
#include "game/feel/WindowStinger.h"

namespace rb {

namespace {

const ComponentRegistration<SoundHooks> kRegistration{"SoundHooks"};

// Skipping parts that already carry the listener makes a scan repeatable: a second pass over the
// same ten guns adds nothing.
template <class Listener, class Part>
void Attach(std::vector<Part*>& found) {
    for (Part* part : found)
        if (!part->gameObject().template GetComponent<Listener>()) part->gameObject().template AddComponent<Listener>();
}

// A stinger has to be told its window and cue, so Set follows the add at once; one already in
// place keeps the cue it has.
template <class Window>
void AttachStingers(std::vector<Window*>& found, FeelCue cue) {
    for (Window* window : found) {
        if (window->gameObject().template GetComponent<WindowStinger>()) continue;
        window->gameObject().template AddComponent<WindowStinger>().Set(*window, cue);
    }
}

}  // namespace

void SoundHooks::Fields(FieldVisitor& v) {
    v("_weapons", _weapons);
    v("_buttons", _buttons);
    v("_windows", _windows);
    v("_props", _props);
    v("_coins", _coins);
}

void SoundHooks::OnEnable() {
    if (_coins) ResourceHandler::OnValueAdded.Add(this, &SoundHooks::OnMoneyAdded);
    Scan();
}

// Removed whatever _coins says, so a flag changed while enabled leaves no subscription behind.
void SoundHooks::OnDisable() { ResourceHandler::OnValueAdded.Remove(this, &SoundHooks::OnMoneyAdded); }

void SoundHooks::Update() {
    if (scene().objectCount() != _seenObjects) Scan();
}

// The lists keep their room from one scan to the next: a level that has loaded costs nothing more.
void SoundHooks::Scan() {
    ++_scans;
    Scene& world = scene();
    if (_weapons) {
        _foundWeapons.clear();
        world.FindObjectsOfType(_foundWeapons, true);
        Attach<WeaponSounds>(_foundWeapons);
    }
    if (_buttons) {
        _foundButtons.clear();
        world.FindObjectsOfType(_foundButtons, true);
        Attach<UiClickSound>(_foundButtons);
    }
    if (_windows) {
        _foundVictories.clear();
        _foundLosses.clear();
        world.FindObjectsOfType(_foundVictories, true);
        world.FindObjectsOfType(_foundLosses, true);
        AttachStingers(_foundVictories, FeelCue::Win);
        AttachStingers(_foundLosses, FeelCue::Lose);
    }
    if (_props) {
        _foundProps.clear();
        world.FindObjectsOfType(_foundProps, true);
        Attach<BlastSound>(_foundProps);
    }
    // Read after the listeners are attached, so the next update compares against the scene as this
    // scan left it.
    _seenObjects = world.objectCount();
}

void SoundHooks::OnMoneyAdded(Enums::ResourceType type, int amount, Vector3) {
    // Money spent or a zero amount stays silent, and so do other resources.
    if (type != Enums::ResourceType::Money || amount <= 0) return;
    if (SoundBoard* board = SoundBoard::Current()) board->Play(FeelCue::Coin);
}

}  // namespace rb
