#pragma once
// Turns the bytes a terminal sends into key and mouse inputs. A pure state
// machine: fed bytes and the time they arrived, never reads anything itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/terminal/input_event.h"

namespace tally {

// A terminal's answer to a palette query (OSC 4 ; n ; ?): the entry's colour,
// 16 bits a channel. Some terminals leave out the entry's number (-1).
struct PaletteAnswer {
  int entry = -1;
  std::uint16_t red = 0, green = 0, blue = 0;
};

struct InputDecoder {
  std::string pending;          // bytes of a sequence not yet complete
  std::uint64_t pendingSinceMs = 0;
  bool kittyReplySeen = false;  // a CSI ? N u answer arrived
  bool deviceAttributesSeen = false;
  int secondaryAttributes = -1;  // the terminal's kind in its CSI > N ; ... c answer
  // Palette answers still to come: only then does ESC ] start an answer and
  // not Alt with ']'. The device-attributes answer, asked for after them,
  // ends the wait.
  int paletteAnswersAwaited = 0;
  std::vector<PaletteAnswer> paletteAnswers;
  bool utf8 = true;
  bool altAlone = false;        // bare Alt is down and nothing else happened since
  std::uint8_t mouseButton = 0; // last button pressed, for reports that omit it
  bool afterCr = false;         // a CR was the last byte: an LF right after it is the same line end
};

// Bytes shorter than this wait for the rest of their sequence; a lone Esc
// is delivered once this much time has passed with nothing after it.
inline constexpr int kEscapeWaitMs = 25;
// The rest of a palette answer that has begun is waited for this long.
inline constexpr int kAnswerRestWaitMs = 250;

void FeedInput(InputDecoder& d, const std::uint8_t* bytes, std::size_t size, std::uint64_t nowMs,
               std::vector<InputEvent>& out);
// Delivers what has waited long enough (a lone Esc, a broken sequence as keys).
void FlushInput(InputDecoder& d, std::uint64_t nowMs, std::vector<InputEvent>& out);
// Milliseconds until FlushInput would deliver something, or -1 when nothing waits.
int InputDeadline(const InputDecoder& d, std::uint64_t nowMs);

}  // namespace tally
