#include "utilities/text_viewer.h"

namespace lk::utilities {

// Arrives with the text viewer; until then nothing is shown.
// NOLINTBEGIN(performance-unnecessary-value-param)
void ViewTextFile(core::Program&, std::string) {}
void ReportMissingFile(core::Program&, std::string) {}
// NOLINTEND(performance-unnecessary-value-param)

}  // namespace lk::utilities
