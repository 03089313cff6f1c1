// stage_tally [--keep-settings] EXECUTABLE DIRECTORY
// Puts a copy of the freshly built executable into DIRECTORY as "tally",
// followed by its settings trailer: the delivered one, or with
// --keep-settings the trailer of the tally already staged there, so that a
// rebuild does not forget the user's settings.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/executable.h"
#include "platform/failure.h"

namespace {

const std::string kDeliveredTrailer = std::string("00000000") + std::string(14, '0') + "0" +
                                      std::string(5, ' ') + "\r\n";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The trailer of an already staged tally (the 28 bytes and what follows
// them), or "" when there is none worth keeping.
std::string StagedTrailer(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "";
  try {
    const std::uint64_t image = tally::ElfImageSize(path);
    const std::string bytes = ReadAll(path);
    if (bytes.size() < image + tally::kTrailerSize) return "";
    return bytes.substr(image);
  } catch (const tally::Failure&) {
    return "";
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool keep = false;
  int arg = 1;
  if (arg < argc && std::string(argv[arg]) == "--keep-settings") {
    keep = true;
    ++arg;
  }
  if (argc - arg != 2) {
    std::cerr << "usage: stage_tally [--keep-settings] EXECUTABLE DIRECTORY\n";
    return 2;
  }
  const std::string source = argv[arg];
  const std::string target = std::string(argv[arg + 1]) + "/tally";
  try {
    const std::uint64_t image = tally::ElfImageSize(source);
    std::string bytes = ReadAll(source);
    bytes.resize(image);
    std::string trailer = keep ? StagedTrailer(target) : "";
    if (trailer.empty()) trailer = kDeliveredTrailer;
    bytes += trailer;

    const std::string temp = target + ".new";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.flush();
      if (!out) throw tally::Failure(tally::code::DeviceIoError, "cannot write " + temp);
    }
    chmod(temp.c_str(), 0755);
    if (std::rename(temp.c_str(), target.c_str()) != 0)
      throw tally::Failure(tally::code::PathFileAccessError, "cannot rename " + temp);
  } catch (const tally::Failure& f) {
    std::cerr << "stage_tally: " << f.what() << "\n";
    return 1;
  }
  return 0;
}
