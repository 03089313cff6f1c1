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

struct FaultInjectionState {
  std::mutex lock;
  std::vector<PlannedFault> planned;
};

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
  if (times <= 0) return;
  std::lock_guard guard(f.lock);
  f.planned.push_back({operation, pattern, code, times});
}

void ClearFaults() {
  FaultInjectionState& f = FaultInjection();
  std::lock_guard guard(f.lock);
  f.planned.clear();
}

void CheckInjectedFault(const std::string& operation, const std::string& name) {
  FaultInjectionState& f = FaultInjection();
  int due = 0;
  {
    std::lock_guard guard(f.lock);
    for (auto it = f.planned.begin(); it != f.planned.end(); ++it) {
      if (it->operation != operation) continue;
      if (!MatchesPattern(name, it->pattern) && !MatchesPattern(BareName(name), it->pattern))
        continue;
      due = it->code;
      if (--it->remaining == 0) f.planned.erase(it);
      break;
    }
  }
  if (due != 0) throw Failure(due, "injected " + operation + " fault on " + name);
}

}  // namespace tally
