// libFuzzer entry: the bytes read as every kind of content file, circuits found in the source tree's content.
#include <cstddef>
#include <cstdint>

#include "engine/core/content_folder.hpp"
#include "fuzz/content_loaders.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setContentFolder(KESTRUNE_SOURCE_DIR "/content", "the source tree, for fuzzing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrune_fuzz::readAsEveryContentFile({reinterpret_cast<const char*>(data), size});
    return 0;
}
