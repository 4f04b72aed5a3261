/*
 * Tests how one setting is stored: SavableRecord turns a bool or float into a fixed byte layout
 * and back, and SavableValue keeps that record as Base64 text under a preference key. Constructing
 * a SavableValue reads the entry; a missing one is filled with the default, and a damaged one is
 * logged as a warning, replaced by the default and stored again. SetValue then stores and notifies
 * on each call. The expected texts are fixed constants, so a change of layout that still reads its
 * own output is caught as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "../TestPrefs.h"
#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Preferences.h"
#include "frame/audio/SavableValue.h"

using namespace frame;
using engine::Preferences;

namespace {

// One key for each record type; the cases below choose the key by type, so a record of the wrong
// type can be put under either.
constexpr const char* kBoolKey = "SoundManager.Audio.AudioController.soundEnabled";
constexpr const char* kFloatKey = "SoundManager.Audio.AudioController.musicVolume";
// The stored texts of true, false, 1 and 0.5, byte for byte the documented record layout.
constexpr const char* kTrueText = "AAEAAAD/////AQAAAAAAAAAEAQAAAA5TeXN0ZW0uQm9vbGVhbgEAAAAHbV92YWx1ZQABAQs=";
constexpr const char* kFalseText = "AAEAAAD/////AQAAAAAAAAAEAQAAAA5TeXN0ZW0uQm9vbGVhbgEAAAAHbV92YWx1ZQABAAs=";
constexpr const char* kOneText = "AAEAAAD/////AQAAAAAAAAAEAQAAAA1TeXN0ZW0uU2luZ2xlAQAAAAdtX3ZhbHVlAAsAAIA/Cw==";
constexpr const char* kHalfText = "AAEAAAD/////AQAAAAAAAAAEAQAAAA1TeXN0ZW0uU2luZ2xlAQAAAAdtX3ZhbHVlAAsAAAA/Cw==";

// Dereferences the decoded result unchecked, so it is only for texts known to be valid Base64.
std::vector<std::uint8_t> Bytes(const char* text) { return *engine::Base64::Decode(text); }
std::string Text(const std::vector<std::uint8_t>& bytes) { return engine::Base64::Encode(bytes); }

// Just the preferences are needed here; no harness is made, as nothing loads a scene or plays a
// sound.
class SavableValueTest : public ::testing::Test {
protected:
    FrameFixture fixture;
};

// The sizes follow from the layout: a bool has 51 bytes before the value, 1 for it and 1 at the
// end, which makes 53; a float has 50, 4 and 1, which makes 55.
TEST_F(SavableValueTest, WritesTheDocumentedRecordsAndReadsThemBack) {
    EXPECT_EQ(SavableRecord<bool>::Write(true).size(), 53u);
    EXPECT_EQ(SavableRecord<float>::Write(1.0f).size(), 55u);
    EXPECT_EQ(Text(SavableRecord<bool>::Write(true)), kTrueText);
    EXPECT_EQ(Text(SavableRecord<bool>::Write(false)), kFalseText);
    EXPECT_EQ(Text(SavableRecord<float>::Write(1.0f)), kOneText);
    EXPECT_EQ(Text(SavableRecord<float>::Write(0.5f)), kHalfText);

    // The smallest denormal would be lost if the value were rounded or written as short decimal
    // text. Negative zero equals zero in a comparison, so its sign is checked separately.
    for (float v : {0.0f, -0.0f, 0.25f, 1.0f, 3.5f, std::numeric_limits<float>::denorm_min()}) {
        auto back = SavableRecord<float>::Read(SavableRecord<float>::Write(v));
        ASSERT_TRUE(back) << v;
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
        EXPECT_EQ(*back, v);
    }
    EXPECT_EQ(SavableRecord<bool>::Read(Bytes(kTrueText)), true);
    // An empty optional is not equal to false, so this also fails if the record is refused.
    EXPECT_EQ(SavableRecord<bool>::Read(Bytes(kFalseText)), false);
}

TEST_F(SavableValueTest, EveryByteOutsideTheValueIsChecked) {
    // Any change of a header, name or end byte is refused, whichever byte it is.
    struct Layout {
        // The offset counts from zero, and all bytes outside the value's span must match exactly.
        const char* text;
        size_t valueAt, valueSize;
        // The two Read functions return different optional types. Lambdas without captures turn
        // into this one pointer type, so both layouts fit in one table.
        bool (*reads)(const std::vector<std::uint8_t>&);
    };
    const Layout layouts[] = {
        {kTrueText, 51, 1, [](const std::vector<std::uint8_t>& b) { return SavableRecord<bool>::Read(b).has_value(); }},
        {kOneText, 50, 4, [](const std::vector<std::uint8_t>& b) { return SavableRecord<float>::Read(b).has_value(); }},
    };
    for (const auto& layout : layouts) {
        auto good = Bytes(layout.text);
        // The unchanged record has to be readable first, or the refusals below would prove
        // nothing.
        ASSERT_TRUE(layout.reads(good));
        for (size_t i = 0; i < good.size(); ++i) {
            // Value bytes are left out because another value there can be a perfectly good record.
            if (i >= layout.valueAt && i < layout.valueAt + layout.valueSize) continue;
            auto bad = good;
            bad[i] ^= 0x01;
            EXPECT_FALSE(layout.reads(bad)) << layout.text << " byte " << i;
            // Starts from the good byte again, so one bit differs each time: first the lowest,
            // then the highest. With 52 fixed bytes in one layout and 51 in the other, 206 changed
            // records have to be refused.
            bad[i] = good[i] ^ 0x80;
            EXPECT_FALSE(layout.reads(bad)) << layout.text << " byte " << i;
        }
    }
}

// A record must not be converted to the type its reader wants: a stored 1.0 is not taken for true,
// nor true for a number.
TEST_F(SavableValueTest, NeitherLayoutReadsAsTheOther) {
    EXPECT_FALSE(SavableRecord<bool>::Read(Bytes(kOneText)));
    EXPECT_FALSE(SavableRecord<float>::Read(Bytes(kTrueText)));
}

// What a stored text gives, and that anything but a sound record is logged and stored again.
TEST_F(SavableValueTest, DamagedStoredTextsGiveTheDefaultAndAreRewritten) {
    // Patches the decoded bytes and encodes them again, so the text stays valid Base64 and the
    // damage lies in the record alone. The index must be inside the record.
    auto withByte = [](const char* text, size_t index, std::uint8_t value) {
        auto b = Bytes(text);
        b[index] = value;
        return Text(b);
    };
    // A negative delta cuts bytes off the end. A positive one puts zeros in front of the last
    // byte, so the end byte is still last and it is the length that is wrong.
    auto resized = [](const char* text, int delta) {
        auto b = Bytes(text);
        if (delta < 0) b.resize(b.size() - static_cast<size_t>(-delta));
        else b.insert(b.end() - 1, static_cast<size_t>(delta), 0);
        return Text(b);
    };
    auto floatOf = [](float v) { return Text(SavableRecord<float>::Write(v)); };

    // The default is true or 1 in each case. Most damaged records are built from false or 0.5, so
    // an expected 1 can come only from the default and not from reading the damaged value after
    // all.
    struct Case {
        const char* what;
        std::string stored;
        bool isBool;
        bool damaged;
        float expected;  // for bools: 0 or 1
    };
    // A bool byte must be 0 or 1, and a float must be finite; 2.5 passes because limits on volumes
    // are not this type's concern. A float text has 76 characters and ends in two padding signs,
    // which the cut to 74 removes.
    const std::vector<Case> cases = {
        {"true", kTrueText, true, false, 1},
        {"false", kFalseText, true, false, 0},
        {"bool value 2", withByte(kFalseText, 51, 2), true, true, 1},
        {"bool value 255", withByte(kFalseText, 51, 255), true, true, 1},
        {"record type", withByte(kFalseText, 0, 1), true, true, 1},
        {"root id", withByte(kFalseText, 1, 2), true, true, 1},
        {"major version", withByte(kFalseText, 9, 2), true, true, 1},
        {"class name length", withByte(kFalseText, 22, 15), true, true, 1},
        {"class name letter", withByte(kFalseText, 30, 'b'), true, true, 1},
        {"member name letter", withByte(kFalseText, 42, 'M'), true, true, 1},
        {"primitive type", withByte(kFalseText, 50, 2), true, true, 1},
        {"message end", withByte(kFalseText, 52, 12), true, true, 1},
        {"one byte short", resized(kFalseText, -1), true, true, 1},
        {"one byte long", resized(kFalseText, 1), true, true, 1},
        {"float record under a bool key", kOneText, true, true, 1},
        {"empty text", "", true, true, 1},
        {"not Base64", "not base64!", true, true, 1},
        {"Base64 without padding", std::string(kOneText).substr(0, 74), false, true, 1},
        {"Base64 with whitespace", std::string(" ") + kHalfText, false, true, 1},
        {"half", kHalfText, false, false, 0.5f},
        {"float above one is kept", floatOf(2.5f), false, false, 2.5f},
        {"float NaN", floatOf(std::numeric_limits<float>::quiet_NaN()), false, true, 1},
        {"float infinity", floatOf(std::numeric_limits<float>::infinity()), false, true, 1},
        {"float class name", withByte(kHalfText, 30, 'i'), false, true, 1},
        {"float member count", withByte(kHalfText, 36, 2), false, true, 1},
        {"float two bytes short", resized(kHalfText, -2), false, true, 1},
        {"bool record under a float key", kFalseText, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* key = c.isBool ? kBoolKey : kFloatKey;
        Preferences::SetString(key, c.stored);
        // A fresh capture for each case, so the count of warnings is that of this one
        // construction.
        engine::LogCapture log;
        float got = 0;
        if (c.isBool) {
            SavableValue<bool> value(key, true);
            got = value.Value() ? 1.0f : 0.0f;
            // Reading the stored value is not a change, so PrevValue does not take part in it.
            EXPECT_EQ(value.PrevValue(), true) << "the previous value keeps the default";
        } else {
            SavableValue<float> value(key, 1.0f);
            got = value.Value();
        }
        EXPECT_EQ(got, c.expected);
        // The warning matters most where the stored text stands for 1 itself, since the value
        // alone could not show that it was refused.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.damaged ? 1 : 0);
        const std::string rewritten = c.isBool ? kTrueText : kOneText;
        // A sound entry must stay exactly as it was; a damaged one becomes the default's text, so
        // the next start reads it without a warning.
        EXPECT_EQ(Preferences::GetString(key), c.damaged ? rewritten : c.stored);
    }
}

// The entry is a plain float and not a record in text. Its 0.25 is not adopted, although it would
// be a usable volume, and the entry is replaced by a text.
TEST_F(SavableValueTest, AnEntryOfAnotherTypeIsDamagedToo) {
    Preferences::SetFloat(kFloatKey, 0.25f);
    engine::LogCapture log;
    SavableValue<float> value(kFloatKey, 1.0f);
    EXPECT_EQ(value.Value(), 1.0f);
    EXPECT_TRUE(log.Contains("Saved value 'SoundManager.Audio.AudioController.musicVolume' is not a stored float; "
                             "the default is used and stored again"));
    EXPECT_EQ(Preferences::GetString(kFloatKey), kOneText);
}

TEST_F(SavableValueTest, FirstUseStoresTheDefaultAndEverySetStoresAndNotifies) {
    // Guards the test itself: with an entry left over, the constructor would read it instead of
    // storing the default.
    ASSERT_FALSE(Preferences::HasKey(kFloatKey));
    SavableValue<float> value(kFloatKey, 1.0f);
    EXPECT_EQ(Preferences::GetString(kFloatKey), kOneText);

    int changes = 0;
    value.OnChanged.Add([&] { ++changes; });
    value.SetValue(0.5f);
    EXPECT_EQ(value.PrevValue(), 1.0f);
    EXPECT_EQ(Preferences::GetString(kFloatKey), kHalfText);
    // Each set moves the current value to PrevValue, equal or not, so after the second set both
    // are 0.5. Callers that want no event for an equal value have to compare first, as
    // AudioController does for its switches.
    value.SetValue(0.5f);
    EXPECT_EQ(changes, 2) << "a set of the same value still stores and notifies";
    EXPECT_EQ(value.PrevValue(), 0.5f);

    // A new object takes 0.5 from the entry, while its previous value is the default it was given
    // and not the history of the first object.
    SavableValue<float> again(kFloatKey, 1.0f);
    EXPECT_EQ(again.Value(), 0.5f);
    EXPECT_EQ(again.PrevValue(), 1.0f);
}

// Caught by hand instead of with EXPECT_THROW, because the message is compared too, spelling
// included. The key is refused before anything is stored.
TEST_F(SavableValueTest, AnEmptyKeyFailsAtOnce) {
    try {
        SavableValue<bool> value("", true);
        FAIL() << "constructed without a key";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "empty playerPrefsPath in savebleValue");
    }
    EXPECT_FALSE(Preferences::HasKey(""));
}

}  // namespace
