#pragma once
// One currency counter: the icon and the amount shown. The amount shown lags behind the balance
// while flying icons are still on their way.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/Enums.h"

namespace rb {

class Image;
class ResourceData;
class Text;

class ResourceViewElement final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // Shows `resourceData`'s currency from its current balance; `autoHide` hides the counter while
    // it shows 0 or less.
    void Init(std::shared_ptr<ResourceData> resourceData, bool autoHide);
    void AddResource(int value);
    void SubtractResource(int value);
    void SetResourceCount(int value);
    void SetCanvasShow(bool force);

    Enums::ResourceType Type() const;
    // Where flying icons fly to.
    Vector3 ResourceIconPosition() const;
    int currentResourceCount() const { return _currentResourceCount; }
    const std::shared_ptr<ResourceData>& resourceData() const { return _resourceData; }

private:
    void UpdateResourceCount();
    void RefreshText();
    void SetIcon();
    void PulseIcon();

    Ref<Text> _resourceCountText;
    Ref<Image> _resourceIcon;
    int _currentResourceCount = 0;
    std::shared_ptr<ResourceData> _resourceData;
    bool _autoHide = false;
};

}  // namespace rb
