#include "presentation/story_screen.h"

namespace z3 {

void BuildStageStory(int) {}
void BuildFinalStory(int) {}

} // namespace z3
