#include "utilities/text_viewer.h"

namespace lk::utilities {

// Arrives with the text viewer; until then nothing is shown.
void ViewTextFile(core::Program&, std::string) {}  // NOLINT(performance-unnecessary-value-param)
void ReportMissingFile(core::Program&, std::string) {
}  // NOLINT(performance-unnecessary-value-param)

}  // namespace lk::utilities
