#pragma once
// The generated pack as the game reads it: its package, and the text tables loaded from it.
#include "data/game_tables.h"
#include "data/package_file.h"
#include "sound/audio_sample.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace z3::content {

// A sample's values of full scale, 8- or 16-bit, as the mixer reads them.
inline std::vector<double> SampleValues(const AudioSample& s) {
    std::vector<double> v;
    if (s.is16Bit()) {
        for (std::uint32_t i = 0; i + 1 < s.length; i += 2) v.push_back(std::int16_t(s.data[i] | s.data[i + 1] << 8) / 32768.0);
    } else {
        for (std::uint32_t i = 0; i < s.length; ++i) v.push_back(std::int8_t(s.data[i]) / 128.0);
    }
    return v;
}

class PackFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = PackageReader::Open(ZANDREL_PACK_DIR "/ZANDREL3.VF");
        ASSERT_NE(package_, nullptr);
        g_package = PackageReader::FromBytes(test::ReadAll(ZANDREL_PACK_DIR "/ZANDREL3.VF"));
        tables_ = std::make_unique<GameTables>();
        LoadTextTables(*tables_);
        g_package.reset();
    }
    static void TearDownTestSuite() {
        package_.reset();
        tables_.reset();
    }
    static std::optional<std::vector<std::uint8_t>> Entry(std::string_view path) {
        auto index = package_->Find(path);
        if (!index) return std::nullopt;
        return package_->Read(*index);
    }
    static bool Has(std::string_view path) { return package_->Find(path).has_value(); }

    static inline std::unique_ptr<PackageReader> package_;
    static inline std::unique_ptr<GameTables> tables_;
};

} // namespace z3::content
