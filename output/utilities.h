#pragma once
// The options menu's utilities on whole files: the data files backed up to a
// floppy drive, the program and its manuals copied to one, the manuals
// printed. Each returns to the options menu; failures go to the handler.
namespace tally {

void BackUpDataFiles();
void CopyProgramFiles();
void PrintDocumentation();

}  // namespace tally
