#pragma once
// The explosion of a prop that blows up (a barrel), heard from where it stands, in the frame it
// went off. SoundHooks puts one beside every such prop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class ExplodeObject;

class BlastSound final : public Component {
public:
    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<ExplodeObject> _prop;
    bool _heard = false;
};

}  // namespace rb
