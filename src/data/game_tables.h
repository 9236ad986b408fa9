#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace z3 {

// Sizes of the content tables. Every array below has exactly these row counts; rows a file does not
// provide keep their defaults.
inline constexpr std::size_t kSoundEffectCount = 86;
inline constexpr std::size_t kMusicTrackCount = 28;
inline constexpr std::size_t kArenaCount = 20;
inline constexpr std::size_t kCharacterCount = 19;
inline constexpr std::size_t kBanterLinesPerCharacter = 22;
inline constexpr std::size_t kBanterLineCount = kCharacterCount * kBanterLinesPerCharacter;  // 418
inline constexpr std::size_t kTextureCount = 112;
inline constexpr std::size_t kBlockSpeedColumns = 14;
inline constexpr std::size_t kHeadAnimationSlots = 10;
inline constexpr std::size_t kBlobCount = 5;
inline constexpr std::size_t kGameLevelCount = 5;
inline constexpr std::size_t kCreditPagesPerLevel = 20;
inline constexpr std::size_t kDifficultyCreditRows = 100;
inline constexpr std::size_t kCreditPagesPerCharacter = 6;
inline constexpr std::size_t kCharacterCreditRows = kCharacterCount * kCreditPagesPerCharacter;  // 114
inline constexpr std::size_t kCreditPageLines = 9;
inline constexpr std::size_t kStoryParts = 3;
inline constexpr std::size_t kStoryRows = kStoryParts * kCharacterCount;  // 57
inline constexpr std::size_t kStoryLines = 40;
inline constexpr std::size_t kEndingCount = 3;
inline constexpr std::size_t kHeadPartRows = 60;
inline constexpr std::size_t kBlobPartRows = 5;

inline constexpr std::int32_t kDefaultArenaSpeed = 50;  // explosion and block speeds

// One row of a head or blob table: two part picture names, the part's position and, when the
// part lies above and left of the owner's reference position, its offset from that position.
struct FigurePart {
    std::string firstName;
    std::string secondName;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
};

// Everything the content text tables describe, filled once at start and read by every screen.
struct GameTables {
    // SfxInfo.ini, SfxFileName.ini, SfxPriority.ini
    std::array<std::string, kSoundEffectCount> sfxDisplayName;
    std::array<std::string, kSoundEffectCount> sfxFileName;
    std::array<std::int32_t, kSoundEffectCount> sfxPriority{};

    // MusicFileName.ini, MusicName.ini
    std::array<std::string, kMusicTrackCount> musicFileName;
    std::array<std::string, kMusicTrackCount> musicName;

    // Arenas: BackGroundFileName.ini, FiltreFileName.ini (name of the arena's blend table),
    // BackGroundInfo.ini (two lines for player selection), BlocsFileName.ini, BombesFileName.ini,
    // MiniBackgroundFileName.ini, ExplosionsSpeed.ini, BlocsSpeed.ini
    std::array<std::string, kArenaCount> backgroundFileName;
    std::array<std::string, kArenaCount> filterTableName;
    std::array<std::array<std::string, 2>, kArenaCount> arenaInfo;
    std::array<std::array<std::string, 3>, kArenaCount> blockPictureName;
    std::array<std::array<std::string, 2>, kArenaCount> bombPictureName;
    std::array<std::array<std::string, 3>, kArenaCount> miniBackgroundName;
    std::array<std::int32_t, kArenaCount> explosionSpeed{};
    std::array<std::array<std::int32_t, kBlockSpeedColumns>, kArenaCount> blockSpeed{};

    // Characters: PersoDialog.ini (row = character * 22 + k), PersoDialogColor.ini (0xRRGGBB),
    // PersoInfo.ini (two selection lines and the name the versus screen shows)
    std::array<std::string, kBanterLineCount> banterLine;
    std::array<std::uint32_t, kCharacterCount> dialogueColour{};
    std::array<std::array<std::string, 2>, kCharacterCount> characterInfo;
    std::array<std::string, kCharacterCount> characterName;

    // MeshesFileName.ini: kept, unused
    std::array<std::string, 2> meshFileName;

