/*
 * Splits script text into tokens and provides the UTF-8 helpers they need. Lexer::next skips
 * spaces, line splices and comments, noting whether a token starts a line or follows space. It
 * then dispatches on the first character to identifiers, numbers, strings or punctuation. Any
 * error becomes an Error token and moves the position to the end, so later calls return End.
 * restOfLine and skipToDirective give the preprocessor raw lines and let it skip text.
 */
#include "tools/rc/lexer.h"

#include <cstdio>

namespace rc {
namespace {

constexpr uint64_t kMaxNumber = 0xFFFFFFFF;

bool isIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base used, so it ends the digit loops at any non-digit.
    return 99;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

// Compares ASCII letters without regard to case, so 'not' matches the keyword NOT.
bool Token::isKeyword(std::string_view word) const {
    if (kind != TokenKind::Identifier || text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (upper(text[i]) != upper(word[i])) return false;
    }
    return true;
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80             ? 0
                    : (byte & 0xE0) == 0xC0 ? 1
                    : (byte & 0xF0) == 0xE0 ? 2
                    : (byte & 0xF8) == 0xF0 ? 3
                                            : -1;
        // Also fails when the sequence would run past the end: a lead byte that needs 3 more bytes
        // needs at least 4 bytes remaining.
        if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) return false;
        // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
        uint32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = cp << 6 | (next & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values past U+10FFFF and UTF-16 surrogates; for example, C0 80
        // decodes to 0, below the two-byte minimum of 0x80.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Writes cp in 1 to 4 bytes chosen by its range; for example, 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Lexer::Lexer(std::string_view text, int file, int firstLine)
    : text_(text), file_(file), line_(firstLine) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // byte-order mark
}

// Returns '\0' past the end, which no lexing loop accepts, so the loops stop there.
char Lexer::peek(size_t ahead) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

Token Lexer::make(TokenKind kind) {
    Token token;
    token.kind = kind;
    token.file = file_;
    token.line = line_;
    // These flags describe only the gap before this token and are cleared once the token is made.
    token.lineStart = atLineStart_;
    token.spaceBefore = spaceBefore_;
    atLineStart_ = false;
    spaceBefore_ = false;
    return token;
}

Token Lexer::error(std::string message) {
    Token token = make(TokenKind::Error);
    token.text = std::move(message);
    pos_ = text_.size();  // nothing more comes after an error
    return token;
}

bool Lexer::skipSpaceAndComments(Token& failure) {
    while (pos_ < text_.size()) {
        char c = peek();
        if (c == '\n') {
            ++line_, ++pos_;
            atLineStart_ = spaceBefore_ = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
            spaceBefore_ = true;
        } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
            pos_ += peek(1) == '\n' ? 2 : 3;  // a spliced line continues the logical line
            ++line_;
            spaceBefore_ = true;
        } else if (c == '/' && peek(1) == '/') {
            while (pos_ < text_.size() && peek() != '\n') ++pos_;
            spaceBefore_ = true;
        } else if (c == '/' && peek(1) == '*') {
            int startLine = line_;
            size_t end = text_.find("*/", pos_ + 2);
            if (end == std::string_view::npos) {
                line_ = startLine;
                // Reported at the line where the comment opens.
                failure = error("comment is not closed");
                return false;
            }
            for (size_t i = pos_; i < end; ++i) {
                // Newlines inside the comment are counted so that later tokens keep their line
                // numbers, and they also make the next token start a line.
                if (text_[i] == '\n') ++line_, atLineStart_ = true;
            }
            pos_ = end + 2;
            spaceBefore_ = true;
        } else {
            break;
        }
    }
    return true;
}

Token Lexer::next() {
    Token failure;
    if (!skipSpaceAndComments(failure)) return failure;
    if (pos_ >= text_.size()) return make(TokenKind::End);
    char c = peek();
    // Only an L right before a quote makes a wide string; L on its own, or Lx, is an identifier.
    if ((c == 'L' || c == 'l') && peek(1) == '"') {
        ++pos_;  // wide strings are strings like any other
        return lexString();
    }
    if (isIdentifierStart(c)) return lexIdentifier();
    if (c >= '0' && c <= '9') return lexNumber();
    if (c == '"') return lexString();
    return lexPunct();
}

Token Lexer::lexIdentifier() {
    Token token = make(TokenKind::Identifier);
    size_t start = pos_;
    while (isIdentifierChar(peek())) ++pos_;
    token.text = std::string(text_.substr(start, pos_ - start));
    return token;
}

Token Lexer::lexNumber() {
    Token token = make(TokenKind::Number);
    size_t start = pos_;
    int base = 10;
    // '0x' needs at least one hex digit. Otherwise a leading 0 means octal, so 017 is 15 and 09
    // becomes a bad number.
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
        base = 16;
        pos_ += 2;
        if (digitValue(peek()) >= 16) {
            return error("bad number '" + std::string(text_.substr(start, 2)) + "'");
        }
    } else if (peek() == '0') {
        base = 8;
    }
    uint64_t value = 0;
    while (digitValue(peek()) < base) {
        value = value * base + digitValue(peek());
        ++pos_;
        // Checked after each digit, so the value before a multiply is at most 0xFFFFFFFF and
        // cannot overflow 64 bits.
        if (value > kMaxNumber) return error("number too large");
    }
    while (peek() == 'L' || peek() == 'l' || peek() == 'U' || peek() == 'u') ++pos_;
    // L and U suffixes are skipped in any order and number; any letter or digit after them makes
    // the whole run a bad number, as with 12ab.
    if (isIdentifierChar(peek())) {
        while (isIdentifierChar(peek())) ++pos_;
        return error("bad number '" + std::string(text_.substr(start, pos_ - start)) + "'");
    }
    token.number = static_cast<int64_t>(value);
    // text keeps the spelling with its suffixes, such as 0x1FL.
    token.text = std::string(text_.substr(start, pos_ - start));
    return token;
}

