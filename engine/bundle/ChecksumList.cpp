/*
 * Converts checksum lists between JSON text and pairs of name and crc, and searches them. Parse
 * builds the whole JSON value, then checks it item by item and stops at the first bad one, giving
 * its index from 0. Write puts both members out as strings, so a number that Parse read comes back
 * quoted.
 */
#include "engine/bundle/ChecksumList.h"

#include <optional>

namespace engine {
namespace {

std::optional<std::string> AsText(const Json::Value& value) {
    if (value.is_string()) return value.get<std::string>();
    // A crc given as 305 becomes "305", equal to one given in quotes.
    if (value.is_number()) return value.dump();  // integers keep every digit
    return std::nullopt;
}

}  // namespace

JsonResult<std::vector<ChecksumEntry>> ChecksumList::Parse(std::string_view text) {
    auto parsed = Json::Parse(text);
    if (!parsed) return {std::nullopt, "not valid JSON: " + parsed.error};
    const auto& list = *parsed.value;
    if (!list.is_array()) return {std::nullopt, std::string("expected an array, got ") + Json::KindName(list)};
    std::vector<ChecksumEntry> entries;
    entries.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        std::string where = "entry " + std::to_string(i);
        if (!item.is_object()) return {std::nullopt, where + ": expected an object, got " + Json::KindName(item)};
        ChecksumEntry entry;
        // Pointers to the fields let one body check both members; name comes first, so an empty
        // object reports 'name' missing.
        for (auto [key, field] : {std::pair{"name", &entry.name}, std::pair{"crc", &entry.crc}}) {
            auto it = item.find(key);
            if (it == item.end()) return {std::nullopt, where + ": '" + key + "' missing"};
            auto value = AsText(*it);
            if (!value) {
                return {std::nullopt, where + ": '" + key + "' is " + Json::KindName(*it) + ", not text or a number"};
            }
            *field = std::move(*value);
        }
        entries.push_back(std::move(entry));
    }
    return {std::move(entries), {}};
}

std::string ChecksumList::Write(const std::vector<ChecksumEntry>& entries) {
    Json::Value list = Json::Value::array();
    for (const auto& e : entries) {
        Json::Value item = Json::Value::object();
        item["name"] = e.name;
        item["crc"] = e.crc;
        list.push_back(std::move(item));
    }
    return Json::Write(list);
}

// The pointer leads into the caller's vector and lasts only until that is changed or destroyed.
const ChecksumEntry* ChecksumList::Find(const std::vector<ChecksumEntry>& entries, std::string_view name) {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace engine
