#include "frontend/menu_pages.h"

namespace z3 {

// Not built yet: the flow shows an empty page.
void BuildMenuPage(MenuPage) {}

} // namespace z3
