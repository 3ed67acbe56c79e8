// VideoAdLedger: counting asked shows and settling their ends.
#include "game/ads/video_ad_ledger.hpp"

#include "engine/core/runtime.hpp"

namespace game::ads {

VideoAdLedger& VideoAdLedger::of(engine::Runtime& runtime) {
    return runtime.keptScene().system<VideoAdLedger>();
}

void VideoAdLedger::asked(Placement p) {
    int& n = shows[static_cast<std::size_t>(p)];
    if (n < maxOpen) ++n;
}

bool VideoAdLedger::settle(Placement p, engine::ShowResult result) {
    int& n = shows[static_cast<std::size_t>(p)];
    // The count drops whatever the result, so a skipped video uses up its request too. After one
    // request, two finish reports give true (1 to 0), then false.
    if (n == 0) return false;
    --n;
    return result == engine::ShowResult::Finished;
}

} // namespace game::ads
