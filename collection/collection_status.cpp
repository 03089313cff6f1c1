#include "collection/collection_status.h"

#include "shell/services/status_line.h"

namespace tally {

void WriteCollectionStatus(std::string_view text, int width) {
  WriteStatusText(2, width < kCollectionStatusWidth ? width : kCollectionStatusWidth, text);
}

}  // namespace tally
