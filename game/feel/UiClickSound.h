#pragma once
// The click of a button when it is pressed. SoundHooks puts one beside every button of the game;
// the button itself is left as it is.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class Button;

class UiClickSound final : public Component {
public:
    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    Ref<Button> _button;
};

}  // namespace rb
