/*
 * Loads the game's text catalogues into a GameTables record. Each catalogue is read through one
 * CatalogueReader, which remembers whether any came back empty, and its columns are copied into
 * fixed-size arrays. Head and blob catalogues lead on to a further part table for each owner.
 * DeriveTableCounts runs last, because it computes offsets and counts from what was loaded.
 */
#include "data/game_tables.h"
#include "data/text_table.h"

#include <algorithm>
#include <span>

namespace z3 {

// The record filled by the LoadTextTables overload that takes no argument.
GameTables g_tables;

namespace {

// Reads one catalogue file; `found` records whether every file of the catalogue was there.
class CatalogueReader {
public:
    TextTable Read(std::string_view fileName) {
        TextTable table = TextTable::Read(TextTablePath(fileName));
        // A table without rows counts as absent. The flag is never set back, so one such file
        // marks the whole load, yet the table is still returned and loading goes on.
        if (table.RowCount() == 0) complete_ = false;
        return table;
    }
    bool complete() const { return complete_; }

private:
    bool complete_ = true;
};

// Rows of several text columns into an array of fixed-size rows.
template <std::size_t Rows, std::size_t Columns>
void ReadTextRows(const TextTable& table, std::array<std::array<std::string, Columns>, Rows>& out) {
    // Runs over the size of the array, not of the table, so every element is assigned on each
    // load.
    for (std::size_t row = 0; row < Rows; ++row)
        for (std::size_t column = 0; column < Columns; ++column) out[row][column] = table.Text(row, column);
}

// Same walk as ReadTextRows, but each cell is requested with the caller's fallback, so that a
// speed table can default to something other than 0.
template <std::size_t Rows, std::size_t Columns>
void ReadIntegerRows(const TextTable& table, std::array<std::array<std::int32_t, Columns>, Rows>& out,
                     std::int32_t fallback) {
    for (std::size_t row = 0; row < Rows; ++row)
        for (std::size_t column = 0; column < Columns; ++column)
            out[row][column] = table.Integer(row, column, fallback);
}

// A head or blob table: up to parts.size() rows of two names and a position; rows beyond the
// table are cleared so that a reload never keeps stale parts.
template <std::size_t Rows>
std::int32_t ReadFigureTable(const std::string& fileName, std::array<FigurePart, Rows>& parts) {
    TextTable table;
    // An owner without a file name keeps the empty table, which clears all its parts and gives a
    // count of 0. These reads bypass CatalogueReader, so an absent part table does not affect the
    // result of LoadTextTables.
    if (!fileName.empty()) table = TextTable::Read(TextTablePath(fileName));
    // Surplus rows in the file are ignored. The returned count is this limited one, so it can be
    // used as a bound on the array.
    std::size_t kept = std::min(table.RowCount(), Rows);
    for (std::size_t row = 0; row < Rows; ++row) {
        // A fresh part for each row also resets the offsets, which stay at their defaults until
        // DeriveOffsets runs.
        FigurePart part;
        if (row < kept) {
            part.firstName = table.Text(row, 0);
            part.secondName = table.Text(row, 1);
            part.x = table.Integer(row, 2);
            part.y = table.Integer(row, 3);
        }
        parts[row] = std::move(part);
    }
    return static_cast<std::int32_t>(kept);
}

// Heads and blobs: a list of owners (table file name, reference x, y), each with its part table
// read right away.
template <std::size_t Owners, std::size_t Rows>
void ReadFigureOwners(const TextTable& table, std::array<std::string, Owners>& fileName,
                      std::array<std::int32_t, Owners>& referenceX, std::array<std::int32_t, Owners>& referenceY,
                      std::array<std::array<FigurePart, Rows>, Owners>& parts, std::array<std::int32_t, Owners>& count) {
    // The names must be filled in before the loop below, which opens one part table per name.
    table.ReadTextColumn(0, fileName);
    table.ReadIntegerColumn(1, referenceX, 0);
    table.ReadIntegerColumn(2, referenceY, 0);
    for (std::size_t n = 0; n < Owners; ++n) count[n] = ReadFigureTable(fileName[n], parts[n]);
}

// Turns each part's position into its distance from the owner's reference point, kept only when
// the part lies above and to the left of that point or level with it.
template <std::size_t Rows>
void DeriveOffsets(std::array<FigurePart, Rows>& parts, std::int32_t count, std::int32_t referenceX,
                   std::int32_t referenceY) {
    for (std::size_t row = 0; row < Rows; ++row) {
        FigurePart& part = parts[row];
        // Rows past the count hold no part, so their offsets are zeroed and their positions
        // ignored.
        if (std::int32_t(row) >= count) {
            part.offsetX = part.offsetY = 0;
            continue;
        }
        // 64-bit differences: positions come from files and may be anything.
        std::int64_t dx = std::int64_t(referenceX) - part.x;
        std::int64_t dy = std::int64_t(referenceY) - part.y;
        // Both differences must pass, or both offsets become 0. With reference (100, 80), a part
        // at (90, 70) gets (10, 10), but one at (110, 70) gets (0, 0) although its dy is valid.
        // The upper limit matters because INT32_MAX minus -1 no longer fits 32 bits.
        bool aboveLeft = dx >= 0 && dy >= 0 && dx <= INT32_MAX && dy <= INT32_MAX;
        part.offsetX = aboveLeft ? static_cast<std::int32_t>(dx) : 0;
        part.offsetY = aboveLeft ? static_cast<std::int32_t>(dy) : 0;
    }
}

// One past the last non-empty line.
template <std::size_t Lines>
std::int32_t UsedLines(const std::array<std::string, Lines>& lines) {
    // Searching from the end keeps blank lines in the middle: "a", "", "c" gives 3. The index runs
    // one ahead because an unsigned counter cannot go below 0 to end the loop.
    for (std::size_t i = Lines; i > 0; --i)
        if (!lines[i - 1].empty()) return static_cast<std::int32_t>(i);
    return 0;
}

} // namespace

std::string TextTablePath(std::string_view fileName) {
    return "TEXTE/" + std::string(fileName);
}

bool LoadTextTables() { return LoadTextTables(g_tables); }

// Fills the record in place and does not stop at an absent catalogue. A false result therefore
// means that at least one catalogue had no rows, not that nothing was loaded.
bool LoadTextTables(GameTables& t) {
    CatalogueReader reader;
    reader.Read("SfxInfo.ini").ReadTextColumn(0, t.sfxDisplayName);
    reader.Read("SfxFileName.ini").ReadTextColumn(0, t.sfxFileName);
    reader.Read("SfxPriority.ini").ReadIntegerColumn(0, t.sfxPriority, 0);
    reader.Read("MusicFileName.ini").ReadTextColumn(0, t.musicFileName);
    reader.Read("MusicName.ini").ReadTextColumn(0, t.musicName);
    reader.Read("BackGroundFileName.ini").ReadTextColumn(0, t.backgroundFileName);
    reader.Read("FiltreFileName.ini").ReadTextColumn(0, t.filterTableName);
    ReadTextRows(reader.Read("BackGroundInfo.ini"), t.arenaInfo);
    ReadTextRows(reader.Read("BlocsFileName.ini"), t.blockPictureName);
    ReadTextRows(reader.Read("BombesFileName.ini"), t.bombPictureName);
    reader.Read("PersoDialog.ini").ReadTextColumn(0, t.banterLine);
    {
        auto table = reader.Read("PersoDialogColor.ini");
        for (std::size_t n = 0; n < kCharacterCount; ++n) {
            auto channel = [&](std::size_t column) {
                // Clamping keeps an out-of-range number from spilling into the neighbouring
                // channel when the three are packed: 300, 128, 0 becomes 0xFF8000.
                return static_cast<std::uint32_t>(std::clamp(table.Integer(n, column), 0, 255));
            };
            t.dialogueColour[n] = channel(0) << 16 | channel(1) << 8 | channel(2);
        }
    }
    {
        auto table = reader.Read("PersoInfo.ini");
        for (std::size_t n = 0; n < kCharacterCount; ++n) {
            t.characterInfo[n][0] = table.Text(n, 0);
            t.characterInfo[n][1] = table.Text(n, 1);
            // The third column goes to an array of its own, apart from the two columns kept in
            // characterInfo.
            t.characterName[n] = table.Text(n, 2);
        }
    }
    {
        auto table = reader.Read("MeshesFileName.ini");
        // Both names come from the first row, side by side, where most catalogues put one entry on
        // each row.
        t.meshFileName[0] = table.Text(0, 0);
        t.meshFileName[1] = table.Text(0, 1);
    }
    {
        auto table = reader.Read("TextureFileName.ini");
        // One table feeds three parallel arrays, so the same index in each refers to the same row
        // of the file.
        table.ReadTextColumn(0, t.textureFolder);
        table.ReadTextColumn(1, t.textureFileName);
        table.ReadTextColumn(2, t.textureMaskFileName);
    }
    ReadTextRows(reader.Read("MiniBackgroundFileName.ini"), t.miniBackgroundName);
    // The speeds fall back to kDefaultArenaSpeed, while the other integer columns here fall back
    // to 0.
    reader.Read("ExplosionsSpeed.ini").ReadIntegerColumn(0, t.explosionSpeed, kDefaultArenaSpeed);
    ReadIntegerRows(reader.Read("BlocsSpeed.ini"), t.blockSpeed, kDefaultArenaSpeed);
    ReadFigureOwners(reader.Read("HeadFileName.ini"), t.headFileName, t.headReferenceX, t.headReferenceY,
                     t.headParts, t.headPartCount);
    {
        auto table = reader.Read("HeadAnimFileName.ini");
        for (std::size_t n = 0; n < kCharacterCount; ++n) {
            for (std::size_t k = 0; k < kHeadAnimationSlots; ++k) {
                // Names and kinds alternate along the row: slot 0 uses columns 0 and 1, slot 1
                // uses columns 2 and 3.
                t.headAnimName[n][k] = table.Text(n, 2 * k);
                t.headAnimKind[n][k] = table.Integer(n, 2 * k + 1, 0);
            }
        }
    }
    ReadFigureOwners(reader.Read("BlobsFileName.ini"), t.blobFileName, t.blobReferenceX, t.blobReferenceY,
                     t.blobParts, t.blobPartCount);
    ReadTextRows(reader.Read("DifficultyCredit.ini"), t.difficultyCredit);
    ReadTextRows(reader.Read("PersoCredit.ini"), t.characterCredit);
    ReadTextRows(reader.Read("PersoStory.ini"), t.storyLine);
    ReadTextRows(reader.Read("EndGame.ini"), t.endingLine);
    reader.Read("PersoName.ini").ReadIntegerColumn(0, t.nameSfx, 0);
    reader.Read("PersoLaught.ini").ReadIntegerColumn(0, t.laughSfx, 0);
    reader.Read("PersoSad.ini").ReadIntegerColumn(0, t.sadSfx, 0);
    reader.Read("PersoMaskOffset.ini").ReadIntegerColumn(0, t.headAlphaBoost, 0);
    // Must follow all the reads above: it needs the part counts, reference points, animation names
    // and text lines.
    DeriveTableCounts(t);
    return reader.complete();
}

// Uses only the contents of the record, so it can be run again after the tables have been changed,
// and repeating it gives the same result.
void DeriveTableCounts(GameTables& t) {
    for (std::size_t n = 0; n < kCharacterCount; ++n) {
        DeriveOffsets(t.headParts[n], t.headPartCount[n], t.headReferenceX[n], t.headReferenceY[n]);
        const auto& names = t.headAnimName[n];
        auto firstEmpty = std::find_if(names.begin(), names.end(), [](const std::string& s) { return s.empty(); });
        // Counts up to the first empty name, so a gap hides whatever follows: "a", "", "c" gives
        // 1. With no empty name, find_if returns the end and the count is the full number of
        // slots.
        t.headAnimCount[n] = static_cast<std::int32_t>(firstEmpty - names.begin());
    }
    for (std::size_t n = 0; n < kBlobCount; ++n) DeriveOffsets(t.blobParts[n], t.blobPartCount[n], t.blobReferenceX[n], t.blobReferenceY[n]);
    // Unlike the animation names, story and ending texts may contain blank lines, so they are
    // measured to their last used line.
    for (std::size_t row = 0; row < kStoryRows; ++row) t.storyLineCount[row] = UsedLines(t.storyLine[row]);
    for (std::size_t row = 0; row < kEndingCount; ++row) t.endingLineCount[row] = UsedLines(t.endingLine[row]);
}

} // namespace z3
