#pragma once
#include <cstddef>
#include <cstdint>

namespace z3 {

// The GAME, SOUND and KEYS pages of the options menu, built into g_layers.menu (the flow clears it
// first). Every change goes into the settings at once; RETURN raises 19, 20 and 23.
void BuildGameOptionsPage();
void BuildSoundOptionsPage();
void BuildKeysOptionsPage();

// A binding button of the KEYS page carries its player (0, 1) and action (PlayerKeyAction) in its
// tag; other objects of the page have tag 0.
constexpr std::int32_t BindingTag(std::size_t player, std::size_t action) {
    return static_cast<std::int32_t>(1 + player * 4 + action);
}

} // namespace z3
