#pragma once
// The player's per-channel rules, shared by the row reader, the effects and the instrument step.
#include "sound/module_player.h"

namespace z3::player {

ModulePlayer& Player();
bool LinearPeriods();

int PeriodOfNote(const ChannelState& ch, int offset = 0);
void SetPeriod(ChannelState& ch, int period);   // kept within 1..31999, frequency flagged
void SetVolume(ChannelState& ch, int volume);   // kept within 0..64, volume flagged
void SetPanning(ChannelState& ch, int panning); // kept within 0..255, panning flagged

void TriggerNote(ChannelState& ch);
void NewNoteResets(ChannelState& ch);
void KeyOff(ChannelState& ch);
// The volume-column bytes that set a volume or a panning outright (reapplied by multi retrigger).
void ApplyVolumeByteSetters(ChannelState& ch);

void RunVolumeColumn(ChannelState& ch);
void RunEffect(ChannelState& ch);
void InstrumentStep(ChannelState& ch);

} // namespace z3::player
