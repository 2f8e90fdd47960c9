/*
 * Listens to a button's click event while enabled and plays the click cue on the current board, if
 * there is one.
 */
#include "game/feel/UiClickSound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/feel/SoundBoard.h"

namespace rb {

namespace {
const ComponentRegistration<UiClickSound> kRegistration{"UiClickSound"};
}

void UiClickSound::Fields(FieldVisitor& v) { v("_button", _button); }

void UiClickSound::Awake() {
    // A button set in content wins over the one on the same object.
    if (!_button) _button = GetComponent<Button>();
}

void UiClickSound::OnEnable() {
    if (_button) _button->OnClick.Add(this, &UiClickSound::OnClick);
}

void UiClickSound::OnDisable() {
    if (_button) _button->OnClick.Remove(this, &UiClickSound::OnClick);
}

void UiClickSound::OnClick() {
    if (SoundBoard* board = SoundBoard::Current()) board->Play(FeelCue::UiClick);
}

}  // namespace rb
