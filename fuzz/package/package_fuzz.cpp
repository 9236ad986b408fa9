// Any bytes are either refused as a package or give a directory whose every entry lies inside
// the file.
#include "data/package_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto package = z3::PackageReader::FromBytes(std::vector<std::uint8_t>(data, data + size));
    if (!package) return 0;
    for (std::size_t i = 0; i < package->EntryCount(); ++i) {
        if (!package->Find(package->EntryName(i))) std::abort();
        auto bytes = package->Read(i);
        if (bytes && bytes->size() > size) std::abort();
    }
    package->Find("TEXTE/SfxFileName.ini");
    return 0;
}
