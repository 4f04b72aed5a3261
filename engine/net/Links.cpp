/*
 * Decides which links may be opened, records those that pass and hands them to the current opener.
 * One lock guards both the record and the opener. Open returns true for an accepted link even when
 * no opener is set, and a reset clears the opener but keeps the record.
 */
#include "engine/net/Links.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine {
namespace {

struct Record {
    std::mutex mutex;
    std::vector<std::string> opened;
    Links::Opener opener;
};

Record& TheRecord() {
    static Record record;
    return record;
}

const bool kResetRegistered = (Engine::AddResetHook([] { Links::SetOpener({}); }), true);

// prefix must be given in lower case, as only text is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

}  // namespace

bool Links::IsAllowedScheme(std::string_view url) {
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters.
        return u <= 0x20 || u == 0x7F;
    });
    if (!clean) return false;
    // Plain http is left out on purpose: nothing the game links to should travel unencrypted.
    if (StartsWithNoCase(url, "https://")) {
        auto host = url.substr(8);
        return !host.empty() && host.front() != '/';
    }
    for (std::string_view scheme : {"market:", "amzn:", "mailto:"}) {
        // A scheme alone is refused: "market:" has 7 characters, so a link needs at least 8.
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

bool Links::Open(std::string_view url) {
    if (!IsAllowedScheme(url)) {
        Log::Warning("Refused to open a link with a scheme that is not allowed");
        return false;
    }
    Log::Message("Opening link " + std::string(url));
    auto& record = TheRecord();
    Opener opener;
    {
        std::lock_guard lock(record.mutex);
        record.opened.emplace_back(url);
        opener = record.opener;
    }
    // Called after the lock is released, so an opener may call back into Links without deadlock.
    if (opener) opener(url);
    return true;
}

void Links::SetOpener(Opener opener) {
    auto& record = TheRecord();
    std::lock_guard lock(record.mutex);
    record.opener = std::move(opener);
}

std::vector<std::string> Links::Opened() {
    auto& record = TheRecord();
    std::lock_guard lock(record.mutex);
    return record.opened;
}

void Links::ClearOpened() {
    auto& record = TheRecord();
    std::lock_guard lock(record.mutex);
    record.opened.clear();
}

}  // namespace engine
