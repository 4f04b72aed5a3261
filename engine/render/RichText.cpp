/*
 * Splits marked-up text into runs of one style each. Parse scans once, gathering characters in
 * pending, and hands each possible tag to Apply, which updates a copy of the current State. When
 * the tag is accepted, the gathered text is flushed under the old state before the copy replaces
 * it; when it is refused, its characters go on as text. Strip joins the text of the same runs.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length test keeps a lone quote mark from being taken as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<int> HexByte(std::string_view s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // The whole string must be consumed, so "1g" is refused instead of read as 1.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha starts at 1 for the six-digit form: #ff8000 gives 1, 0.502, 0, 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size() / 2; ++i) {
            auto b = HexByte(v.substr(i * 2, 2));
            if (!b) return std::nullopt;
            c[i] = *b / 255.0f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    static const std::pair<const char*, Color> kNamed[] = {
        {"black", {0, 0, 0}},         {"white", {1, 1, 1}},
        {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},          {"yellow", {1, 0.92f, 0.016f}},
        {"orange", {1, 0.5f, 0}},     {"purple", {0.63f, 0.13f, 0.94f}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
    };
    std::string name = Lower(v);
    for (auto& [n, c] : kNamed)
        if (name == n) return c;
    return std::nullopt;
}

std::optional<int> ParseSize(std::string_view v, int base) {
    v = Unquote(v);
    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    } else if (v.size() > 2 && v.substr(v.size() - 2) == "px") {
        v.remove_suffix(2);
    }
    float n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n <= 0) return std::nullopt;
    // Adding 0.5 before the cast rounds to nearest, and the result is at least 1. With base 30,
    // "150%" gives 45, "18.6px" gives 19 and "0.2" gives 1.
    return std::max(1, static_cast<int>(percent ? base * n / 100.0f + 0.5f : n + 0.5f));
}

// The styles in force at one point of the text. colors and sizes start with the base style at the
// bottom, while an empty links means no link. alpha is a single value, so it does not nest.
struct State {
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::vector<int> links;
    int bold = 0;
    std::optional<float> alpha;
};

// Applies one tag's meaning; false when it is not a tag we know, so it stays as text.
bool Apply(std::string_view tag, State& st, ParsedText& out, const TextStyle& style) {
    bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    auto eq = tag.find('=');
    std::string name = Lower(tag.substr(0, eq));
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    if (closing) {
        if (!value.empty()) return false;
        if (name == "color") {
            // The base entry is never popped because flush reads back(). A surplus closing tag is
            // still accepted and vanishes from the text.
            if (st.colors.size() > 1) st.colors.pop_back();
            return true;
        }
        if (name == "size") {
            if (st.sizes.size() > 1) st.sizes.pop_back();
            return true;
        }
        if (name == "link") {
            if (!st.links.empty()) st.links.pop_back();
            return true;
        }
        if (name == "b") {
            st.bold = std::max(0, st.bold - 1);
            return true;
        }
        if (name == "alpha") {
            st.alpha.reset();
            return true;
        }
        return false;
    }
    // A b tag with a value falls through to the end and stays as text.
    if (name == "b" && eq == std::string_view::npos) {
        ++st.bold;
        return true;
    }
    if (eq == std::string_view::npos) return false;
    if (name == "color") {
        auto c = ParseColor(value);
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (name == "alpha") {
        auto v = Unquote(value);
        if (v.size() != 3 || v.front() != '#') return false;
        auto b = HexByte(v.substr(1));
        if (!b) return false;
        st.alpha = *b / 255.0f;
        return true;
    }
    if (name == "size") {
        // Percentages refer to the base size, not the enclosing tag: with base 40, a 50% inside
        // another 50% is still 20.
        auto s = ParseSize(value, style.size);
        if (!s) return false;
        st.sizes.push_back(*s);
        return true;
    }
    if (name == "link") {
        // This writes to the result itself, not to the copied state, which works because a link
        // tag with a value is never refused after this point.
        out.links.emplace_back(Unquote(value));
        st.links.push_back(static_cast<int>(out.links.size()) - 1);
        return true;
    }
    return false;
}

}  // namespace

ParsedText RichText::Parse(std::string_view text, const TextStyle& style) {
    ParsedText out;
    State st;
    st.colors.push_back(style.color);
    st.sizes.push_back(style.size);
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run;
        run.text = std::move(pending);
        // A moved-from string has unspecified content, so it is cleared before reuse.
        pending.clear();
        run.color = st.colors.back();
        // An open alpha tag overrides the colour's own alpha, even that of a colour tag opened
        // after it.
        if (st.alpha) run.color.a = *st.alpha;
        run.bold = style.bold || st.bold > 0;
        run.size = st.sizes.back();
        run.link = st.links.empty() ? -1 : st.links.back();
        out.runs.push_back(std::move(run));
    };
    if (!style.rich) {
        pending.assign(text);
        flush();
        return out;
    }
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            auto close = text.find('>', i + 1);
            auto reopen = text.find('<', i + 1);
            // A '<' that meets another '<' before any '>' is plain text, so in "a < b <b>" only
            // the second one starts a tag.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                State changed = st;
                if (Apply(text.substr(i + 1, close - i - 1), changed, out, style)) {
                    flush();  // the text before the tag keeps the style it had
                    st = std::move(changed);
                    i = close + 1;
                    continue;
                }
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return out;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // This relies on a default TextStyle having rich set, since Parse otherwise returns the tags
    // as text.
    for (const auto& run : Parse(text, TextStyle{}).runs) out += run.text;
    return out;
}

}  // namespace engine
