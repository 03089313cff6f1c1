// tallyres: the resource compiler.
//   tallyres build SOURCE_DIR OUT_DIR   TALLY.API, TALLY.HLP and the manuals
//   tallyres header SOURCE_DIR FILE     the C++ header of the resource numbers
//   tallyres dump-api FILE              a compiled resource file as text
//   tallyres dump-hlp FILE              a compiled screen library as text
//   tallyres topics SOURCE_DIR          the help topics named, and their pages
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include "tools/tallyres/build_error.h"
#include "tools/tallyres/resource_build.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) tally::res::Fail(path, "cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Usage() {
  std::cerr << "usage: tallyres build SOURCE_DIR OUT_DIR\n"
               "       tallyres header SOURCE_DIR FILE\n"
               "       tallyres dump-api FILE\n"
               "       tallyres dump-hlp FILE\n"
               "       tallyres topics SOURCE_DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tally::res;
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  try {
    if (command == "build" && argc == 4) {
      const BuildResult result = CompileSources(argv[2]);
      for (const std::string& warning : result.warnings) std::cerr << warning << '\n';
      WriteOutputs(result, argv[3]);
      return 0;
    }
    if (command == "header" && argc == 4) {
      WriteIdsHeader(CompileSources(argv[2]), argv[3]);
      return 0;
    }
    if (command == "dump-api" && argc == 3) {
      std::cout << DumpApi(DecodeApi(ReadFile(argv[2])));
      return 0;
    }
    if (command == "dump-hlp" && argc == 3) {
      std::cout << DumpHlp(DecodeHlp(ReadFile(argv[2])));
      return 0;
    }
    if (command == "topics" && argc == 3) {
      const BuildResult result = CompileSources(argv[2]);
      std::set<std::string> named(result.references.begin(), result.references.end());
      for (const auto& [topic, number] : result.topics)
        std::cout << number << ' ' << topic << (named.count(topic) ? "" : "   (not named by any form or menu)") << '\n';
      for (const std::string& topic : named)
        if (!result.topics.count(topic)) std::cout << "missing " << topic << '\n';
      return 0;
    }
  } catch (const BuildError& error) {
    std::cerr << "tallyres: " << error.message << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "tallyres: " << error.what() << '\n';
    return 1;
  }
  return Usage();
}
