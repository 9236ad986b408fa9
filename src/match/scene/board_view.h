#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/screen_object.h"
#include "match/rules/match_constants.h"
#include "match/scene/sprite_pool.h"

namespace z3 {

class PlayerBoard;

// Everything of one board on the screen, laid out each frame from the board's rule state: the
// frame and its lights, the bonus meter, the bonus stock, the level and speed displays, the head
// and the next piece around it; inside the board window (clipped by the stencil), the blocks, the
// falling piece, bomb parts, explosions, figures, particles and bonus visuals; the chooser and the
// selector in their own windows. The rules know nothing of it.
class BoardView : public ScreenObject {
public:
    explicit BoardView(const PlayerBoard& board);
    void Update() override;
    void Draw() override;

    // 0..100: how far the board has faded in (the scene shows it once the camera has arrived).
    int shown = 100;

    // What the last update laid out (tests look at it).
    const SpritePool& Back() const { return back_; }
    const SpritePool& Clipped() const { return clipped_; }
    const SpritePool& Choosers() const { return choosers_; }
    const SpritePool& Front() const { return front_; }

private:
    void PlaceFramePieces();
    void LayOutFrame();
    void LayOutDisplays();
    void LayOutGrid();
    void LayOutDetonationLasers();
    void LayOutPieceFlashes();
    void LayOutChoosers();

    const PlayerBoard* board_;
    int side_;
    std::uint32_t clock_ = 0;                  // ms of scene time, for the looks the rules do not keep
    std::array<BlockKind, kCells> colourOf_;   // the colour a cell showed before its figure took it
    std::vector<std::uint16_t> order_;         // the particles in drawing order
    // The flashes an unstable piece bursts as it turns: where, and how long they have shown.
    struct PieceFlash {
        int x, y;
        std::uint32_t ageMs;
    };
    std::vector<PieceFlash> flashes_;
    // The frame's sprites: a picture centred on its place, or a tile by its top-left corner.
    struct FrameSprite {
        std::string picture;
        int x, y;
    };
    std::vector<FrameSprite> frame_;
    std::uint32_t flashesSeen_ = 0;

    ScreenObject window_, chooserWindow_, selectorWindow_;
    SpritePool back_;      // frame, panels, displays, head, preview: under everything
    SpritePool clipped_;   // inside the board window
    SpritePool choosers_;  // inside the chooser and selector windows
    SpritePool front_;     // masks, lights and the visuals that leave the window
};

} // namespace z3
