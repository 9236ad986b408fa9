#pragma once

namespace z3 {

class ScreenObject;

// An object's per-frame logic: a plain function, swapped for another to change state.
using Behaviour = void (*)(ScreenObject&);

// Holds one behaviour. An empty holder means "finished". Assigning copies the function only.
struct BehaviourHolder {
    Behaviour fn = nullptr;

    BehaviourHolder() = default;
    BehaviourHolder(Behaviour f) : fn(f) {} // NOLINT: assigning a function is the normal use
    explicit operator bool() const { return fn != nullptr; }
    bool operator==(const BehaviourHolder&) const = default;
};

} // namespace z3
