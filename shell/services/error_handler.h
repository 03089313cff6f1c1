#pragma once
// The one run-time error handler. Screens run each step that can fail
// through Attempt; a failure shows the handler's dialog, and the user's
// choice repeats the step, skips it, resumes the screen in control or ends
// the program.
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace tally {

// Cancel: the screen whose activeArea this is starts again at its resume
// point. Each screen's loop catches the requests for its own area.
struct ResumeRequest {
  int area;
};
// Ends the program without writing the settings trailer.
struct ProgramEnd {
  int status;
};
// A failure that cannot be handled (before the handler is armed, or inside
// its own dialogs): the program ends with this message.
struct PlainFailure {
  std::string message;
};

enum class AfterFailure { Retry, Continue };

void ArmErrorHandler();
bool ErrorHandlerArmed();
void DisarmErrorHandlerForTesting();

// Shows the dialog for `code` and gives the user's choice: Retry or
// Continue return; Cancel throws ResumeRequest; End throws ProgramEnd. The
// failure's reason, when it has one, goes on the status line meanwhile.
AfterFailure HandleFailure(int code, std::string_view reason = {});
void OutOfMemoryNotice();  // throws ProgramEnd
// The way out after a hang-up or termination signal, from any screen:
// ProgramEnd with 128 + the signal's number, the shells' convention.
[[noreturn]] void EndOnTermination();
// The user's own way out of the program: ProgramEnd 0, unless a signal came
// while the last dialog was open (then as EndOnTermination).
[[noreturn]] void EndProgram();
// The generic message: "Error " + the code with one leading blank + "....".
std::string GenericFailureMessage(int code);

// The retry point of one step: runs `step`; on a failure asks the handler.
// Retry runs the step again, Continue goes on after it; true when the step
// completed, false when the user chose Continue. A step is the smallest
// piece that can be repeated or skipped whole: one save through its
// temporary file, one report line or page end, one file copy. Failures no
// step took reach the screen's pass (RunScreenPass) instead.
template <class Step>
bool Attempt(Step&& step) {
  for (;;) {
    int failedCode = 0;
    std::string what, reason;
    try {
      step();
      return true;
    } catch (const Failure& f) {
      failedCode = f.code();
      what = f.what();
      reason = f.reason();
    } catch (const std::bad_alloc&) {
      failedCode = code::OutOfMemory;
      what = "out of memory";
    }
    if (!ErrorHandlerArmed()) throw PlainFailure{what};
    if (HandleFailure(failedCode, reason) == AfterFailure::Continue) return false;
  }
}

}  // namespace tally
