#include "frontend/display_check.h"

namespace z3 {

void BuildDisplayCheckScreen() {}

} // namespace z3
