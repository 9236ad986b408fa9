#pragma once
#include "data/package_file.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <memory>

namespace z3::test {

// A temporary data directory made current for the test, with no package open; both the working
// directory and the process-wide package are restored afterwards.
class DataDirFixture {
public:
    DataDirFixture() : previousDir_(std::filesystem::current_path()), previousPackage_(std::move(g_package)) {
        std::filesystem::current_path(dir.path());
    }
    ~DataDirFixture() {
        std::filesystem::current_path(previousDir_);
        g_package = std::move(previousPackage_);
    }
    DataDirFixture(const DataDirFixture&) = delete;
    DataDirFixture& operator=(const DataDirFixture&) = delete;

    TempDir dir;

private:
    std::filesystem::path previousDir_;
    std::unique_ptr<PackageReader> previousPackage_;
};

} // namespace z3::test
