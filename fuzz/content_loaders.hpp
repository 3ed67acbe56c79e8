// The same bytes read as every kind of content file: the input of the content fuzzer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrune_fuzz {

// Cars, race world, track, town layout, town look and settings: each reader either refuses the bytes with
// one line naming the file, or accepts them, and then what it read (and the track sampled from it) must hold
// to the ranges the readers promise. Anything else aborts. The race world finds its circuits, and the
// settings their defaults, in the content folder.
void readAsEveryContentFile(std::string_view bytes);

// The seeds, as paths: the shipped content files, and the refused files kept from earlier findings.
std::vector<std::string> contentSeedFiles(const std::string& sourceTree);

} // namespace kestrune_fuzz
