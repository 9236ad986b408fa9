#pragma once
// A replay shown in the match scene at a speed of the watcher's choosing. Each match frame takes
// the scene one frame on, in the match screen's order (the camera before the rules, the layers
// after) and on that frame's own length: the camera's flight, the heads, the lights and the bursts
// run on the match's time. At 4x the scene sees four frames for every one drawn; paused it sees
// none and stands still; after a seek it stands where the match's scene stood at that frame.
#include <cstdint>
#include <functional>

#include "match/replay/replay_player.h"

namespace z3 {

class WatchedMatch {
public:
    struct Hooks {
        // After a seek back has built the scene anew in the cleared layers: the owner's own objects
        // of the main and overlay layers (a bar) go back in.
        std::function<void()> sceneRebuilt;
        // After each frame played at the watching speed (not those a seek skips).
        std::function<void(const ReplayPlayer&)> framePlayed;
    };

    // The scene over the player's match (CreateMatchScene) is built by whoever owns the screen.
    WatchedMatch(ReplayFile replay, void (*addHooks)(MatchHooks&), Hooks hooks);

    // Plays on by `screenMs` of the screen's time at `num`/`den` of the match's own speed: the
    // whole frames that time pays for, at most `mostFrames` of them. Nothing while paused.
    void PlayOn(std::uint32_t screenMs, std::uint32_t num, std::uint32_t den, int mostFrames);
    // Takes the rules and the scene to `frame` frames played; the sounds of the frames passed over
    // are not heard.
    void SeekTo(std::uint32_t frame);

    bool paused = false;

    ReplayPlayer& Player() { return player_; }
    const ReplayPlayer& Player() const { return player_; }

private:
    // The scene as a match screen builds it: a still camera (the scene puts its intro camera in its
    // place) and the scene over the match, in cleared layers.
    void RebuildScene();
    // The scene's part of one match frame around `rules` (which plays it, or has played it).
    void SceneFrame(std::uint32_t frameMs, const std::function<void()>& rules);

    ReplayPlayer player_;
    Hooks hooks_;
    std::uint64_t budget_ = 0;  // screen time owed to the match, times the speed's denominator
};

// The scene has nothing of its own left to play out: the camera has flown in and the boards have
// faded in, so from here on what it shows follows from the rule state alone.
bool MatchSceneSettled();

} // namespace z3
