#pragma once
// Settings asset of one currency shown on screen: which currency it is and the icon the counter and
// its flying icons show.
#include <memory>

#include "engine/core/Fields.h"
#include "game/economy/Enums.h"

namespace rb {

class Mesh;
class Sprite;

class ResourceData final : public Asset {
public:
    void Fields(FieldVisitor& v) override;

    Enums::ResourceType Type() const { return _type; }
    int Price() const { return _price; }
    const std::shared_ptr<Sprite>& ResourceIcon() const { return _resourceIcon; }
    const std::shared_ptr<Mesh>& ResourceMesh() const { return _resourceMesh; }

private:
    Enums::ResourceType _type = Enums::ResourceType::Money;
    int _price = 0;
    std::shared_ptr<Sprite> _resourceIcon;
    std::shared_ptr<Mesh> _resourceMesh;
};

}  // namespace rb
