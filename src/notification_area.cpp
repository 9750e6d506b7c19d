/*
 * Set-up gives Present or Awaited, the end of the wait settles only Awaited, and closing quits
 * only when Missing with no area now.
 */
#include "notification_area.h"

namespace yut {

AreaState area_at_setup(bool present) { return present ? AreaState::Present : AreaState::Awaited; }

AreaState area_after_wait(AreaState state, bool present) {
  if (state != AreaState::Awaited) {
    return state;
  }
  return present ? AreaState::Present : AreaState::Missing;
}

bool close_quits(AreaState state, bool present_now) {
  return state == AreaState::Missing && !present_now;
}

} // namespace yut
