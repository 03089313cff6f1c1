// The command line before any screen: options, the monitor switch, and
// what is neither.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace tally {
namespace {

// Calls RunCommandLine with one argument at a time and checks three results together: the status,
// the text on out and the text on err. A refused argument gives 2 and a message on err; one left
// for the screen program gives nullopt and writes nothing.
TEST(CommandLine, ADashThatIsNoOptionGetsTheUsageAndStatusTwo) {
  struct Case {
    std::string arg;
    std::optional<int> status;  // nullopt: the screen program runs
  };
  const std::vector<Case> cases = {
      {"-h", 2}, {"--bogus", 2}, {"-", 2}, {"-x", 2}, {"--", 2}, {"-MC", 2},
      {"-M", std::nullopt}, {"-c", std::nullopt}, {"/M", std::nullopt}, {"xc", std::nullopt},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({c.arg}, out, err), c.status) << c.arg;
    EXPECT_EQ(out.str(), "") << c.arg;
    if (c.status) {
      // rfind from position 0 can match just at the start, so the message must open err; more
      // usage text may follow it.
      EXPECT_EQ(err.str().rfind("tally: " + c.arg + " is not an option\n\nUsage: tally", 0), 0u) << err.str();
    } else {
      EXPECT_EQ(err.str(), "") << c.arg;
    }
  }
}

TEST(CommandLine, HelpListsEveryExitStatus) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCommandLine({"--help"}, out, err), 0);
  const std::string help = out.str();
  const std::size_t status = help.find("Exit status: 0 ");
  ASSERT_NE(status, std::string::npos) << help;
  // The search starts at the status paragraph, so the same words earlier in the help do not count.
  for (const char* text : {"TALLY.API or TALLY.HLP cannot be found", "; 1 when", "; 2 when",
                           "128 + the signal's number"})
    EXPECT_NE(help.find(text, status), std::string::npos) << text;
}

}  // namespace
}  // namespace tally
