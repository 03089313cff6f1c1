/*
 * Turns a failure code into a dialog and the user's answer into control flow. Codes with a message
 * in RepeatableMessage offer Retry, Cancel and Help; running out of memory shows a notice and ends
 * the program; other codes offer End or Continue. The handler's own dialogs run inside Unguarded,
 * so a failure there becomes a PlainFailure instead of calling the handler again.
 */
#include "shell/services/error_handler.h"

#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "shell/services/status_line.h"
#include "shell/services/standard_dialog.h"
#include "ui/events/events.h"
#include "ui/terminal/display.h"
#include "ui/windows/windows.h"

namespace tally {

// A failure's reason is cut to fit the status text it is shown in.
static_assert(kReasonWidth == kScreenStatusWidth);

namespace {

struct ErrorHandlerState {
  bool armed = false;
};
ErrorHandlerState& ErrorHandler() {
  static ErrorHandlerState state;
  return state;
}

// The result also picks the dialog: nullptr means the code has no Retry and gets the generic End
// or Continue.
const char* RepeatableMessage(int code) {
  switch (code) {
    case code::DiskNotReady:
    case code::DiskMediaError:
      return " Disk error. Check disk and drive. ";
    case code::DiskFull:
      return " Disk full. Insert another disk to continue. ";
    case code::DeviceTimeout:
    case code::DeviceFault:
    case code::OutOfPaper:
    case code::DeviceUnavailable:
      return " LPT1 ERROR: Check printer and paper. ";
    default:
      return nullptr;
  }
}

// The handler's own dialogs must not fail into the handler again.
template <class Step>
auto Unguarded(Step&& step) -> decltype(step()) {
  // Only failures and exhausted memory are converted; other exceptions, such as ProgramEnd, pass
  // through unchanged.
  try {
    return step();
  } catch (const Failure& f) {
    throw PlainFailure{std::string("Error in the error handler: ") + f.what()};
  } catch (const std::bad_alloc&) {
    throw PlainFailure{"Error in the error handler: out of memory"};
  }
}

}  // namespace

void ArmErrorHandler() { ErrorHandler().armed = true; }
bool ErrorHandlerArmed() { return ErrorHandler().armed; }
void DisarmErrorHandlerForTesting() { ErrorHandler().armed = false; }

std::string GenericFailureMessage(int code) {
  return "Error  " + std::to_string(code) + ". Please PRINT SCREEN and call for assistance.";
}

void OutOfMemoryNotice() {
  Unguarded([] {
    const int w = NextFreeWindow();
    CreateWindow(w, 7, 40, MakeAttr(colour::LightGrey, colour::Black), frame::Single, shadow::RightBelow, 4, 0);
    PrintAtDefault(1, 3, "Out of Memory. Unload any TSR's");
    PrintAtDefault(2, 3, "or reboot your system. There is");
    PrintAtDefault(3, 3, "not enough RAM to open data files.");
    PrintAtDefault(5, 3, "   <Press any key to continue>");
    ShowWindow(w, 0, 0, 7, 40);
    // On a signal the wait returns at once: end like every other screen.
    while (!WaitForKey(60000))
      if (TerminationRequested()) break;
    CloseWindow(w);
    ClearScreen(0x07);
  });
  // Either way this throws, so HandleFailure never goes on after the notice.
  EndProgram();
}

// Signal 15, for example, ends with status 143.
void EndOnTermination() { throw ProgramEnd{128 + TerminationSignal()}; }

void EndProgram() {
  if (TerminationRequested()) EndOnTermination();
  throw ProgramEnd{0};
}

AfterFailure HandleFailure(int code, std::string_view reason) {
  // Written once, before the loop, so coming back from help does not write it again.
  if (!reason.empty())
    Unguarded([&] { WriteScreenStatus(reason); });
  for (;;) {
    if (code == code::OutOfMemory) OutOfMemoryNotice();
    const char* message = RepeatableMessage(code);
    if (message == nullptr) {
      const int answer = Unguarded([&] {
        return StandardDialog(GenericFailureMessage(code), "End", "E", "Continue", "C");
      });
      // Continue is the second button; any other answer ends the program.
      if (answer == 2) return AfterFailure::Continue;
      ClearScreen(0x07);
      EndProgram();
    }
    const int answer = Unguarded([&] {
      return StandardDialog(message, "Retry", "R", "Cancel", "C", "Help", "H");
    });
    // Answers follow the button order: 1 Retry, 2 Cancel, 3 Help. Whatever is neither 1 nor 3 is
    // treated as Cancel.
    if (answer == 1) return AfterFailure::Retry;
    if (answer == 3) {
      Unguarded([] { ShowCurrentHelp(); });
      continue;  // the same failure, the same dialog
    }
    const int active = Shell().activeArea;
    // Cancel needs a screen to resume. An area outside this range ends the program instead, so the
    // test relies on the areas' numbers lying between these two.
    if (active < area::MainMenu || active > area::AudioFile) EndProgram();
    throw ResumeRequest{active};
  }
}

}  // namespace tally
