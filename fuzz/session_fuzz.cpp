// Fuzzes the session door of the server: a request payload (login, logout, a call carrying any session) or,
// when the bytes are no request, an operator and a password ("OPERADOR\nsenha") given to Login. Whatever
// comes, the answer is one that encodes, a login opens a session only with an answer of 32 hexadecimal
// digits, and a call never runs without a session. The database is a demo SQLite file of the fuzzer's own.
#include "appserver/rpc/dispatcher.h"
#include "appserver/schema/schema_migrator.h"
#include "platform/core/text.h"
#include "platform/db/sqlite_database.h"
#include "platform/net/connection_names.h"
#include "platform/net/rpc_codec.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace dfe;

db::Database& FuzzDatabase() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("dfe_session_fuzz_" + std::to_string(getpid()) + ".db"))
            .string();
    static const std::unique_ptr<db::Database> db = [] {
        std::filesystem::remove(path);
        auto created = std::make_unique<db::SqliteDatabase>(path);
        appserver::ApplyMigrations(*created, appserver::EmbeddedSchemaFiles(), true);
        std::atexit([] {
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(path + suffix);
        });
        return created;
    }();
    return *db;
}

const appserver::Dispatcher& FuzzDispatcher() {
    static const appserver::MethodRegistry registry = [] {
        appserver::MethodRegistry r;
        r.Add("Teste.rdm", "Quem", appserver::MethodKind::Read,
              [](appserver::MethodContext& c) { return Variant(c.Operator()); });
        return r;
    }();
    static const appserver::Dispatcher dispatcher(registry);
    return dispatcher;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    net::RpcRequest request;
    try {
        request = net::DecodeRequest(bytes);
    } catch (const net::WireError&) {
        const size_t newline = bytes.find('\n');
        if (newline == std::string_view::npos || !text::IsValidUtf8(bytes)) return 0;
        request.connection = net::kSessao;
        request.method = net::kLogin;
        request.args = {{net::ArgType::String, false, Variant(std::string(bytes.substr(0, newline)))},
                        {net::ArgType::String, false, Variant(std::string(bytes.substr(newline + 1)))}};
    }
    const bool door = text::SameText(request.connection, net::kSessao);
    const bool login = door && text::SameText(request.method, net::kLogin);
    const net::RpcResponse response = FuzzDispatcher().Dispatch(request, FuzzDatabase());
    net::EncodeResponse(response); // throws, and so fails the run, for an answer that cannot be sent
    if (response.status == net::RpcStatus::Ok) {
        if (login) {
            const std::string session = response.result.AsString();
            if (session.size() != 32 || session.find_first_not_of("0123456789abcdef") != std::string::npos)
                __builtin_trap();
        } else if (!door && !net::HasSession(request.session)) {
            __builtin_trap(); // a call ran without a session
        }
    }
    return 0;
}
