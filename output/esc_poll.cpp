#include "output/esc_poll.h"

#include <cstdint>

#include "ui/kit.h"

namespace tally {

bool OutputEscPressed() {
  if (TerminationRequested()) return true;
  std::uint16_t key = 0;
  if (!KeyPending(key)) return false;
  DiscardPendingKey();
  return key == key::Esc;
}

}  // namespace tally
