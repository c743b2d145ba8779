/*
 * Stores the football index before emitting changed, so a listener that calls Current() already
 * gets the new one.
 */
#include "game/player/SelectedFootball.h"

#include "game/player/GenericVariables.h"

namespace game {

int SelectedFootball::Current() { return GenericVariables::getCurSelectedBall(); }

void SelectedFootball::Choose(int index) {
  GenericVariables::setPreviousSelectedBall(index);
  GenericVariables::setCurSelectedBall(index);
  changed.Emit(index);
}

// The previous football keeps its stored value here.
void SelectedFootball::PutInPlay(int index) {
  GenericVariables::setCurSelectedBall(index);
  changed.Emit(index);
}

}  // namespace game
