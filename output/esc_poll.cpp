/*
 * Answers whether an output should stop, spacing its looks at the keyboard by a time stamp that
 * all callers share and a reset puts out of use.
 */
#include "output/esc_poll.h"

#include <cstdint>

#include "ui/kit.h"
#include "ui/terminal/display.h"

namespace tally {
namespace {

constexpr std::uint64_t kPollSpacingMs = 4;

struct EscPollState {
  bool polled = false;
  std::uint64_t lastMs = 0;
};

EscPollState& EscPoll() {
  static EscPollState state;
  return state;
}

}  // namespace

bool OutputEscPressed() {
  if (TerminationRequested()) return true;
  EscPollState& p = EscPoll();
  if (!DisplayPollIsFree()) {
    const std::uint64_t now = DisplayMilliseconds();
    // The first poll after a reset skips the spacing.
    if (p.polled && now - p.lastMs < kPollSpacingMs) return false;
    p.polled = true;
    p.lastMs = now;
  }
  std::uint16_t key = 0;
  if (!KeyPending(key)) return false;
  DiscardPendingKey();
  return key == key::Esc;
}

void ResetOutputEscPoll() { EscPoll().polled = false; }

}  // namespace tally
