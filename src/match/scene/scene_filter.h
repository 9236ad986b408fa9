#pragma once

namespace z3 {

class ScreenObject;

// Rows of the arena's filter table (TEXTE/FILTREnn.ini) and the elements they set.
enum FilterRow : int {
    kRowBackground = 0, kRowDecorFar = 1, kRowDecorNear = 2, kRowFrame1 = 6, kRowFrame2 = 7, kRowWindow = 8,
    kRowFrameLights = 9, kRowMeterLights = 10, kRowStock = 11, kRowStockMagic = 12, kRowChooser = 13,
    kRowSelector = 14, kRowLevelTitle = 15, kRowLevelDigits = 16, kRowLevelFlash = 17, kRowLineExplosion = 18,
    kRowExplosion = 19, kRowBombParts = 20, kRowFirstFigure = 21, kRowFirstParticles = 30, kRowFirstLaser = 35,
    kRowMixFlash = 40, kRowVortex = 41, kRowFreezeBar = 42, kRowFreezeFill = 43, kRowBlindTop = 44,
    kRowHeads = 47, kRowStartBanner = 48, kRowEndBanner = 49, kRowIntroFrame = 50, kRowIntroDecor = 51,
    kRowIntroVortex = 52,
};

// The arena's look for one element: its blend and colour words, its colour, and its brightness and
// opacity on top of what the object already has. Without a filter table (no row enabled at all)
// objects keep their own look; a table that switches a row off hides its element.
void ApplyArenaFilter(ScreenObject& object, int row);
// Looks at the arena's table once it is loaded for a match.
void NoteArenaFilter();

} // namespace z3
