// The generated pack against what the game loads: the manifest, the names the tables give, and
// every picture through the game's decoders.
#include "content/generator.h"
#include "data/game_tables.h"
#include "data/package_file.h"
#include "data/text_table.h"
#include "image/bmp_reader.h"
#include "image/jpeg_reader.h"
#include "image/pcx_reader.h"
#include "image/png_reader.h"
#include "support/temp_dir.h"
#include "pack_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>

namespace z3::content {
namespace {

class Pack : public PackFixture {
protected:
    // The game's rule for a picture name: PCX as named, anything else as BMP, PNG, then JPEG.
    static std::optional<std::string> PictureFile(const std::string& path) {
        std::string upper = path;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        if (upper.size() > 4 && upper.ends_with(".PCX")) return Has(path) ? std::optional(path) : std::nullopt;
        std::size_t dot = path.find_last_of('.'), slash = path.find_last_of("/\\");
        std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
        for (const char* ext : {".BMP", ".PNG", ".JPG"}) {
            if (Has(stem + ext)) return stem + ext;
        }
        return std::nullopt;
    }
};

TEST_F(Pack, ManifestTellsWhatThePackProvides) {
    auto bytes = test::ReadAll(ZANDREL_CONTENT_DIR "/manifest.ini");
    TextTable manifest = TextTable::Parse(std::span<const std::uint8_t>(bytes));
    ASSERT_GT(manifest.RowCount(), 0u);
    std::map<std::string, int> pending;
    for (std::size_t r = 0; r < manifest.RowCount(); ++r) {
        std::string kind = manifest.Text(r, 0), name = manifest.Text(r, 1), file = manifest.Text(r, 2), status = manifest.Text(r, 3);
        ASSERT_TRUE(status == "READY" || status == "PENDING" || status == "PROGRAM") << name << ": " << status;
        EXPECT_FALSE(manifest.Text(r, 4).empty()) << name << " says nothing of what uses it";
        if (status == "READY") {
            EXPECT_TRUE(Has(file)) << kind << " " << name << ": " << file << " is missing from the pack";
        } else if (status == "PENDING") {
            // Once a pending file is made, the manifest must say so.
            if (!file.empty()) {
                EXPECT_FALSE(Has(file)) << file << " is in the pack but still marked PENDING";
            }
            ++pending[kind];
        }
    }
    for (const auto& [kind, count] : pending) std::cout << "[ pending  ] " << count << " " << kind << " entries\n";
}

// Every name the tables and screens load is made: nothing is left PENDING. The failure lists
// what is still missing.
TEST_F(Pack, ManifestHasNothingLeftToMake) {
    auto bytes = test::ReadAll(ZANDREL_CONTENT_DIR "/manifest.ini");
    TextTable manifest = TextTable::Parse(std::span<const std::uint8_t>(bytes));
    std::string missing;
    for (std::size_t r = 0; r < manifest.RowCount(); ++r) {
        if (manifest.Text(r, 3) != "PENDING") continue;
        missing += "\n  " + manifest.Text(r, 0) + " " + manifest.Text(r, 1);
        if (!manifest.Text(r, 2).empty()) missing += " (" + manifest.Text(r, 2) + ")";
    }
    EXPECT_TRUE(missing.empty()) << "still pending:" << missing;
}

// The frame notes of the manifest ("16 frames 24 x 24 in a row", "64 frames 28 x 28, 8 a row")
// are how the screens cut the sheets: they must match the pictures.
TEST_F(Pack, ManifestFrameNotesMatchThePictures) {
    auto bytes = test::ReadAll(ZANDREL_CONTENT_DIR "/manifest.ini");
    TextTable manifest = TextTable::Parse(std::span<const std::uint8_t>(bytes));
    int checked = 0;
    for (std::size_t r = 0; r < manifest.RowCount(); ++r) {
        std::string file = manifest.Text(r, 2), note = manifest.Text(r, 5);
        int frames = 0, w = 0, h = 0, perRow = 0;
        if (manifest.Text(r, 3) != "READY" || std::sscanf(note.c_str(), "%d frames %d x %d", &frames, &w, &h) != 3) continue;
        // "N a row" after a comma gives the columns; anything else is one row.
        auto comma = note.find(", ");
        int matched = 0;
        if (comma == std::string::npos || std::sscanf(note.c_str() + comma + 2, "%d a row%n", &perRow, &matched) != 1 || matched == 0) {
            perRow = frames;
        }
        auto data = Entry(file);
        ASSERT_TRUE(data.has_value()) << file;
        bool hasAlpha = false;
        auto image = file.ends_with(".PNG") ? DecodePng(*data, hasAlpha) : file.ends_with(".BMP") ? DecodeBmp(*data) : DecodeJpeg(*data);
        ASSERT_TRUE(image.has_value()) << file;
        EXPECT_EQ(image->width, unsigned(perRow * w)) << file << ": " << note;
        EXPECT_EQ(image->height, unsigned((frames + perRow - 1) / perRow * h)) << file << ": " << note;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(Pack, EveryFileTheTablesNameIsThere) {
    const GameTables& t = *tables_;
    auto expectPicture = [](const std::string& path) { EXPECT_TRUE(PictureFile(path).has_value()) << path; };
    for (std::size_t i = 0; i < kTextureCount; ++i) {
        if (t.textureFileName[i].empty()) continue;
        expectPicture(t.textureFolder[i] + t.textureFileName[i]);
        if (!t.textureMaskFileName[i].empty()) expectPicture(t.textureFolder[i] + t.textureMaskFileName[i]);
    }
    for (std::size_t a = 0; a < kArenaCount; ++a) {
        expectPicture("TEXTURE/BACKGROUND/" + t.backgroundFileName[a]);
        EXPECT_TRUE(Has("TEXTE/" + t.filterTableName[a])) << t.filterTableName[a];
        for (int kind = 0; kind <= 6; ++kind) {
            for (const auto& prefix : t.blockPictureName[a]) expectPicture("TEXTURE/GAME/" + prefix + std::to_string(kind));
        }
        for (const auto& bomb : t.bombPictureName[a]) expectPicture("TEXTURE/BOMBES/" + bomb);
        for (const auto& mini : t.miniBackgroundName[a]) expectPicture("TEXTURE/MINI/" + mini);
    }
    for (std::size_t c = 0; c < kCharacterCount; ++c) {
        for (std::int32_t k = 0; k < t.headAnimCount[c]; ++k) expectPicture("TEXTURE/HEADS/" + t.headAnimName[c][std::size_t(k)]);
        for (std::int32_t p = 0; p < t.headPartCount[c]; ++p) expectPicture("TEXTURE/HEADS/" + t.headParts[c][std::size_t(p)].secondName);
    }
    EXPECT_TRUE(Has("MUSIQUE/MUSNULL.XM"));
}

// Every picture decodes with the game's readers; a mask beside a picture has the picture's size.
TEST_F(Pack, EveryPictureDecodesAndMasksFitTheirPictures) {
    std::size_t pictures = 0;
    for (std::size_t i = 0; i < package_->EntryCount(); ++i) {
        const std::string& name = package_->EntryName(i);
        if (!name.starts_with("TEXTURE/")) continue;
        auto bytes = package_->Read(i);
        ASSERT_TRUE(bytes.has_value()) << name;
        std::optional<Image> image;
        bool hasAlpha = false;
        if (name.ends_with(".PNG")) image = DecodePng(*bytes, hasAlpha);
        else if (name.ends_with(".BMP")) image = DecodeBmp(*bytes);
        else if (name.ends_with(".JPG")) image = DecodeJpeg(*bytes);
        else if (name.ends_with(".PCX")) image = DecodePcx(*bytes);
        ASSERT_TRUE(image.has_value()) << name << " does not decode";
        ++pictures;
        if (!name.ends_with("M.PCX")) continue;
        // NAMEM.PCX masks the picture NAME of another format.
        std::string stem = name.substr(0, name.size() - 5);
        auto owner = PictureFile(stem + ".X");
        if (!owner) continue;  // a mask named by a table for several pictures
        auto ownerBytes = Entry(*owner);
        ASSERT_TRUE(ownerBytes.has_value());
        std::optional<Image> picture;
        if (owner->ends_with(".PNG")) {
            picture = DecodePng(*ownerBytes, hasAlpha);
            EXPECT_FALSE(hasAlpha) << *owner << " has its own alpha, so its mask would be ignored";
        } else if (owner->ends_with(".BMP")) picture = DecodeBmp(*ownerBytes);
        else picture = DecodeJpeg(*ownerBytes);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, image->width) << name;
        EXPECT_EQ(picture->height, image->height) << name;
    }
    EXPECT_GT(pictures, 500u);
}

// The sharper pictures for a window twice the screen: each beside its plain picture, in the same
// format, with exactly twice its texels each way (the game lays them out in units of the plain one),
// and every full-screen backdrop the list promises is there.
TEST_F(Pack, DetailedPicturesAreTheirPlainPicturesAtTwiceTheSize) {
    const auto decode = [](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        bool hasAlpha = false;
        if (name.ends_with(".PNG")) return DecodePng(bytes, hasAlpha);
        if (name.ends_with(".BMP")) return DecodeBmp(bytes);
        if (name.ends_with(".PCX")) return DecodePcx(bytes);
        return DecodeJpeg(bytes);
    };
    std::size_t detailed = 0;
    for (std::size_t i = 0; i < package_->EntryCount(); ++i) {
        const std::string& name = package_->EntryName(i);
        if (!name.starts_with("X2/")) continue;
        const std::string plainName = name.substr(3);
        auto plainBytes = Entry(plainName);
        ASSERT_TRUE(plainBytes.has_value()) << name << " has no plain picture";
        auto fine = decode(name, *package_->Read(i));
        auto plain = decode(plainName, *plainBytes);
        ASSERT_TRUE(fine.has_value() && plain.has_value()) << name;
        EXPECT_EQ(fine->width, 2 * plain->width) << name;
        EXPECT_EQ(fine->height, 2 * plain->height) << name;
        ++detailed;
    }
    for (const char* backdrop : {"X2/TEXTURE/MENU/FOND.JPG", "X2/TEXTURE/MENU/TITLE-DECOR.PNG", "X2/TEXTURE/LOGO/LOGO1.JPG",
                                 "X2/TEXTURE/BACKGROUND/ARENA00.JPG", "X2/TEXTURE/MENU/DECORBIS.JPG"})
        EXPECT_TRUE(Has(backdrop)) << backdrop;
    EXPECT_GE(detailed, 30u);
}

// The cell grids the font loader cuts: 7 x 7 cells of 35 x 31 and 9 x 9 cells of 16 x 23, each
// with a one-pixel gap, starting one pixel in.
TEST_F(Pack, FontSheetsHaveTheirExactLayouts) {
    struct Case { const char* file; unsigned width, height; };
    for (Case c : {Case{"TEXTURE/FONTS/FONT1.PNG", 253, 225}, Case{"TEXTURE/FONTS/FONT2.BMP", 253, 225},
                   Case{"TEXTURE/FONTS/FONTSHADOW1.PNG", 253, 225}, Case{"TEXTURE/FONTS/FONT3.PNG", 154, 217}}) {
        auto bytes = Entry(c.file);
        ASSERT_TRUE(bytes.has_value()) << c.file;
        bool hasAlpha = false;
        auto image = std::string(c.file).ends_with(".BMP") ? DecodeBmp(*bytes) : DecodePng(*bytes, hasAlpha);
        ASSERT_TRUE(image.has_value()) << c.file;
        EXPECT_EQ(image->width, c.width) << c.file;
        EXPECT_EQ(image->height, c.height) << c.file;
    }
}

// Same sources, same bytes: a second run in this process gives the pack the build wrote.
TEST_F(Pack, GeneratorIsDeterministic) {
    PackOutput again;
    std::string error;
    ASSERT_TRUE(GeneratePack({ZANDREL_CONTENT_DIR, ""}, again, error)) << error;
    auto built = test::ReadAll(ZANDREL_PACK_DIR "/ZANDREL3.VF");
    EXPECT_EQ(again.PackageBytes() == built, true) << "the pack differs from the one the build wrote";
}

} // namespace
} // namespace z3::content
