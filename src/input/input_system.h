#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>

#include "input/key_code.h"
#include "input/key_record.h"

namespace z3 {

// Guards every queue, the repeat state and the modes: taken around the device poll, Update, the
// match key mapping, character pushes and the computer player's taps. Current events belong to the
// main thread alone.
inline std::mutex inputLock;

// The 256 key records and the text entry queue. Devices and the computer player queue events;
// the main thread moves them into the current events once per frame with one of the Updates.
class InputSystem {
public:
    InputSystem();

    void Press(KeyCode code, std::int32_t x, std::int32_t y);
    void Release(KeyCode code, std::int32_t x, std::int32_t y);
    void Tap(KeyCode code);
    // A tap only when nothing of the code is still waiting to be read.
    bool TapIfIdle(KeyCode code);

    // Outside the match: a latched press stays until taken, later events wait behind it.
    void UpdateScreen(std::uint32_t frameDeltaMs);
    // In the match: a latched record skips releases so that a waiting press is never hidden.
    void UpdateMatch(std::uint32_t frameDeltaMs);

    void Take(KeyCode code) { records_[code].current.type = kNoEvent; }
    bool IsPressed(KeyCode code) const { return records_[code].current.type == kPressEvent; }

    // Text entry off: the lowest code whose current event is a press (only keyboard keys and
    // buttons when filtered), character 0. Text entry on: the next queued entry's code and its
    // character with the accented capitals folded. 0 when there is none.
    KeyCode AnyKey(bool filtered, std::uint8_t& character);
    KeyCode AnyKey(bool filtered) { std::uint8_t ignored = 0; return AnyKey(filtered, ignored); }

    void SetTextEntryMode(bool on);
    bool textEntryMode() const { return textEntry_; }
    void PushCharacter(std::uint8_t latin1);

    // Repeat settings, repeat state, current event and queue of every record; latched flags stay.
    void ResetAll();
    void ClearQueue(KeyCode code) { records_[code].queue.clear(); }
    void ClearAllQueues();
    void ClearCharacterQueue() { characters_.clear(); }

    KeyRecord& record(KeyCode code) { return records_[code]; }
    const KeyRecord& record(KeyCode code) const { return records_[code]; }
    const std::deque<InputEvent>& characterQueue() const { return characters_; }

    void SetLatched(KeyCode code, bool latched) { records_[code].latched = latched; }
    void SetRepeat(KeyCode code, std::uint32_t delayMs, std::uint32_t intervalMs);

private:
    void Enqueue(KeyRecord& record, std::uint32_t type, std::int32_t x, std::int32_t y);
    static void StepRepeat(KeyRecord& record, std::uint32_t frameDeltaMs);
    static void Pop(KeyRecord& record);

    std::array<KeyRecord, kKeyCodeCount> records_;
    std::deque<InputEvent> characters_;
    bool textEntry_ = false;
};

// Folds the nine accented Latin-1 capitals the name entry cannot show to their plain letters.
std::uint8_t FoldAccentedCapital(std::uint8_t latin1);

// The program's key records.
extern InputSystem g_input;

} // namespace z3
