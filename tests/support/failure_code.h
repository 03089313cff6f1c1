#pragma once
// The failure code an action throws, for tables of failing cases.
#include <functional>

#include "platform/failure.h"

namespace tally::testing {

// The code of the Failure `action` throws; 0 when it throws none.
inline int FailureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

}  // namespace tally::testing
