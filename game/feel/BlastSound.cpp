#include "game/feel/BlastSound.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/ExplodeObject.h"
#include "game/feel/SoundBoard.h"

namespace rb {

namespace {
const ComponentRegistration<BlastSound> kRegistration{"BlastSound"};
}

void BlastSound::Fields(FieldVisitor& v) { v("_prop", _prop); }

void BlastSound::Awake() {
    if (!_prop) _prop = GetComponent<ExplodeObject>();
    _heard = _prop && _prop->exploded();
}

// Read after the frame's updates: a chain of barrels set off by one blast is heard in that frame.
void BlastSound::LateUpdate() {
    if (!_prop || _heard || !_prop->exploded()) return;
    _heard = true;
    if (SoundBoard* board = SoundBoard::Current()) board->PlayAt(FeelCue::Explosion, transform().position());
}

}  // namespace rb
