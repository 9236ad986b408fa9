#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace z3::content {

// Every file of the pack, by the relative path the game asks for ("TEXTE/SfxInfo.ini"). Kept
// sorted so that the package directory and the loose tree come out the same on every run.
class PackOutput {
public:
    void Add(std::string path, std::vector<std::uint8_t> bytes);
    void AddText(std::string path, std::string_view text);
    bool Has(std::string_view path) const;
    const std::vector<std::uint8_t>* Find(std::string_view path) const;
    const std::map<std::string, std::vector<std::uint8_t>>& files() const { return files_; }

    // The size in texels and the detail of each picture file added through AddPicture (masks
    // included), so that a second drawing at another detail can be checked against the first.
    struct PictureNote {
        int width = 0, height = 0, detail = 1;
    };
    void NotePicture(const std::string& path, PictureNote note) { pictures_[path] = note; }
    const std::map<std::string, PictureNote>& pictures() const { return pictures_; }

    // The package image of every file, in path order.
    std::vector<std::uint8_t> PackageBytes() const;
    // Writes the loose tree and "ZANDREL3.VF" under outDir; false (and a message in error) on failure.
    bool WriteAll(const std::string& outDir, std::string& error) const;

private:
    std::map<std::string, std::vector<std::uint8_t>> files_;
    std::map<std::string, PictureNote> pictures_;
};

// Writes one file, creating its folders.
bool WriteSingleFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace z3::content
