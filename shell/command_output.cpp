#include "shell/command_output.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "platform/executable.h"
#include "platform/failure.h"
#include "platform/program_files.h"
#include "platform/replacing_file.h"
#include "shell/services/shell_state.h"

namespace tally {

std::optional<std::string> OutputFileArgument(const std::string& arg) {
  if (arg.empty() || arg == "-") return std::nullopt;
  return arg;
}

bool WriteCommandOutput(const std::optional<std::string>& file, std::string_view bytes, std::ostream& out,
                        std::ostream& err) {
  if (!file) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out.flush()) return true;
    err << "tally: the output could not be written to standard output\n";
    return false;
  }
  // "./" keeps a name such as "A:X" the user's own file, not a drive.
  const std::string path = (*file)[0] == '/' ? *file : "./" + *file;
  try {
    const std::string program = Shell().executablePath.empty() ? ExecutablePath() : Shell().executablePath;
    if (const std::string reason = OwnFileReason(path, program); !reason.empty()) {
      err << "tally: " << *file << ": " << reason.substr(0, reason.find(". ") + 1) << " Nothing was written.\n";
      return false;
    }
    ReplacingFile f(path, false);
    f.write(bytes);
    f.commit();
  } catch (const Failure& failure) {
    err << "tally: " << failure.what() << "\n";
    return false;
  }
  return true;
}

bool LockForOutput(CollectionLock& lock, const char* dataFile, const char* collectionName, std::ostream& err) {
  if (lock.take(dataFile)) return true;
  err << "tally: " << collectionName << " is open in another Tallyhold; leave it there first. "
      << "Nothing was written.\n";
  return false;
}

bool UserLocaleIsUtf8() {
  const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  freelocale(user);
  return utf8;
}

}  // namespace tally
