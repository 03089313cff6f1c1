#pragma once
namespace tally {
// Sets the seven colours of the scheme for Shell().MonitorType.
void ApplyColourScheme();
}  // namespace tally
