// Numeric literals: decimal, '$' hexadecimal and '%' binary integers and
// decimal floats with exponents, with exact overflow checks.
#pragma once
#include "expr/expression.h"

// Reads the literal whose first word is in TokenText (radix 10, 16 or 2) and
// the rest from the cursor; fills a constant descriptor.
void ParseNumericLiteral(int radix, ExpressionResult& out);
int64_t RoundToInteger(double value);
// Toward zero, as a 32-bit integer; outside that range the smallest one.
int64_t TruncateToInt32(double value);
