/*
 * Parses a catalogue as a stream of JSON events and looks up the entries kept from it. Parse runs
 * the SAX parser over a Reader, which follows its place with a depth counter, gathers the members
 * of one entry at a time and stores the entry when its object closes. Reader and Parse share the
 * error text by reference; the first complaint stays in it, and a handler that returns false stops
 * the parser. Finish must follow a successful parse, because a missing "entries" shows only at the
 * end.
 */
#include "engine/bundle/CatalogueDocument.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bundle/BundlePath.h"

namespace engine {
namespace {

bool IsKey(const std::string& key) {
    if (key.empty() || key.size() > CatalogueDocument::kMaxKeyLength) return false;
    return std::none_of(key.begin(), key.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters, refusing UTF-8 keys.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

std::optional<AssetKind> KindOf(const std::string& text) {
    if (text == "template") return AssetKind::Template;
    if (text == "data") return AssetKind::Data;
    if (text == "asset") return AssetKind::Asset;
    return std::nullopt;
}

using Json = nlohmann::json;

// Reads the document as it streams past, without building it: catalogues run to thousands of
// entries and are read at start-up and with every bundle.
class Reader final : public nlohmann::json_sax<Json> {
public:
    using Entries = std::unordered_map<std::string, CatalogueEntry>;

    // The error text must be empty at the start: Fail keeps text that is already there, and Finish
    // reads any text as failure.
    Reader(Entries& entries, std::string& error) : entries_(entries), error_(error) {}

    bool Finish() {
        if (!error_.empty()) return false;
        if (!sawEntries_) return Fail("'entries': missing");
        return true;
    }

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("boolean"); }
    bool number_integer(number_integer_t) override { return Scalar("integer"); }
    bool number_unsigned(number_unsigned_t) override { return Scalar("integer"); }
    bool number_float(number_float_t, const string_t&) override { return Scalar("number"); }
    bool binary(binary_t&) override { return Scalar("binary"); }

    bool string(string_t& value) override {
        if (skipping_ > 0 || depth_ != 3) return Scalar("string");
        // A repeated member replaces the earlier value.
        if (member_ == Member::Path) path_ = std::move(value), hasPath_ = true;
        else if (member_ == Member::Kind) kind_ = std::move(value), hasKind_ = true;
        return true;
    }

    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }

    bool end_object() override {
        if (skipping_ > 0) return Close();
        // Checked before Close, while the depth still says that an entry is ending.
        if (depth_ == 3 && !EndEntry()) return false;
        return Close();
    }

    bool key(string_t& name) override {
        // Names inside a skipped value are ignored, so a nested "path" cannot change which member
        // is being read.
        if (skipping_ > 0) return true;
        if (depth_ == 1) {
            nextIsEntries_ = name == "entries";
        } else if (depth_ == 2) {
            entryKey_ = std::move(name);
        } else if (depth_ == 3) {
            member_ = name == "path" ? Member::Path : name == "kind" ? Member::Kind : Member::Other;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        return Fail(std::string("not valid JSON: ") + e.what());
    }

private:
    enum class Member { Path, Kind, Other };

    bool Fail(std::string text) {
        if (error_.empty()) error_ = std::move(text);
        return false;
    }

    // A value that is not an object at a place that wants one, or a member of no interest.
    bool Scalar(const char* kind) {
        if (skipping_ > 0) return true;
        if (depth_ == 0) return Fail(std::string("expected an object, got ") + kind);
        if (depth_ == 1 && nextIsEntries_) return Fail("'entries' is not an object");
        if (depth_ == 2) return Fail("'" + entryKey_ + "': expected object, got " + kind);
        if (depth_ == 3 && member_ != Member::Other) {
            return Fail("'" + entryKey_ + "': '" + (member_ == Member::Path ? "path" : "kind") + "': expected string, got " +
                        kind);
        }
        return true;
    }

    // Wanted objects raise depth_; everything under an ignored member is counted in skipping_
    // instead. For {"meta": {"a": [1]}, "entries": {}}, meta sets skipping_ to 1 and the array
    // makes it 2, then the two closings bring it back to 0 with depth_ still 1.
    bool Open(bool object) {
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        bool wanted = depth_ == 0 || (depth_ == 1 && nextIsEntries_) || depth_ == 2;
        if (!wanted) {
            // Scalar words the refusal here, so an object given as "path" reads "expected string,
            // got object".
            if (depth_ == 3 && member_ != Member::Other) return Scalar(object ? "object" : "array");
            skipping_ = 1;  // a member of no interest, whatever it holds
            return true;
        }
        // Scalar refuses at all three wanted places, so an array never raises depth_ and end_array
        // only closes skipped ones.
        if (!object) return Scalar("array");
        if (depth_ == 1) {
            sawEntries_ = true;
            nextIsEntries_ = false;
        }
        if (depth_ == 2) {
            if (!IsKey(entryKey_)) return Fail("key '" + entryKey_ + "' is not a usable key");
            // Cleared for each entry, so one without a path cannot pass on the path of the entry
            // before it.
            hasPath_ = hasKind_ = false;
            member_ = Member::Other;
        }
        ++depth_;
        return true;
    }

    bool Close() {
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        --depth_;
        return true;
    }

    bool EndEntry() {
        if (!hasPath_) return Fail("'" + entryKey_ + "': 'path': missing");
        std::string why;
        if (!BundlePath::IsSafe(path_, &why)) return Fail("'" + entryKey_ + "': path refused: " + why);
        if (!hasKind_) return Fail("'" + entryKey_ + "': 'kind': missing");
        auto kind = KindOf(kind_);
        if (!kind) return Fail("'" + entryKey_ + "': kind '" + kind_ + "' is not template, data or asset");
        // The last of duplicate keys wins, and a second "entries" object adds to the first. The
        // moved-from strings are filled again before the next entry uses them.
        entries_.insert_or_assign(std::move(entryKey_), CatalogueEntry{std::move(path_), *kind});
        return true;
    }

    Entries& entries_;
    std::string& error_;
    int depth_ = 0;     // 1 in the document, 2 in entries, 3 in an entry
    int skipping_ = 0;  // nesting inside a value of no interest
    bool nextIsEntries_ = false;
    bool sawEntries_ = false;
    std::string entryKey_;
    Member member_ = Member::Other;
    std::string path_, kind_;
    bool hasPath_ = false, hasKind_ = false;
};

}  // namespace

// Gives the same words that KindOf accepts; the last return covers a value outside the enum.
const char* ToString(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template: return "template";
        case AssetKind::Data: return "data";
        case AssetKind::Asset: return "asset";
    }
    return "asset";
}

std::optional<CatalogueDocument> CatalogueDocument::Parse(std::string_view text, std::string& error) {
    CatalogueDocument out;
    error.clear();
    // The reader fills the result directly; on failure the partly filled document is dropped with
    // it.
    Reader reader(out.entries_, error);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const std::exception& e) {
        if (error.empty()) error = std::string("not valid JSON: ") + e.what();
    }
    // For {} parsing succeeds and Finish then refuses with "'entries': missing", while {"entries":
    // {}} gives an empty document.
    if (!parsed || !reader.Finish()) {
        if (error.empty()) error = "not valid JSON";
        return std::nullopt;
    }
    return out;
}

// The pointer leads into the map, so it must not be kept past the document's life.
const CatalogueEntry* CatalogueDocument::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
