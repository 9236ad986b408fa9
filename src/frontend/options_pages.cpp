#include "frontend/options_pages.h"

namespace z3 {

void BuildGameOptionsPage() {}
void BuildSoundOptionsPage() {}
void BuildKeysOptionsPage() {}

} // namespace z3
