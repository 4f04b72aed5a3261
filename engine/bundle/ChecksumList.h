#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"

namespace engine {

// One line of a server's checksum list: a file name and its crc, both as text.
struct ChecksumEntry {
    std::string name;
    std::string crc;

    bool operator==(const ChecksumEntry&) const = default;
};

// A checksum list ("checksum.json"): a JSON array of {"name": ..., "crc": ...}. Either member
// may be a number, which is taken as its text; other members are ignored. Anything else (not
// an array, an entry that is not an object, a member missing, null, a boolean, an array or an
// object) refuses the whole list.
class ChecksumList {
public:
    static JsonResult<std::vector<ChecksumEntry>> Parse(std::string_view text);
    static std::string Write(const std::vector<ChecksumEntry>& entries);
    // The first entry of that name, or none.
    static const ChecksumEntry* Find(const std::vector<ChecksumEntry>& entries, std::string_view name);
};

}  // namespace engine
