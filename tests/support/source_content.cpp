// Test and benchmark binaries read the source tree's content, as the game does when run from the build tree.
#include "engine/core/content_folder.hpp"

namespace {

const bool contentFolderSet =
    (engine::setContentFolder(KESTRUNE_SOURCE_DIR "/content", "the source tree, for tests"), true);

} // namespace
