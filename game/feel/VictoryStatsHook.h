#pragma once
// Puts the level's statistics on the victory window without touching it: whenever objects have
// come or gone it looks for victory windows that have no statistics panel and places one there.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class GameObject;
class VictoryWindow;

class VictoryStatsHook final : public Component {
public:
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override { Scan(); }
    void Update() override;

private:
    void Scan();

    Ref<GameObject> _panel;  // the panel's template
    size_t _seenObjects = 0;
    std::vector<VictoryWindow*> _found;
};

}  // namespace rb
