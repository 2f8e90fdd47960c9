/*
 * Drives the current store's commits: a delayed one at frame end, an immediate one on destruction.
 */
#include "engine/store/StoreCommitSystem.h"

#include "engine/core/Scene.h"
#include "engine/store/SavedStore.h"

namespace rb {

StoreCommitSystem::~StoreCommitSystem() { SavedStore::Current().Flush(); }

void StoreCommitSystem::OnEndOfFrame() { SavedStore::Current().CommitIfDue(scene().time().unscaledTime); }

}  // namespace rb
