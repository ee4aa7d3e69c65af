#include "platform/net/request_token.h"

#include "platform/net/net_errors.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/random.h>

namespace dfe::net {
namespace {

thread_local RetryTokenScope* activeScope = nullptr;

// All 128 bits from the operating system's random source: a token must not be guessable from others seen,
// and two clients' tokens must never meet.
RequestToken RandomToken() {
    RequestToken token{};
    size_t got = 0;
    while (got < token.size()) {
        const ssize_t n = getrandom(token.data() + got, token.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ConnectionError(std::string("Sem fonte de números aleatórios para a chamada: ") +
                                  std::strerror(errno));
        }
        got += static_cast<size_t>(n);
    }
    return token;
}

} // namespace

RequestToken NextRequestToken() {
    return activeScope ? activeScope->Next() : RandomToken();
}

RetryTokenScope::RetryTokenScope() : base_(RandomToken()), outer_(activeScope) {
    activeScope = this;
}

RetryTokenScope::~RetryTokenScope() {
    activeScope = outer_;
}

RequestToken RetryTokenScope::Next() {
    RequestToken token = base_;
    const uint32_t n = next_++;
    // The last four bytes count the calls of the attempt.
    for (size_t b = 0; b < 4; ++b)
        token[token.size() - 4 + b] ^= static_cast<uint8_t>(n >> (8 * b));
    return token;
}

} // namespace dfe::net