bool Lexer::readEscape(std::string& out) {
    char c = peek(1);
    auto simple = [&](char value) {
        out += value;
        pos_ += 2;
        return true;
    };
    switch (c) {
        case 'n':
            return simple('\n');
        case 't':
            return simple('\t');
        case 'r':
            return simple('\r');
        case 'a':
            return simple('\a');
        case '\\':
            return simple('\\');
        case '"':
            return simple('"');
        default:
            break;
    }
    // \x takes up to 4 hex digits and a leading 0-7 takes up to 3 octal digits, so \x41 and \101
    // both give 'A'.
    int base = c == 'x' ? 16 : (c >= '0' && c <= '7') ? 8 : 0;
    if (base == 0 || (base == 16 && digitValue(peek(2)) >= 16)) {
        out += '\\';  // not an escape: the backslash stays, as in file names
        ++pos_;
        return true;
    }
    pos_ += base == 16 ? 2 : 1;
    uint32_t value = 0;
    for (int digits = 0; digits < (base == 16 ? 4 : 3) && digitValue(peek()) < base; ++digits) {
        value = value * base + digitValue(peek());
        ++pos_;
    }
    // Surrogate values cannot be written as UTF-8, so the string fails.
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    appendUtf8(out, value);
    return true;
}

Token Lexer::lexString() {
    Token token = make(TokenKind::String);
    size_t start = ++pos_;
    for (;;) {
        char c = peek();
        if (pos_ >= text_.size() || c == '\n') return error("string is not closed");
        // A doubled quote inside a string stands for one quote.
        if (c == '"' && peek(1) == '"') {
            token.text += '"';
            pos_ += 2;
        } else if (c == '"') {
            break;
        } else if (c == '\\') {
            if (!readEscape(token.text)) return error("escape names no character");
        } else {
            token.text += c;
            ++pos_;
        }
    }
    // raw is the text between the quotes as written, before escapes and doubled quotes are
    // resolved, and the UTF-8 check runs on it.
    token.raw = std::string(text_.substr(start, pos_ - start));
    ++pos_;
    if (!isValidUtf8(token.raw)) return error("text is not valid UTF-8 (scripts are UTF-8)");
    return token;
}

Token Lexer::lexPunct() {
    // Two-character operators are tried first, so '<=' is not read as '<' followed by '='.
    static constexpr std::string_view kTwo[] = {"==", "!=", "<=", ">=", "<<", ">>", "&&", "||"};
    static constexpr std::string_view kOne = ",|&^~+-*/%(){}<>=!#";
    Token token = make(TokenKind::Punct);
    for (auto two : kTwo) {
        if (text_.substr(pos_, 2) == two) {
            token.text = two;
            pos_ += 2;
            return token;
        }
    }
    char c = peek();
    if (kOne.find(c) == std::string_view::npos) {
        char shown[16];
        auto byte = static_cast<unsigned char>(c);
        // Printable ASCII is shown in quotes and any other byte as hex, so a tab shows as 0x09.
        if (byte >= 0x20 && byte < 0x7F) {
            std::snprintf(shown, sizeof shown, "'%c'", c);
        } else {
            std::snprintf(shown, sizeof shown, "0x%02X", byte);
        }
        return error(std::string("unexpected character ") + shown);
    }
    token.text = std::string(1, c);
    ++pos_;
    return token;
}

// Returns the rest of the logical line with each splice joined as a space, and consumes the
// newline so the next token starts a line.
std::string Lexer::restOfLine() {
    std::string line;
    while (pos_ < text_.size()) {
        char c = peek();
        if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
            pos_ += peek(1) == '\n' ? 2 : 3;
            ++line_;
            line += ' ';
        } else if (c == '\n') {
            ++pos_, ++line_;
            atLineStart_ = spaceBefore_ = true;
            break;
        } else {
            line += c;
            ++pos_;
        }
    }
    return line;
}

// Skips whole lines until one whose first non-blank character is '#', leaving the position on that
// '#'; returns false at the end of the text.
bool Lexer::skipToDirective() {
    while (pos_ < text_.size()) {
        while (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\f') ++pos_;
        if (peek() == '#') {
            atLineStart_ = true;
            return true;
        }
        restOfLine();
    }
    return false;
}

}  // namespace rc
