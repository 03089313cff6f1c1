#pragma once
namespace tally {
// Runs the viewer on the topmost shown window when it is marked as help;
// otherwise returns at once. Closes the window at the end.
void RunHelpViewer();
}  // namespace tally
