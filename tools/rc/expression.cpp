/*
 * Evaluates integer expressions by recursive descent. binary walks a table of operator levels from
 * loosest to tightest, and its last level hands off to unary, which counts nesting and falls
 * through to primary for numbers, parentheses and built-in names. Every result is folded to a
 * signed 32-bit value, and the first error is stored in the caller's Failure. evaluateStyle reuses
 * the evaluator below the '|' level, so that '|' can separate style terms.
 */
#include "tools/rc/expression.h"

#include <string_view>

#include "tools/rc/constants.h"

namespace rc {

// An End token's text, when present, is shown after 'the'; an Error token's text is its message.
std::string describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::Identifier:
        case TokenKind::Number:
        case TokenKind::Punct:
            return "'" + token.text + "'";
        case TokenKind::String:
            return "a string";
        case TokenKind::End:
            return token.text.empty() ? "the end of the file" : "the " + token.text;
        case TokenKind::Error:
            return token.text;
    }
    return {};
}

namespace {

// Nesting beyond this is no script's; it bounds the recursion on hostile input.
constexpr int kMaxDepth = 100;

// Results wrap to 32 bits, as the Windows resource compiler computes.
int64_t wrap(uint64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

class Evaluator {
public:
    Evaluator(TokenStream& tokens, UnknownNames unknown, Failure& failure)
        : tokens_(tokens), unknown_(unknown), failure_(failure) {}

    // Binary operators by precedence, loosest first.
    bool binary(int level, int64_t& value) {
        static constexpr std::string_view kLevels[][4] = {{"||"},
                                                          {"&&"},
                                                          {"|"},
                                                          {"^"},
                                                          {"&"},
                                                          {"==", "!="},
                                                          {"<", ">", "<=", ">="},
                                                          {"<<", ">>"},
                                                          {"+", "-"},
                                                          {"*", "/", "%"}};
        // With ten levels, level 10 means no binary operator is left, and the operand is read by
        // unary.
        constexpr int kCount = sizeof kLevels / sizeof kLevels[0];
        if (level == kCount) return unary(value);
        if (!binary(level + 1, value)) return false;
        // Loops instead of recursing on the right, so the operators of one level are
        // left-associative: 10 - 3 - 2 gives (10 - 3) - 2 = 5.
        for (;;) {
            const Token& next = tokens_.peek();
            std::string_view op;
            for (auto candidate : kLevels[level]) {
                // Empty strings fill the unused slots of each row and are never matched.
                if (!candidate.empty() && next.isPunct(candidate)) op = candidate;
            }
            if (op.empty()) return true;
            Token opToken = tokens_.take();
            int64_t right = 0;
            if (!binary(level + 1, right)) return false;
            if (!apply(opToken, op, value, right)) return false;
        }
    }

    bool unary(int64_t& value) {
        // Each prefix operator and each level of parentheses passes through here once more, so
        // depth_ bounds both; it is restored on every return.
        if (++depth_ > kMaxDepth) return fail(tokens_.peek(), "expression nests too deeply");
        bool ok = unaryInner(value);
        --depth_;
        return ok;
    }

    bool fail(const Token& token, std::string message) {
        // A lexer Error token carries its own message, which is reported in place of the parser's.
        failure_ = token.kind == TokenKind::Error ? failureAt(token, token.text)
                                                  : failureAt(token, std::move(message));
        return false;
    }

private:
    bool unaryInner(int64_t& value) {
        const Token& next = tokens_.peek();
        for (std::string_view op : {"-", "+", "~", "!"}) {
            if (!next.isPunct(op)) continue;
            tokens_.take();
            if (!unary(value)) return false;
            // Negation works on the unsigned bits and then wraps, so -(-2147483648) stays
            // -2147483648.
            if (op == "-") value = wrap(0 - static_cast<uint64_t>(value));
            if (op == "~") value = wrap(~static_cast<uint64_t>(value));
            if (op == "!") value = value == 0;
            return true;
        }
        return primary(value);
    }

    bool primary(int64_t& value) {
        Token token = tokens_.take();
        if (token.kind == TokenKind::Number) {
            // The lexer caps numbers at 0xFFFFFFFF, so after wrapping 0xFFFFFFFF reads as -1.
            value = wrap(static_cast<uint64_t>(token.number));
            return true;
        }
        if (token.isPunct("(")) {
            if (!binary(0, value)) return false;
            if (!tokens_.peek().isPunct(")")) return fail(tokens_.peek(), "expected ')'");
            tokens_.take();
            return true;
        }
        if (token.kind == TokenKind::Identifier) {
            if (auto constant = builtinConstant(token.text)) {
                value = wrap(static_cast<uint64_t>(*constant));
                return true;
            }
            if (unknown_ == UnknownNames::AreZero) {
                value = 0;
                return true;
            }
            return fail(token, "unknown name '" + token.text + "'");
        }
        return fail(token, "expected a number, found " + describe(token));
    }

    bool apply(const Token& at, std::string_view op, int64_t& left, int64_t right) {
        // Checked here, before compute, because integer division by zero is undefined in C++.
        if ((op == "/" || op == "%") && right == 0) return fail(at, "division by zero");
        left = compute(op, left, right);
        return true;
    }

    static int64_t compute(std::string_view op, int64_t left, int64_t right) {
        auto l = static_cast<uint64_t>(left), r = static_cast<uint64_t>(right);
        // Logical and comparison operators yield 0 or 1 and need no wrapping.
        if (op == "||") return left || right;
        if (op == "&&") return left && right;
        if (op == "|") return wrap(l | r);
        if (op == "^") return wrap(l ^ r);
        if (op == "&") return wrap(l & r);
        if (op == "==") return left == right;
        if (op == "!=") return left != right;
        if (op == "<") return left < right;
        if (op == ">") return left > right;
        if (op == "<=") return left <= right;
        if (op == ">=") return left >= right;
        // Shift counts are masked to 0..31, so 1 << 33 gives 2.
        if (op == "<<") return wrap(l << (r & 31));
        // Shifts the signed value, so -8 >> 1 is -4.
        if (op == ">>") return wrap(static_cast<uint64_t>(left >> (r & 31)));
        if (op == "+") return wrap(l + r);
        if (op == "-") return wrap(l - r);
        if (op == "*") return wrap(l * r);
        // Truncates toward zero: -7 / 2 is -3. -2147483648 / -1 fits in 64 bits and wraps back to
        // -2147483648.
        if (op == "/") return wrap(static_cast<uint64_t>(left / right));
        return wrap(static_cast<uint64_t>(left % right));
    }

    TokenStream& tokens_;
    UnknownNames unknown_;
    Failure& failure_;
    int depth_ = 0;
};

// Level 3 is '^', so a style term may use '^', '&' and tighter operators, while a '|' ends the
// term.
constexpr int kXorLevel = 3;  // the terms of a style bind tighter than "|"

}  // namespace

bool evaluateExpression(TokenStream& tokens, UnknownNames unknown, int64_t& value,
                        Failure& failure) {
    return Evaluator(tokens, unknown, failure).binary(0, value);
}

bool evaluateStyle(TokenStream& tokens, uint32_t& style, Failure& failure) {
    Evaluator evaluator(tokens, UnknownNames::AreErrors, failure);
    for (;;) {
        // NOT is matched without regard to case and applies only to the term right after it.
        bool clear = tokens.peek().isKeyword("NOT");
        if (clear) tokens.take();
        int64_t term = 0;
        if (!evaluator.binary(kXorLevel, term)) return false;
        auto bits = static_cast<uint32_t>(term);
        // For example, a style of 0x50 with 'NOT 0x10 | 0x8' becomes 0x40 and then 0x48.
        style = clear ? style & ~bits : style | bits;
        if (!tokens.peek().isPunct("|")) return true;
        tokens.take();
    }
}

}  // namespace rc
