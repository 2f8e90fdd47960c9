#pragma once
// The vibration switch of the settings menu: a press flips the saved setting and shows the picture
// of the new state; switching it on gives a tick so the player feels it.
#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/economy/MyButton.h"

namespace rb {

class VibroButton final : public MyButton {
public:
    void Fields(FieldVisitor& v) override {
        MyButton::Fields(v);
        v("_targetImage", _targetImage, Required{});
        v("_onImage", _onImage);
        v("_offImage", _offImage);
    }

    void ClickButton() override;

protected:
    void Start() override;

private:
    void ChangeImage();

    Ref<Image> _targetImage;
    std::shared_ptr<Sprite> _onImage;
    std::shared_ptr<Sprite> _offImage;
};

}  // namespace rb
