#pragma once
namespace tally {
// Sets the seven colours of the scheme for Shell().monitorType.
void ApplyColourScheme();
}  // namespace tally
