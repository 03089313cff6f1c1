/*
 * Checks how a typed file name is split into drive, directory, name and extension, using a table
 * of names with their expected parts, and that joining the parts gives back the same text.
 */
#include <gtest/gtest.h>

#include "platform/dos_files.h"

namespace tally {
namespace {

struct SplitCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
};

TEST(SplitFileName, TakesDriveDirectoryNameAndExtensionApart) {
  // The last dot after the last separator starts the extension, so A.B.C gives A.B and .C, while
  // the dot in DIR.X\NAME belongs to the directory. Two dots alone are a name. Both kinds of slash
  // separate, and the parts keep their colon, slash and dot.
  const SplitCase cases[] = {
      {"A:\\VIDEOFLE.TLD", "A:", "\\", "VIDEOFLE", ".TLD"},
      {"A:\\DATA\\VIDEOFLE.TLD", "A:", "\\DATA\\", "VIDEOFLE", ".TLD"},
      {"TALLY.API", "", "", "TALLY", ".API"},
      {"C:\\TALLY\\TL1.DOC", "C:", "\\TALLY\\", "TL1", ".DOC"},
      {"ZEVAVODR", "", "", "ZEVAVODR", ""},
      {"b:REPORT.RPT", "b:", "", "REPORT", ".RPT"},
      {"A:", "A:", "", "", ""},
      {".RPT", "", "", "", ".RPT"},
      {"REPORT.", "", "", "REPORT", "."},
      {"DIR.X\\NAME", "", "DIR.X\\", "NAME", ""},
      {"sub/dir/file.txt", "", "sub/dir/", "file", ".txt"},
      {"A.B.C", "", "", "A.B", ".C"},
      {"\\", "", "\\", "", ""},
      {"..", "", "", "..", ""},
      {"", "", "", "", ""},
      {"X", "", "", "X", ""},
  };
  for (const SplitCase& c : cases) {
    const FileNameParts parts = SplitFileName(c.path);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
    // Joined again, the parts give back the name typed.
    EXPECT_EQ(parts.drive + parts.directory + parts.name + parts.extension, c.path);
  }
}

}  // namespace
}  // namespace tally
