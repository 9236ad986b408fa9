#pragma once
#include <string_view>

namespace z3 {

// The single-instance guard: an advisory lock on a file named after the lock in the runtime
// directory ($XDG_RUNTIME_DIR, else /tmp). Held until the process ends.
enum class InstanceLockResult { Acquired, HeldByAnother, Unavailable };

InstanceLockResult AcquireInstanceLock(std::string_view name);

} // namespace z3
