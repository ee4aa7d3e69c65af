/*
 * Records the encoded answer of each write call under its request token and operator, and finds it
 * again, so a repeated call gets the first answer instead of running twice. Tokens and answers are
 * stored as lowercase hexadecimal text. FromHex reverses ToHex, and PurgeOldAnswers trims rows by
 * the time they were recorded.
 */
#include "appserver/rpc/answer_log.h"

#include "platform/net/rpc_codec.h"

namespace dfe::appserver {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Stored as hexadecimal text so that the same column type works in every backend.
std::string ToHex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts only even-length lowercase hex, which is what ToHex writes; any other text yields
// nothing, so FindLoggedAnswer treats such a row as absent. Example: "4a" gives the single byte
// 0x4A.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

} // namespace

std::string TokenText(const net::RequestToken& token) {
    return ToHex(std::string_view(reinterpret_cast<const char*>(token.data()), token.size()));
}

std::optional<net::RpcResponse> FindLoggedAnswer(db::Database& db, const std::string& operatorCode,
                                                 const net::RequestToken& token) {
    const Packet p =
        db.Query("SELECT DSRESPOSTA FROM RPC_RESPOSTA WHERE TOKEN = :P_TOKEN AND CDOPERADOR = :P_CDOPERADOR",
                 {{"P_TOKEN", TokenText(token)}, {"P_CDOPERADOR", operatorCode}});
    // No row means this operator has no committed answer for the token, so the caller runs the
    // method.
    if (p.rows.empty()) return std::nullopt;
    const auto bytes = FromHex(p.rows[0].values[0].AsString());
    if (!bytes) return std::nullopt;
    return net::DecodeResponse(*bytes);
}

void LogAnswer(db::Database& db, const std::string& operatorCode, const net::RpcRequest& request,
               const net::RpcResponse& response) {
    db.Execute("INSERT INTO RPC_RESPOSTA (TOKEN, CDOPERADOR, CDCONEXAO, NMMETODO, DSRESPOSTA, DTREGISTRO)"
               " VALUES (:P_TOKEN, :P_CDOPERADOR, :P_CONEXAO, :P_METODO, :P_RESPOSTA, :P_DATA)",
               {{"P_TOKEN", TokenText(request.token)},
                {"P_CDOPERADOR", operatorCode},
                {"P_CONEXAO", request.connection},
                {"P_METODO", request.method},
                {"P_RESPOSTA", ToHex(net::EncodeResponse(response))},
                {"P_DATA", DateTime::Now()}});
}

// Example: with days 7 the limit is now minus seven days, and every row recorded before that
// instant is deleted; the count returned is the one Execute reports.
int64_t PurgeOldAnswers(db::Database& db, int days) {
    return db.Execute("DELETE FROM RPC_RESPOSTA WHERE DTREGISTRO < :P_LIMITE",
                      {{"P_LIMITE", DateTime::Now().AddDays(-days)}});
}

} // namespace dfe::appserver
