/*
 * Throws InvariantBroken naming the breached condition with its source file and line.
 */
#include "platform/core/invariant.h"

namespace dfe {

void BreakInvariant(const char* what, const char* file, int line) {
    throw InvariantBroken(std::string("Invariante violada: ") + what + " (" + file + ":" +
                          std::to_string(line) + ")");
}

} // namespace dfe
