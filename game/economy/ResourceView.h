#pragma once
// The currency counters on screen. Money added flies in as a burst of icons that count the display
// up as they arrive; money spent comes off the display at once. Driven by ResourceHandler's events.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenSequence.h"
#include "game/economy/Enums.h"

namespace rb {

class Image;
class ResourceData;
class ResourceViewElement;

class ResourceView final : public Component {
public:
    static constexpr float kIconPopSeconds = 0.2f;
    static constexpr float kIconFlySeconds = 0.6f;
    static constexpr float kIconMinDelay = 0.1f;
    static constexpr float kIconMaxDelay = 0.25f;

    void Fields(FieldVisitor& v) override;

    // The counter of a currency, if it has been made.
    ResourceViewElement* ElementOf(Enums::ResourceType type) const;
    // Idle flying icons, ready for the next burst.
    size_t idleIconCount() const { return _flyResources.size(); }
    // Flying icons ever made (idle or in flight).
    int iconCount() const { return _iconsMade; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    struct Run {
        std::vector<Ref<Image>> icons;
        bool inUse = false;
    };

    void HandleValueSet(Enums::ResourceType type, int value);
    void HandleValueAdded(Enums::ResourceType type, int value, Vector3 screenPosition);
    void HandleValueSubtracted(Enums::ResourceType type, int value);
    ResourceViewElement* ElementFor(Enums::ResourceType type);
    Sequence CountUp(Ref<ResourceViewElement> element, int value, Vector3 screenPosition);
    Image& TakeIcon();
    void LaunchIcon(Image& icon, ResourceViewElement& element, int index, int share, Vector3 screenPosition,
                    TweenSequence& group);
    void EndRun(size_t run);

    Ref<Transform> _resourceViewElementParent;
    Ref<Transform> _resourceParent;
    Ref<ResourceViewElement> _resourceViewElementTemplate;
    bool _resourceFly = true;
    bool _autoHide = false;
    int _maxSpawnCount = 15;
    int _minAddedValueAtOneTime = 10;
    float _randomRadius = 100.0f;
    Ref<Image> _resourceViewTemplate;
    std::vector<std::shared_ptr<ResourceData>> _showResourceData;

    std::map<const ResourceData*, Ref<ResourceViewElement>> _resourceViewElements;
    std::vector<Ref<Image>> _flyResources;  // a stack: the last pushed is taken first
    TweenSequence _flySequence;
    std::vector<Run> _runs;  // icons of each burst in flight, reused once a burst has landed
    int _iconsMade = 0;
};

}  // namespace rb
