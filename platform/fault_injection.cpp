// Faults chosen by a test, consumed by the platform operations themselves.
#include "platform/fault_injection.h"

#include <mutex>
#include <vector>

#include "platform/dos_files.h"
#include "platform/failure.h"

namespace tally {
namespace {

struct PlannedFault {
  std::string operation;
  std::string pattern;
  int code = 0;
  int remaining = 0;
};

struct PlannedShortWrite {
  std::string pattern;
  std::size_t bytes = 0;
  int code = 0;
};

// The one lock guards both lists, since tests add entries while platform operations consume them.
struct FaultInjectionState {
  std::mutex lock;
  std::vector<PlannedFault> planned;
  std::vector<PlannedShortWrite> shortWrites;
};

// A local static is built on the first call, so it is ready even if that call comes during static
// initialisation.
FaultInjectionState& FaultInjection() {
  static FaultInjectionState state;
  return state;
}

// Only the last component of a path is matched, as patterns are bare names.
std::string_view BareName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\:");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

void InjectFault(const std::string& operation, const std::string& pattern, int code, int times) {
  FaultInjectionState& f = FaultInjection();
  // A count of 0 would be decremented to -1 and miss the zero that removes the entry, leaving a
  // fault that does not run out.
  if (times <= 0) return;
  std::lock_guard guard(f.lock);
  f.planned.push_back({operation, pattern, code, times});
}

void InjectShortWrite(const std::string& pattern, std::size_t bytes, int code) {
  FaultInjectionState& f = FaultInjection();
  std::lock_guard guard(f.lock);
  f.shortWrites.push_back({pattern, bytes, code});
}

void ClearFaults() {
  FaultInjectionState& f = FaultInjection();
  std::lock_guard guard(f.lock);
  f.planned.clear();
  f.shortWrites.clear();
}

void CheckInjectedFault(const std::string& operation, const std::string& name) {
  FaultInjectionState& f = FaultInjection();
  int due = 0;
  {
    std::lock_guard guard(f.lock);
    for (auto it = f.planned.begin(); it != f.planned.end(); ++it) {
      if (it->operation != operation) continue;
      // The full name is tried first, then its last component: "C:\DATA\X.DAT" matches the pattern
      // "X.DAT" through the second test.
      if (!MatchesPattern(name, it->pattern) && !MatchesPattern(BareName(name), it->pattern))
        continue;
      due = it->code;
      // Erasing invalidates the iterator, so the loop must end right after. One call uses up one
      // count of the earliest matching entry.
      if (--it->remaining == 0) f.planned.erase(it);
      break;
    }
  }
  if (due != 0) throw Failure(due, "injected " + operation + " fault on " + name);
}

// Leaves code untouched when no entry matches, so the caller must set it to 0 beforehand.
std::size_t InjectedWriteLength(const std::string& name, std::size_t size, int& code) {
  FaultInjectionState& f = FaultInjection();
  std::lock_guard guard(f.lock);
  if (f.shortWrites.empty()) return size;
  for (auto it = f.shortWrites.begin(); it != f.shortWrites.end(); ++it) {
    if (!MatchesPattern(name, it->pattern) && !MatchesPattern(BareName(name), it->pattern))
      continue;
    // With bytes 100, a write of 512 is cut to 100, while a write of 40 goes out whole and still
    // reports the code.
    const std::size_t n = it->bytes < size ? it->bytes : size;
    code = it->code;
    f.shortWrites.erase(it);
    return n;
  }
  return size;
}

}  // namespace tally
