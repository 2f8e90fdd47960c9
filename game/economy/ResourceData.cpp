/*
 * Registers the currency settings asset and names its content fields. None is marked Required; the
 * defaults are Money, price 0 and no icon or mesh.
 */
#include "game/economy/ResourceData.h"

#include "engine/content/AssetRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Sprite.h"

namespace rb {

namespace {
const AssetRegistration<ResourceData> kRegistration{"ResourceData"};
}

void ResourceData::Fields(FieldVisitor& v) {
    v("_type", _type);
    v("_price", _price);
    v("_resourceIcon", _resourceIcon);
    v("_resourceMesh", _resourceMesh);
}

}  // namespace rb
