#include "game/core/PlayerLayerReactor.h"

#include "engine/physics/Collider.h"

namespace rb {

void PlayerLayerReactor::Fields(FieldVisitor& v) { v("_checkLayer", _checkLayer); }

void PlayerLayerReactor::CheckContent(ContentCheck& check) const {
    if (_checkLayer == LayerMask::None()) check.Error("_checkLayer", "must name at least one layer");
}

void PlayerLayerReactor::OnTriggerEnter(Collider& other) {
    if (_isOccupied || !_checkLayer.Contains(other.gameObject().layer())) return;
    _isOccupied = true;
    EnterReaction();
}

// Leaving does not ask whether anything was inside: a chosen layer going out always frees it.
void PlayerLayerReactor::OnTriggerExit(Collider& other) {
    if (!_checkLayer.Contains(other.gameObject().layer())) return;
    _isOccupied = false;
    ExitReaction();
}

}  // namespace rb
