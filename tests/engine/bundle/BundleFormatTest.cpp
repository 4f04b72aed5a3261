/*
 * Checks the binary bundle layout from both ends: bytes made by BundleWriter must parse back to
 * the same files, and damaged or forged bytes must be refused. Well-formed bundles come from the
 * writer's Add and Write. Defects the writer would not produce come from BundleWriter::Assemble,
 * which joins a hand-written manifest to raw data. Both kinds go through the local Parse helper,
 * which also checks that a refusal comes with a reason.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/Crc32.h"
#include "engine/io/Json.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Wraps BundleFormat::Parse and holds every call in these tests to one rule: the error text is
// empty exactly when a manifest comes back. A test that wants the text itself passes error.
std::optional<BundleManifest> Parse(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    std::string why;
    auto manifest = BundleFormat::Parse(bytes, why);
    EXPECT_EQ(manifest.has_value(), why.empty());
    if (error) *error = why;
    return manifest;
}

TEST(BundleFormat, WhatTheWriterWritesReadsBack) {
    // The length is given because the text holds a NUL; without it the string would end after PNG,
    // at 4 bytes instead of 7.
    std::string picture("\x89PNG\0\1\2", 7);
    auto bytes = BundleWriter("forest", 3)
                     .Add("scenes/Forest.json", R"({"objects": []})")
                     .Add("pictures/leaf.png", picture)
                     .Add("empty.txt", "")
                     .Write();
    auto manifest = Parse(bytes);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->name, "forest");
    EXPECT_EQ(manifest->version, 3);
    ASSERT_EQ(manifest->files.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& entry : manifest->files) {
        auto data = BundleFormat::Data(bytes, *manifest, entry);
        contents.emplace_back(data.begin(), data.end());
    }
    // The files come back in the order they were added, and the empty one keeps its entry with no
    // bytes.
    EXPECT_EQ(contents, (std::vector<std::string>{R"({"objects": []})", picture, ""}));
}

TEST(BundleFormat, HostileOrUnsafePathsRefuseTheBundle) {
    const char* refused[] = {
        "../x.json", "/etc/x.json", "a/../../b.json", "a/./b.json", "./a.json", "a//b.json", "a/b.json/", "",
        "a\\..\\b.json", "scenes/.hidden.json", "sce\x01nes/a.json", "..", "a/..",
        // Code, or anything that is not data, never travels in a bundle.
        "lib/game.so", "scripts/run.lua", "run.sh", "noextension", "scenes/Forest.json.exe",
    };
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        std::string error;
        // The writer packs the bad path as it is given, so the refusal is the reader's.
        EXPECT_FALSE(Parse(BundleWriter("x").Add(path, "{}").Write(), &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
}

TEST(BundleFormat, PathsThatWouldOverwriteEachOtherRefuseTheBundle) {
    // In turn: an exact duplicate, names that differ in case, a file that is also needed as a
    // folder, and a case clash with another entry between the two. Names that differ in case are
    // one file on a case-insensitive disk.
    const std::vector<std::vector<std::string>> clashes = {
        {"a.json", "a.json"}, {"a.json", "A.JSON"}, {"a.json", "a.json/b.json"}, {"x/b.json", "x.json", "X/b.json"}};
    for (const auto& paths : clashes) {
        SCOPED_TRACE(paths.back());
        BundleWriter writer("x");
        for (const auto& p : paths) writer.Add(p, "{}");
        EXPECT_FALSE(Parse(writer.Write()));
    }
    // The near miss that has to pass: folder x and file x.json share a beginning but are different
    // names.
    EXPECT_TRUE(Parse(BundleWriter("x").Add("x/b.json", "{}").Add("x.json", "{}").Write()));
}

TEST(BundleFormat, EveryTruncationIsRefused) {
    auto good = BundleWriter("forest").Add("a.json", "{\"a\": 1}").Add("b.txt", "bee").Write();
    ASSERT_TRUE(Parse(good));
    // Covers every shorter length from 0 bytes up to one byte less than the whole, so a cut inside
    // the header, the manifest or the data is met alike.
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(Parse(cut)) << "cut to " << size;
    }
}

TEST(BundleFormat, DamagedOrForgedBundlesAreRefused) {
    auto good = BundleWriter("forest").Add("a.json", "{\"a\": 1}").Add("b.txt", "bee").Write();
    // Eleven bytes: a.json takes 0 to 7 and b.txt takes 8 to 10. The offsets and sizes in the
    // forged manifests below are variations on this split.
    auto data = Bytes("{\"a\": 1}bee");
    auto manifest = [](const std::string& files) {
        return R"({"name": "forest", "files": [)" + files + "]}";
    };
    // Writes one manifest entry. The numbers are unsigned and the path is not escaped, so the
    // cases with a negative size or a text offset spell out their JSON by hand.
    auto file = [](const char* path, std::uint64_t offset, std::uint64_t size, std::uint32_t crc) {
        return std::string(R"({"path": ")") + path + R"(", "offset": )" + std::to_string(offset) +
               R"(, "size": )" + std::to_string(size) + R"(, "crc": )" + std::to_string(crc) + "}";
    };
    const std::uint32_t a = Crc32::Of(std::string_view("{\"a\": 1}"));
    const std::uint32_t b = Crc32::Of(std::string_view("bee"));

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto flipped = good;
    // The length stays the same, so the sizes still add up and the checksum has to notice.
    flipped.back() ^= 0x20;
    cases.push_back({"a flipped data byte", flipped});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"a byte after the data", longer});
    auto badMagic = good;
    badMagic[0] = 'X';
    cases.push_back({"bad magic", badMagic});
    auto hugeManifest = good;
    ASSERT_GE(hugeManifest.size(), 12u);
    // Sets all four bytes of the manifest length, which gives 4294967295 in either byte order. The
    // assertion before it keeps the fill inside the vector.
    std::fill(hugeManifest.begin() + 8, hugeManifest.begin() + 12, std::uint8_t{0xFF});
    cases.push_back({"manifest length past the end", hugeManifest});
    std::vector<std::uint8_t> noise(4096);
    std::uint32_t seed = 12345;
    // A fixed seed gives the same noise on every run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the top byte is taken because the low bits of such a
    // generator repeat quickly.
    for (auto& byte : noise) byte = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    cases.push_back({"noise", noise});
    // An empty manifest and no data supply a proper beginning, so the noise is met after the magic
    // has matched.
    auto noisyBody = BundleWriter::Assemble("", {});
    noisyBody.insert(noisyBody.end(), noise.begin(), noise.end());
    cases.push_back({"magic then noise", noisyBody});
    cases.push_back({"manifest not JSON", BundleWriter::Assemble("{\"name\": ", data)});
    cases.push_back({"manifest an array", BundleWriter::Assemble("[]", data)});
    cases.push_back({"no files member", BundleWriter::Assemble(R"({"name": "forest"})", data)});
    cases.push_back({"hostile bundle name", BundleWriter::Assemble(R"({"name": "../forest", "files": []})", {})});
    // Byte 8 belongs to no file, yet the last entry still ends at 9 + 2 = 11, the end of the data.
    // The overlap below ends there too, with 7 + 4, so comparing the final end with the data
    // length would miss both.
    cases.push_back({"a gap", BundleWriter::Assemble(manifest(file("a.json", 0, 8, a) + "," + file("b.txt", 9, 2, b)), data)});
    cases.push_back({"an overlap", BundleWriter::Assemble(manifest(file("a.json", 0, 8, a) + "," + file("b.txt", 7, 4, b)), data)});
    cases.push_back({"an offset far past the data", BundleWriter::Assemble(manifest(file("a.json", 0, 8, a) + "," + file("b.txt", 4000000000ull, 3, b)), data)});
    // The size is the largest 64-bit value: 8 plus it wraps round to 7, which a plain offset plus
    // size check would take as inside the 11 bytes.
    cases.push_back({"a size past the end", BundleWriter::Assemble(manifest(file("a.json", 0, 8, a) + "," + file("b.txt", 8, 18446744073709551615ull, b)), data)});
    cases.push_back({"a wrong crc", BundleWriter::Assemble(manifest(file("a.json", 0, 8, a) + "," + file("b.txt", 8, 3, b + 1)), data)});
    cases.push_back({"a negative size", BundleWriter::Assemble(R"({"name": "forest", "files": [{"path": "a.json", "offset": 0, "size": -8, "crc": 0}]})", data)});
    // A parser that recurses once a level without a limit would run out of stack here; the bundle
    // has to be refused with an error instead.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    cases.push_back({"files nesting 200,000 arrays", BundleWriter::Assemble(R"({"name": "forest", "files": )" + deep + "}", data)});
    // The text before the NUL is the manifest accepted at the end of this test, so a reader that
    // stopped at the NUL would let the bundle through.
    cases.push_back({"a NUL in the manifest", BundleWriter::Assemble(manifest(file("a.json", 0, 8, a) + "," + file("b.txt", 8, 3, b)) + std::string(1, '\0') + "x", data)});
    cases.push_back({"a text offset", BundleWriter::Assemble(R"({"name": "forest", "files": [{"path": "a.json", "offset": "0", "size": 8, "crc": 0}]})", data)});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Parse(c.bytes));
    }
    // The hand-made layout itself is sound: only the defects above are refused.
    EXPECT_TRUE(Parse(BundleWriter::Assemble(manifest(file("a.json", 0, 8, a) + "," + file("b.txt", 8, 3, b)), data)));
}

}  // namespace
