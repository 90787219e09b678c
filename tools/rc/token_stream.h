#pragma once
// A stream of tokens with lookahead, and the first failure of a compilation.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/rc/diagnostic.h"
#include "tools/rc/lexer.h"

namespace rc {

struct Failure {
    Location where;
    std::string message;
};

inline Failure failureAt(const Token& token, std::string message) {
    return {{token.file, token.line}, std::move(message)};
}

// How a token reads in a message: 'BEGIN', a string, the end of the file.
std::string describe(const Token& token);

class TokenStream {
public:
    virtual const Token& peek(size_t ahead = 0) = 0;
    virtual Token take() = 0;

protected:
    ~TokenStream() = default;
};

// Tokens of one line (a directive's), ending in `end`.
class VectorStream final : public TokenStream {
public:
    VectorStream(std::vector<Token> tokens, Token end)
        : tokens_(std::move(tokens)), end_(std::move(end)) {}
    const Token& peek(size_t ahead = 0) override {
        return next_ + ahead < tokens_.size() ? tokens_[next_ + ahead] : end_;
    }
    Token take() override {
        Token token = peek();
        if (next_ < tokens_.size()) ++next_;
        return token;
    }

private:
    std::vector<Token> tokens_;
    Token end_;
    size_t next_ = 0;
};

}  // namespace rc
