// Text forms of values: floats print short and read back to the same bits.
#include "engine/store/profile_value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Sends values through their text form and back. Floats go through formatFloat and parseFloat and
// are checked both ways, as exact text and as bits, so neither a longer spelling nor a lost digit
// passes. Type names make the same trip through typeName and parseTypeName.
TEST(ProfileValueTest, FloatTextIsShortAndReadsBackExactly) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatFloat(value), text);
        auto back = parseFloat(text);
        ASSERT_TRUE(back) << text;
        // Bits are compared because == holds -0 and 0 equal, which would let a lost sign through.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << text;
    }
    // NaN equals nothing, itself included, so it stays out of the table and only its being NaN is
    // checked.
    EXPECT_TRUE(std::isnan(*parseFloat(formatFloat(std::numeric_limits<float>::quiet_NaN()))));
}

TEST(ProfileValueTest, TypeNamesReadBack) {
    for (ValueType type : {ValueType::Int, ValueType::Float, ValueType::String})
        EXPECT_EQ(parseTypeName(typeName(type)), type);
    // Names match by exact case: this spelling yields no type.
    EXPECT_FALSE(parseTypeName("Int"));
    EXPECT_EQ(typeOf(ProfileValue(std::string("x"))), ValueType::String);
}

} // namespace
} // namespace engine
