#pragma once
#include <cstdint>

#include "input/board_keys.h"
#include "net/input_queues.h"
#include "net/panel_figures.h"
#include "net/wire_messages.h"

namespace z3 {

class InputSystem;
class NetSession;

// The scheduler of a network match: turns of framesPerTurn frames of frameMs each. The presses
// sampled at the start of turn k travel to the peer during turn k and are applied on both
// machines in turn k+1, the first half at its frame 0 and the second at its middle frame.
struct LockstepClock {
    std::uint32_t frameIndex = 0;
    std::uint32_t framesPerTurn = 1;
    std::uint32_t frameMs = 1;
    std::uint32_t turnStart = 0;
    std::uint32_t frameStart = 0;
    std::uint32_t frameEnd = 0;
    std::uint32_t summedMs = 0;  // the frames' processing time in this turn
    std::uint32_t lastRoundTrip = 0;
};

struct TurnSchedule {
    std::uint32_t frameMs = 1;
    std::uint32_t framesPerTurn = 1;
};

// The next turn from the figures both machines sent (the same two records on both, so the
// same result): the slower frame, and a turn long enough for the slower side's round trip.
TurnSchedule ScheduleTurn(const NetInputRecord& local, const NetInputRecord& remote);
// Frames one round trip lasts, plus one; at most 255.
std::uint32_t LatencyFrames(std::uint32_t roundTripMs, std::uint32_t averageFrameMs);

// Reads the local board's four keys twice at a turn start, so that a press and a second press
// queued behind it both count: [first, second] x PERMUTE, DOWN, LEFT, RIGHT.
KeySamples SampleLocalKeys(InputSystem& input, const BoardKeySet& keys);

enum class TurnOutcome { Continue, PeerLost, PeerQuit, Left, Closed };

class Lockstep {
public:
    explicit Lockstep(NetSession& session) : session_(session) {}

    // The first frame of a network match (not a return from the pause menu).
    void StartMatch();
    // The start of every match frame, in place of the local key mapping (under inputLock): at a
    // turn start the local keys are sampled; the applied presses are tapped on the boards' action
    // keys; the input system is updated. Returns the frame's fixed length, the frame delta.
    std::uint32_t BeginFrame(InputSystem& input, const BoardKeySet& localKeys, const ActionKeys& board1,
                             const ActionKeys& board2);
    // After BeginFrame: the turn's input goes to the peer once per turn.
    void SendTurnInput();
    // The end of every match frame: keeps the fixed frame clock, and at a turn end waits for the
    // peer's input and our acknowledged one, then schedules the next turn. stepFlag is set on the
    // frame that closed a turn.
    TurnOutcome EndFrame(bool& stepFlag);

    const LockstepClock& clock() const { return clock_; }
    std::uint32_t turnsCompleted() const { return turns_; }
    NetPanelFigures figures() const { return panel_.figures(); }
    // Nothing published: a match starts and ends with empty Ping and Latency.
    void ClearFigures() { panel_.ClearFigures(); }

private:
    void ReplayHalf(InputSystem& input, int half, const ActionKeys& local, const ActionKeys& remote);

    NetSession& session_;
    LockstepClock clock_;
    NetInputRecord local_;    // this turn's sample, sent at its start
    NetInputRecord stats_;    // the latency and frame time measured at the last turn end
    NetInputRecord applied_;  // the presses of the last turn, replayed in this one
    bool inputPending_ = false;
    std::uint32_t turns_ = 0;
    PanelFigureWindow panel_;  // round trip, turn length, input delay
};

} // namespace z3
