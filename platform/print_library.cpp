/*
 * Opens the spooler's client library at run time and hands out a table of its functions. One
 * process-wide state remembers whether a load was tried and whether every symbol was found, so the
 * first request does the work and later ones get the same pointer or null. Naming another library
 * clears both flags, which makes the next request load again.
 */
#include "platform/print_library.h"

#include <dlfcn.h>

#include <string>

namespace tally {
namespace {

struct PrintLibraryState {
  bool tried = false;
  bool loaded = false;
  std::string name = kPrintLibraryName;
  PrintLibrary functions{};
};

PrintLibraryState& State() {
  static PrintLibraryState state;
  return state;
}

// The function type is deduced from the table's field, so the cast follows the header's
// declaration.
template <class Function>
bool Bind(void* handle, const char* symbol, Function& out) {
  out = reinterpret_cast<Function>(::dlsym(handle, symbol));
  return out != nullptr;
}

bool BindAll(void* handle, PrintLibrary& f) {
  return Bind(handle, "cupsGetNamedDest", f.getNamedDest) && Bind(handle, "cupsGetOption", f.getOption) &&
         Bind(handle, "cupsFreeDests", f.freeDests) && Bind(handle, "cupsLastErrorString", f.lastErrorString) &&
         Bind(handle, "cupsServer", f.server) && Bind(handle, "cupsEncryption", f.encryption) &&
         Bind(handle, "ippPort", f.port) && Bind(handle, "httpConnect2", f.connect) &&
         Bind(handle, "httpClose", f.close) && Bind(handle, "httpError", f.error) &&
         Bind(handle, "cupsCreateJob", f.createJob) && Bind(handle, "cupsStartDocument", f.startDocument) &&
         Bind(handle, "cupsWriteRequestData", f.writeRequestData) &&
         Bind(handle, "cupsFinishDocument", f.finishDocument) && Bind(handle, "cupsCancelJob2", f.cancelJob);
}

}  // namespace

const PrintLibrary* LoadPrintLibrary() {
  PrintLibraryState& s = State();
  if (!s.tried) {
    // Set before the attempt, so a failed load is not repeated: a library installed later in the
    // run goes unnoticed.
    s.tried = true;
    // Kept for the rest of the run: a job may be open at any time.
    if (void* handle = ::dlopen(s.name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      s.loaded = BindAll(handle, s.functions);
      if (!s.loaded) ::dlclose(handle);
    }
  }
  return s.loaded ? &s.functions : nullptr;
}

void SetPrintLibraryNameForTesting(const char* name) {
  PrintLibraryState& s = State();
  s.name = name != nullptr ? name : kPrintLibraryName;
  s.tried = false;
  s.loaded = false;
}

}  // namespace tally
