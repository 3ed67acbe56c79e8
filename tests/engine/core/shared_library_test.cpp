// SharedLibrary: the first name that loads wins; what fails says why.
#include <gtest/gtest.h>

#include "engine/core/shared_library.hpp"

// Opens a library from a list of candidate names and looks up symbols in it, checking the error
// text whenever a step fails.
TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndFindsItsSymbols) {
    engine::SharedLibrary lib({"libkestrune-no-such-library.so", "libm.so.6"});
    ASSERT_TRUE(lib.isOpen()) << lib.error();
    using Cos = double (*)(double);
    // The symbol comes back untyped, so the cast must match the signature of the C function cos.
    auto cosine = reinterpret_cast<Cos>(lib.symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(lib.symbol("kestrune_no_such_symbol"), nullptr);
    EXPECT_NE(lib.error().find("kestrune_no_such_symbol"), std::string::npos) << lib.error();
}

TEST(SharedLibrary, NoNameLoadingLeavesItClosedWithEveryReason) {
    engine::SharedLibrary lib({"libkestrune-missing-a.so", "libkestrune-missing-b.so"});
    EXPECT_FALSE(lib.isOpen());
    EXPECT_NE(lib.error().find("libkestrune-missing-a.so"), std::string::npos) << lib.error();
    EXPECT_NE(lib.error().find("libkestrune-missing-b.so"), std::string::npos) << lib.error();
    // A lookup on a closed library gives null, even for a name that exists elsewhere.
    EXPECT_EQ(lib.symbol("cos"), nullptr);
}
