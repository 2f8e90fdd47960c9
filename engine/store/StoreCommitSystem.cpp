#include "engine/store/StoreCommitSystem.h"

#include "engine/core/Scene.h"
#include "engine/store/PlayerPrefs.h"

namespace rb {

StoreCommitSystem::~StoreCommitSystem() { PlayerPrefs::Current().Flush(); }

void StoreCommitSystem::OnEndOfFrame() { PlayerPrefs::Current().CommitIfDue(scene().time().unscaledTime); }

}  // namespace rb
