#pragma once

// Invariants whose breach would store wrong data: a posting row without its key, a dataset posted outside
// an edit, an amount of money with more decimals than its column keeps. Checked in every build, the tests'
// and the product's alike: refusing the operation is always better than storing it wrong. A breach is a fault
// of the program, never of the clerk's input, so it is reported as such and the caller's error handling
// (the server's refusal, the screen's error box) takes over.

#include <stdexcept>
#include <string>

namespace dfe {

class InvariantBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void BreakInvariant(const char* what, const char* file, int line);

} // namespace dfe

#define DFE_INVARIANT(condition, what)                                                                       \
    do {                                                                                                     \
        if (!(condition)) ::dfe::BreakInvariant(what, __FILE__, __LINE__);                                   \
    } while (false)
