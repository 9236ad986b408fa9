#pragma once
#include <cstdint>
#include <optional>

#include "image/image.h"

namespace z3 {

// The screen wipes between screens. A fade-out covers the old screen and stays until the flow
// moves on; a fade-in takes the picture of the old screen (or a black plane) away and ends by
// itself. Kinds: 0..7 slide in one of eight directions, 8 nothing, 9 a pause without a picture,
// 10 and 11 fades.
struct TransitionState {
    bool transitionFadesIn = false;
    std::int32_t lastFadeOutKind = 0;
};
extern TransitionState g_transition;

inline constexpr const char* kTransitionName = "DECOR-TRANSITION";

// Builds the objects in g_layers.transition (made when missing, emptied first when not). A
// fade-in with a kind other than 9 uses `snapshot` when it holds a picture, and empties it.
void StartTransition(std::int32_t kind, bool fadeOut, std::optional<Image>& snapshot);
// Clears the layer and lets every "DECOR-TRANSITION" picture and mesh go.
void EndTransition();
// The fade-in a screen starts with: a slide in a random direction two times out of three,
// otherwise the fade (draws from LocalRandom).
void RandomFadeIn(std::optional<Image>& snapshot);

} // namespace z3