    // TextureFileName.ini: folder prefix, image file, optional mask file
    std::array<std::string, kTextureCount> textureFolder;
    std::array<std::string, kTextureCount> textureFileName;
    std::array<std::string, kTextureCount> textureMaskFileName;

    // HeadFileName.ini and the head tables it names
    std::array<std::string, kCharacterCount> headFileName;
    std::array<std::int32_t, kCharacterCount> headReferenceX{};
    std::array<std::int32_t, kCharacterCount> headReferenceY{};
    std::array<std::array<FigurePart, kHeadPartRows>, kCharacterCount> headParts;
    std::array<std::int32_t, kCharacterCount> headPartCount{};

    // HeadAnimFileName.ini: animation name and kind (1 laughing, 2 sad); the count is the number
    // of names before the first empty one
    std::array<std::array<std::string, kHeadAnimationSlots>, kCharacterCount> headAnimName;
    std::array<std::array<std::int32_t, kHeadAnimationSlots>, kCharacterCount> headAnimKind{};
    std::array<std::int32_t, kCharacterCount> headAnimCount{};

    // BlobsFileName.ini and the blob tables it names
    std::array<std::string, kBlobCount> blobFileName;
    std::array<std::int32_t, kBlobCount> blobReferenceX{};
    std::array<std::int32_t, kBlobCount> blobReferenceY{};
    std::array<std::array<FigurePart, kBlobPartRows>, kBlobCount> blobParts;
    std::array<std::int32_t, kBlobCount> blobPartCount{};

    // DifficultyCredit.ini (row = level * 20 + page), PersoCredit.ini (row = character * 6 + page - 1)
    std::array<std::array<std::string, kCreditPageLines>, kDifficultyCreditRows> difficultyCredit;
    std::array<std::array<std::string, kCreditPageLines>, kCharacterCreditRows> characterCredit;

    // PersoStory.ini (row = part * 19 + character), EndGame.ini; line counts up to the last
    // non-empty line
    std::array<std::array<std::string, kStoryLines>, kStoryRows> storyLine;
    std::array<std::int32_t, kStoryRows> storyLineCount{};
    std::array<std::array<std::string, kStoryLines>, kEndingCount> endingLine;
    std::array<std::int32_t, kEndingCount> endingLineCount{};

    // PersoName.ini, PersoLaught.ini, PersoSad.ini: sound effect numbers; PersoMaskOffset.ini
    std::array<std::int32_t, kCharacterCount> nameSfx{};
    std::array<std::int32_t, kCharacterCount> laughSfx{};
    std::array<std::int32_t, kCharacterCount> sadSfx{};
    std::array<std::int32_t, kCharacterCount> headAlphaBoost{};

    // Story lines of one part (0..2) for one character.
    std::int32_t StoryLineCount(std::size_t part, std::size_t character) const {
        return storyLineCount[part * kCharacterCount + character];
    }
    // Banter line k (0..21) of a character.
    const std::string& Banter(std::size_t character, std::size_t k) const {
        return banterLine[character * kBanterLinesPerCharacter + k];
    }
    // The two BlocsSpeed.ini columns of a block kind: kinds 0..4 use 2k and 2k+1, junk (5) uses
    // 12 and 13, bombs (6) 10 and 11.
    static constexpr std::size_t BlockSpeedColumn(std::size_t kind, std::size_t which) {
        return (kind <= 4 ? 2 * kind : kind == 5 ? 12 : 10) + which;
    }
};

extern GameTables g_tables;

// Reads the 29 content tables from TEXTE/ (the package when one is open), in catalogue order,
// with the head and blob tables, then derives the counts and offsets. Every value a file does not
// provide takes its default. True when every catalogue file was found and had rows; the game
// goes on either way.
bool LoadTextTables();
// The same into any record (tests, tools).
bool LoadTextTables(GameTables& tables);

// Story and ending line counts, head animation counts and the head and blob part offsets.
void DeriveTableCounts(GameTables& tables);

// The filter tables and the like: any table of TEXTE/ by file name.
std::string TextTablePath(std::string_view fileName);

} // namespace z3
