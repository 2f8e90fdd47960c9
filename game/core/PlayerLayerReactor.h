#pragma once
// Base of components that react when a collider of one of the chosen layers enters or leaves their
// trigger volume. One at a time: while occupied, further arrivals are not heard; any leaving of a
// chosen layer frees it.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace rb {

class PlayerLayerReactor : public Component {
public:
    // Subclasses with fields of their own list these first.
    void Fields(FieldVisitor& v) override;
    // A reactor that listens to no layer would never react.
    void CheckContent(ContentCheck& check) const override;

    bool isOccupied() const { return _isOccupied; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    virtual void EnterReaction() = 0;
    virtual void ExitReaction() = 0;

private:
    LayerMask _checkLayer;
    bool _isOccupied = false;
};

}  // namespace rb
