#pragma once
// Integer expressions of scripts and #if lines, with C's operators and precedence and 32-bit
// arithmetic as the Windows resource compiler does it. Names are the built-in constants (styles,
// dialog ids, virtual keys); #define'd names have been replaced before.

#include <cstdint>

#include "tools/rc/token_stream.h"

namespace rc {

enum class UnknownNames { AreErrors, AreZero };  // #if reads an unknown name as 0, as C does

bool evaluateExpression(TokenStream& tokens, UnknownNames unknown, int64_t& value,
                        Failure& failure);

// A style: terms joined by "|", where "NOT term" clears the term's bits. The terms apply from
// left to right to `style`, which holds the defaults on entry.
bool evaluateStyle(TokenStream& tokens, uint32_t& style, Failure& failure);

}  // namespace rc
