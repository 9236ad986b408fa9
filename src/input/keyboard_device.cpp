/*
 * Looks the scan code up in ScanCodeMap and passes nothing on while disabled or when the map gives
 * Unknown or None.
 */
#include "input/keyboard_device.h"

#include "input/input_system.h"
#include "input/scan_code_map.h"

namespace z3 {

void KeyboardDevice::Key(std::uint8_t scanCode, bool down) {
    if (disabled_) return;
    const auto code = static_cast<KeyCode>(ScanCodeMap[scanCode]);
    if (code == keys::Unknown || code == keys::None) return;
    if (down) input_.Press(code, 0, 0);
    else input_.Release(code, 0, 0);
}

} // namespace z3
