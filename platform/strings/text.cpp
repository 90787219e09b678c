/*
 * Converts text between UTF-8 and UTF-16, and compares or lower-cases UTF-8 without regard to
 * case. Each public function walks its input with decodeUtf8, which advances a shared position and
 * turns each malformed sequence into U+FFFD. Output goes back through appendUtf8, and case work
 * passes each decoded code point through foldCase's fixed table.
 */
#include "platform/strings/text.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing it; malformed input yields U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // `min` is the smallest code point that needs this length; anything smaller, such as C0 80 for
    // U+0000, is an overlong form.
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        // A continuation byte, or any byte from F8 up, cannot start a sequence, so that byte alone
        // becomes one U+FFFD.
        ++pos;
        return kReplacement;
    }
    size_t i = pos + 1;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            // Stops at the offending byte so that the next call decodes it afresh: E2 41 gives
            // U+FFFD and then 'A'.
            pos = i;
            return kReplacement;
        }
        // Each continuation byte adds six payload bits: E2 82 AC builds 0x2, then 0x82, then
        // 0x20AC.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    // The whole sequence is consumed before this check, so an overlong form, a value above
    // U+10FFFF or a surrogate gives a single U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Simple lower-case folding for the scripts the suite's texts use (Latin, Greek, Cyrillic);
// independent of the process locale so that comparisons are deterministic.
char32_t foldCase(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp < 0xC0) return cp;
    // Latin-1 capitals sit 0x20 below their small letters; 0xD7 is left out because it is no
    // letter.
    if (cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    // U+0130 (capital I with dot) has no simple lower case of its own; U+0131 is another letter.
    if (cp >= 0x100 && cp <= 0x137 && cp % 2 == 0 && cp != 0x130) return cp + 1;
    if (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) return cp + 1;
    if (cp >= 0x14A && cp <= 0x177 && cp % 2 == 0) return cp + 1;
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E && cp % 2 == 1) return cp + 1;
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
    return cp;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // This is enough for any input: each UTF-8 byte yields at most one UTF-16 unit, and a
    // four-byte sequence yields two.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = decodeUtf8(utf8, pos);
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t ca = foldCase(decodeUtf8(a, i));
        char32_t cb = foldCase(decodeUtf8(b, j));
        // Orders by folded code point value, not by any locale: 'abc' against 'ABD' gives -1 at
        // 'c' against 'd'.
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool equalsNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) == 0; }

std::string toLowerUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Malformed bytes come out as U+FFFD, so the result may differ in length from the input.
    for (size_t pos = 0; pos < text.size();) appendUtf8(out, foldCase(decodeUtf8(text, pos)));
    return out;
}

}  // namespace platform
