// RunFormDialog on the delivered search dialog: the keys that end it, the
// help it shows, and the status it returns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"

namespace tally {
namespace {

#pragma pack(push, 1)
struct SearchBuffer {
  char text[30];
  std::int16_t formStatus;  // OK -1, Cancel -2, Help -3
};
#pragma pack(pop)

constexpr int kCancel = 3, kHelp = 4;

class FormDialogTest : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    HeadlessSetIdleLimit(200);
    testing::CopyStagedResources(dir_);
    // An odd address, as a packed buffer inside a record may have.
    buffer_ = reinterpret_cast<SearchBuffer*>(bytes_ + 1);
  }
  // The dialog as the program opens it: blank, status 1, the field focused.
  void Open() {
    if (window_ != 0 && WindowExists(window_)) CloseWindow(window_);
    std::memset(buffer_, ' ', sizeof *buffer_);
    ASSERT_EQ(LoadScreenHidden(kSearchScreen, library_), 1);
    window_ = LastLoadedScreenWindow();
    SetFormBuffer(window_, buffer_, sizeof *buffer_);
    ASSERT_EQ(LoadForm("TALLY.API", kSearchForm, window_), 1);
    Status().set(1);
    GoToField(1);
    DrawForm();
    ShowWindow(window_, 0, 0, 10, 40);
  }
  FormStatusWord Status() { return FormStatusOf(*buffer_); }
  // The status the dialog ends with; nullopt when the script ran out first.
  std::optional<int> Run(const FormDialog& dialog, const std::vector<std::uint16_t>& keys) {
    for (std::uint16_t k : keys) HeadlessPushKey(k);
    try {
      return RunFormDialog(dialog);
    } catch (const HeadlessScriptEnded&) {
      return std::nullopt;
    }
  }

  testing::TempDir dir_;
  HelpControl library_;
  alignas(2) unsigned char bytes_[sizeof(SearchBuffer) + 1] = {};
  SearchBuffer* buffer_ = nullptr;
  int window_ = 0;
};

TEST_F(FormDialogTest, ButtonsAndEscEndItWithTheirStatus) {
  struct Case {
    const char* what;
    int cancelButton;
    std::vector<std::uint16_t> keys;
    int status;
  };
  const std::vector<Case> cases = {
      {"OK by its letter", kCancel, {'k', 'i', 't', key::Tab, 'O'}, -1},
      {"Esc presses Cancel", kCancel, {'k', key::Esc}, -2},
      {"Esc without a Cancel button keeps the status", 0, {key::Esc}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    const FormDialog dialog{.status = Status(), .help = library_, .cancelButton = c.cancelButton};
    EXPECT_EQ(Run(dialog, c.keys), c.status);
    EXPECT_EQ(Status().get(), c.status);
  }
}

TEST_F(FormDialogTest, HelpShowsItsPageAndTheDialogGoesOn) {
  struct Case {
    const char* what;
    int helpButton, afterHelp;
    std::vector<std::uint16_t> keys;  // the script ends on the help page
    const char* page;
  };
  const std::vector<Case> cases = {
      {"F1 shows the focused field's page", 0, 1, {key::F1}, "Type the text to look for"},
      {"the Help button shows its own", 0, 1, {key::Tab, 'H'}, "close the dialog without searching"},
      // It presses the Help button where one is named, for the same page.
      {"F1 with a Help button", kHelp, 3, {key::F1}, "Type the text to look for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FormDialog dialog{.status = Status(),
                            .help = library_,
                            .cancelButton = kCancel,
                            .helpButton = c.helpButton,
                            .helpOutcome = -3,
                            .afterHelp = c.afterHelp};
    Open();
    EXPECT_EQ(Run(dialog, c.keys), std::nullopt);
    EXPECT_TRUE(testing::LastFrameShows(c.page)) << testing::LastFrameText();
    // Closing the page goes back to the dialog with its status put back.
    std::vector<std::uint16_t> back = c.keys;
    back.push_back(key::Esc);
    Open();
    EXPECT_EQ(Run(dialog, back), std::nullopt);
    EXPECT_FALSE(testing::LastFrameShows(c.page));
    EXPECT_EQ(Status().get(), c.afterHelp);
    EXPECT_EQ(Run(dialog, {key::Esc}), -2);
  }
}

}  // namespace
}  // namespace tally
