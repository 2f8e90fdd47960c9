#pragma once
// The vibration switch of the settings menu: a press flips the saved setting and shows the picture
// of the new state; switching it on gives a tick so the player feels it.
#include <memory>

#include "engine/core/Ref.h"
#include "game/economy/MyButton.h"

namespace rb {

class Image;
class Sprite;

class VibroButton final : public MyButton {
public:
    void Fields(FieldVisitor& v) override;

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
