// libFuzzer entry: the bytes parsed by our JSON text parser and by nlohmann's, which must agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/json_text_twin.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string disagreement =
        kestrune_fuzz::jsonTextDisagreement({reinterpret_cast<const char*>(data), size});
    if (!disagreement.empty()) {
        std::fprintf(stderr, "json text fuzz: %s\n", disagreement.c_str());
        std::abort();
    }
    return 0;
}
