#pragma once
// The print spooler's client library, loaded the first time something
// prints or asks the printer's state: it brings some thirty libraries with
// it (TLS, Kerberos, service discovery), which a run that never prints
// should neither load nor keep in memory. Absent when it is not installed.
#include <cups/cups.h>

namespace tally {

struct PrintLibrary {
  decltype(&::cupsGetNamedDest) getNamedDest;
  decltype(&::cupsGetOption) getOption;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsLastErrorString) lastErrorString;
  decltype(&::cupsServer) server;
  decltype(&::cupsEncryption) encryption;
  decltype(&::ippPort) port;
  decltype(&::httpConnect2) connect;
  decltype(&::httpClose) close;
  decltype(&::httpError) error;
  decltype(&::cupsCreateJob) createJob;
  decltype(&::cupsStartDocument) startDocument;
  decltype(&::cupsWriteRequestData) writeRequestData;
  decltype(&::cupsFinishDocument) finishDocument;
  decltype(&::cupsCancelJob2) cancelJob;
};

// The soname of the Debian package libcups2 (libcups2t64 from Debian 13).
inline constexpr const char* kPrintLibraryName = "libcups.so.2";

// Loaded on the first call, then the same table; null when the library (or
// one of its functions) is missing. Never unloaded.
const PrintLibrary* LoadPrintLibrary();

// Tests: the next load tries this name instead of kPrintLibraryName (null:
// the real one again). A library loaded before stays mapped but unused.
void SetPrintLibraryNameForTesting(const char* name);

}  // namespace tally
