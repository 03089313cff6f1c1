#pragma once
// What stops a build: a message naming the source file and line.
#include <string>

namespace tally::res {

struct BuildError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& message);

}  // namespace tally::res
