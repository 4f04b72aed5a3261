#include "engine/io/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string AsText(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(Base64, TestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(AsText(Base64::Decode(encoded)), plain);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(255 - i));
    auto encoded = Base64::Encode(bytes);
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    EXPECT_EQ(Base64::Decode(encoded), bytes);
}

TEST(Base64, DecodeIsStrict) {
    for (const char* bad : {
             "Zg",        // missing padding
             "Zg=",       // short padding
             "Zm9",       // length not a multiple of four
             "Zg===",     // too much padding
             "====",      // padding only
             "Z===",      // three padding characters
             "Zm=v",      // padding inside a group
             "Zg==Zg==",  // padding before the end
             "Zh==",      // stray bits under the padding
             "Zm9=",      // stray bits, one padding character
             "Zm9v\n",    // whitespace
             "Zm 9v",     // whitespace inside
             "Zm9-",      // URL-safe alphabet
             "Zm9_",
             "Zm9\x80",
         }) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace engine
