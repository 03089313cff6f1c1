/*
 * Writes a collection's status text from column 2 at fixed width.
 */
#include "collection/collection_status.h"

#include "shell/services/status_line.h"

namespace tally {

void WriteCollectionStatus(std::string_view text) { WriteStatusText(2, kCollectionStatusWidth, text); }

}  // namespace tally
