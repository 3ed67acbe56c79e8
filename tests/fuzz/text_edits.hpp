// Seeded random edits that keep most of a text's shape: the fuzz smoke tests' stand-in for mutations.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace kestrune_fuzz_smoke {

// One to four edits: a byte changed, up to eight bytes taken out, or one of `pieces` put in.
inline void editText(std::string& s, std::mt19937& rng, const std::vector<std::string>& pieces) {
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const std::size_t at = rng() % s.size();
        switch (rng() % 3) {
        case 0:
            s[at] = static_cast<char>(rng());
            break;
        case 1:
            s.erase(at, 1 + rng() % 8);
            break;
        default:
            s.insert(at, pieces[rng() % pieces.size()]);
            break;
        }
    }
}

} // namespace kestrune_fuzz_smoke
