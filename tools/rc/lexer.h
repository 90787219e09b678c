#pragma once
// Tokens of resource scripts and the headers they include: identifiers, numbers (decimal,
// 0x hex, 0 octal, with L/U suffixes), strings with the rc escapes (\" "" \n \t \r \a,
// a doubled backslash, \xHHHH and \ooo; any other backslash stays as written), punctuation,
// // and /* */ comments.
// Scripts are UTF-8; a text that is not valid UTF-8 is an error.

#include <cstdint>
#include <string>
#include <string_view>

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, End, Error };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, punctuation, decoded string (UTF-8), or error message
    std::string raw;   // a string as written between its quotes
    int64_t number = 0;
    bool lineStart = false;    // first token of its line: '#' here starts a directive
    bool spaceBefore = false;  // white space or a comment separates it from the previous token
    int file = 0;
    int line = 0;

    bool isPunct(std::string_view punct) const { return kind == TokenKind::Punct && text == punct; }
    // Keywords of the script language compare without case.
    bool isKeyword(std::string_view word) const;
};

class Lexer {
public:
    Lexer(std::string_view text, int file, int firstLine = 1);

    Token next();
    // The rest of the current line as written, continuation lines joined; the next token then
    // starts a line. Directives are read this way.
    std::string restOfLine();
    // In text that a conditional leaves out: skips lines up to one whose first non-blank
    // character is '#' (then next() returns that '#'). False at the end of the text.
    bool skipToDirective();

private:
    bool skipSpaceAndComments(Token& error);
    Token make(TokenKind kind);
    Token error(std::string message);
    Token lexNumber();
    Token lexString();
    Token lexIdentifier();
    Token lexPunct();
    bool readEscape(std::string& out);
    char peek(size_t ahead = 0) const;

    std::string_view text_;
    size_t pos_ = 0;
    int file_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
    bool spaceBefore_ = false;
};

bool isValidUtf8(std::string_view text);
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace rc
