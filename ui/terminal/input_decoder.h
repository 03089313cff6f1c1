#pragma once
// Turns the bytes a terminal sends into key and mouse inputs. A pure state
// machine: fed bytes and the time they arrived, never reads anything itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/terminal/input_event.h"

namespace tally {

struct InputDecoder {
  std::string pending;          // bytes of a sequence not yet complete
  std::uint64_t pendingSinceMs = 0;
  bool kittyReplySeen = false;  // a CSI ? N u answer arrived
  bool deviceAttributesSeen = false;
  bool utf8 = true;
  bool altAlone = false;        // bare Alt is down and nothing else happened since
  std::uint8_t mouseButton = 0; // last button pressed, for reports that omit it
  bool afterCr = false;         // a CR was the last byte: an LF right after it is the same line end
};

// Bytes shorter than this wait for the rest of their sequence; a lone Esc
// is delivered once this much time has passed with nothing after it.
inline constexpr int kEscapeWaitMs = 25;

void FeedInput(InputDecoder& d, const std::uint8_t* bytes, std::size_t size, std::uint64_t nowMs,
               std::vector<InputEvent>& out);
// Delivers what has waited long enough (a lone Esc, a broken sequence as keys).
void FlushInput(InputDecoder& d, std::uint64_t nowMs, std::vector<InputEvent>& out);
// Milliseconds until FlushInput would deliver something, or -1 when nothing waits.
int InputDeadline(const InputDecoder& d, std::uint64_t nowMs);

}  // namespace tally
