/*
 * Implements the dfe-server command line. RunServerCommand prints help or parses every argument
 * into one Options, passes it to the handler named by the first argument, and turns exceptions
 * into exit codes: 2 for usage errors, 3 for server refusals, 4 for connection failures and 1 for
 * anything else. Handlers that open a local database (set by --db, else DFE_DATABASE, else
 * dfe-demo.db) check that init has already run, with init as the exception. Serve runs the TCP
 * server until SIGTERM or SIGINT stops it through runningServer. Call reaches a method either over
 * TCP after a password login or in-process through an EmbeddedServer. The password commands read
 * from standard input with echo off on a terminal and wipe the buffer with sodium_memzero on every
 * path.
 */
#include "appserver/cli/commands.h"

#include "appserver/cli/call_argument.h"
#include "appserver/cli/json_output.h"
#include "appserver/cli/password_input.h"
#include "appserver/intake/demo_nfe.h"
#include "appserver/intake/nfe_inbox.h"
#include "appserver/modules/all_methods.h"
#include "appserver/rpc/answer_log.h"
#include "appserver/schema/schema_migrator.h"
#include "appserver/security/operator_logins.h"
#include "appserver/security/release_passwords.h"
#include "appserver/security/sessions.h"
#include "appserver/server/embedded_server.h"
#include "appserver/server/tcp_server.h"
#include "platform/core/text.h"
#include "platform/net/check_result.h"
#include "platform/net/net_connection.h"
#include "platform/net/net_errors.h"
#include "platform/net/session_login.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace dfe::appserver {
namespace {

// Printed when there are no arguments, on --help or -h, on an unknown command and after any
// invalid_argument.
constexpr const char* kUsage = R"(uso:
  dfe-server init  [--db BANCO] [--no-demo]
      cria o esquema (e os dados de demonstração, com suas NF-e) e aplica os arquivos de versão que faltam
  dfe-server serve [--db BANCO] [--host 127.0.0.1] [--port 7211] [--tls-cert PEM --tls-key PEM]
                   [--inbox PASTA] [LIMITES]
      atende os módulos remotos por TCP aos operadores que entram com senha (porta 0: uma porta livre,
      informada na saída); fora do loopback só com TLS (certificado e chave do servidor); com --inbox,
      recebe as NF-e deixadas na pasta e as move para PASTA/accepted ou PASTA/refused (com o motivo)
      LIMITES (segundos podem ter fração, 0.5):
        --max-clients N (64)          conexões ao mesmo tempo; além delas o cliente ouve "ocupado"
        --request-timeout SEG (30)    prazo para uma requisição chegar inteira
        --answer-timeout SEG (30)     prazo para o cliente receber uma resposta inteira
        --idle-timeout SEG (300)      uma conexão sem requisições por esse tempo é fechada
        --drain-timeout SEG (10)      ao encerrar (SIGTERM), prazo das chamadas em andamento
        --request-memory MIB (256)    memória de todas as requisições em andamento juntas
  dfe-server intake [--db BANCO] ARQUIVO|PASTA...
      recebe documentos NF-e (XML): confere a chave, o esquema, a assinatura e o protocolo e os grava;
      uma linha por documento; sai com 3 quando algum foi recusado
  dfe-server call --db BANCO Dfe11000.rdmLancNFEntrada ListaNFeRecebidas [FILIAL]
  dfe-server call --db BANCO Dfe11000.rdmLancNFEntrada GetNFeRecebida CHAVE
      listam as NF-e recebidas e mostram uma delas
  dfe-server call  [--db BANCO | --host HOST --port PORTA [--tls-ca PEM] --operator OPERADOR]
                   CONEXAO METODO [ARGUMENTOS...]
      chama um método e imprime a resposta em JSON; argumentos são texto por referência, ou
      int:N, float:N, date:AAAA-MM-DD, bool:true|false, null:, str:TEXTO; por TCP entra como o
      operador, com a senha lida da entrada padrão; com --db, roda no próprio processo como o
      operador (ADMIN se omitido); --tls-ca: fala TLS e confere o certificado do servidor contra estes
  dfe-server add-operator [--db BANCO] --operator OPERADOR --name NOME [--branch FILIAL ...]
      cadastra um operador (e as filiais em que trabalha)
  dfe-server operator-password [--db BANCO] --operator OPERADOR
      grava a senha de entrada do operador, lida da entrada padrão (num terminal, digitada duas vezes)
  dfe-server relate-branches [--db BANCO] --operator OPERADOR --branch FILIAL [--branch FILIAL ...]
      as filiais em que o operador trabalha passam a ser estas
  dfe-server release-password [--db BANCO] --operator OPERADOR [--branch FILIAL ...]
      grava a senha de liberação do operador, lida da entrada padrão (num terminal, digitada duas
      vezes, sem eco); com --branch, as filiais em que ele pode liberar lançamentos passam a ser estas

BANCO é o caminho de um arquivo SQLite ou uma conexão PostgreSQL; o padrão vem de DFE_DATABASE
ou é dfe-demo.db.
)";

// One struct serves every command; each handler reads the fields it needs and ignores the rest.
// port is optional so that "not given" differs from 0, which means a free port. branches is
// optional so that "not given" differs from an empty list; ReleasePassword changes branches only
// when the list is present.
struct Options {
    std::string database;
    std::string host;
    std::optional<int> port;
    ServeOptions limits;
    bool demo = true;
    std::string operatorCode;
    std::string name;
    std::string inbox;
    std::string trustFile;
    std::optional<std::vector<std::string>> branches;
    std::vector<std::string> positional;
};

std::string DefaultDatabase() {
    const char* env = std::getenv("DFE_DATABASE");
    // An empty DFE_DATABASE counts as unset.
    return env && *env ? env : "dfe-demo.db";
}

// A whole number in [least, most], or a message naming the option.
int64_t WholeNumber(const std::string& option, const std::string& text, int64_t least, int64_t most) {
    int64_t n = 0;
    // from_chars accepts no leading '+' or whitespace, and the end check rejects trailing text. So
    // "12abc" fails, and "--port 70000" fails the 0..65535 range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < least || n > most) {
        throw std::invalid_argument(option + " espera um número inteiro de " + std::to_string(least) + " a " +
                                    std::to_string(most) + ", não \"" + text + "\"");
    }
    return n;
}

int PortValue(const std::string& option, const std::string& text) {
    return static_cast<int>(WholeNumber(option, text, 0, 65535));
}

// Seconds, with a fraction if wanted ("0.5"), more than zero and at most a day.
std::chrono::milliseconds Seconds(const std::string& option, const std::string& text) {
    double s = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
    // The negated test also rejects NaN, since every comparison with NaN is false; infinity fails
    // the upper bound.
    if (ec != std::errc() || end != text.data() + text.size() || !(s >= 0.001 && s <= 86400)) {
        throw std::invalid_argument(option + " espera segundos, de 0.001 a 86400, não \"" + text + "\"");
    }
    // Rounds to the nearest millisecond: "0.5" gives 500 ms and "0.0014" gives 1.9, truncated to 1
    // ms.
    return std::chrono::milliseconds(static_cast<int64_t>(s * 1000 + 0.5));
}

// first is the index of the first argument after the command name.
Options ParseOptions(int argc, char** argv, int first) {
    Options o;
    o.database = DefaultDatabase();
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as this option's value and advances i past it; an option given
        // last has no value and is an error.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument("falta o valor de " + a);
            return argv[++i];
        };
        // Once a positional is seen, every later token is positional, even one starting with "--".
        // Options must therefore come before CONEXAO, and method arguments are never taken as
        // options.
        if (!o.positional.empty())
            o.positional.push_back(a); // after CONEXAO everything is an argument
        else if (a == "--db")
            o.database = value();
        else if (a == "--host")
            o.host = value();
        else if (a == "--port")
            o.port = PortValue(a, value());
        else if (a == "--max-clients")
            o.limits.maxClients = static_cast<int>(WholeNumber(a, value(), 1, 100000));
        else if (a == "--request-timeout")
            o.limits.requestTimeout = Seconds(a, value());
        else if (a == "--answer-timeout")
            o.limits.answerTimeout = Seconds(a, value());
        else if (a == "--idle-timeout")
            o.limits.idleTimeout = Seconds(a, value());
        else if (a == "--drain-timeout")
            o.limits.drainTimeout = Seconds(a, value());
        else if (a == "--request-memory")
            o.limits.maxRequestMemory = static_cast<size_t>(WholeNumber(a, value(), 1, 1024 * 1024)) << 20;
        else if (a == "--inbox")
            o.inbox = value();
        else if (a == "--no-demo")
            o.demo = false;
        else if (a == "--operator")
            o.operatorCode = value();
        else if (a == "--name")
            o.name = value();
        else if (a == "--tls-cert")
            o.limits.tlsCertificate = value();
        else if (a == "--tls-key")
            o.limits.tlsKey = value();
        else if (a == "--tls-ca")
            o.trustFile = value();
        else if (a == "--branch") {
            // --branch may repeat; the first one creates the list and each adds one branch.
            if (!o.branches) o.branches.emplace();
            o.branches->push_back(value());
        } else if (a.starts_with("--"))
            throw std::invalid_argument("opção desconhecida: " + a);
        else
            o.positional.push_back(a);
    }
    return o;
}

int Init(const Options& o) {
    auto db = db::OpenDatabase(o.database);
    // PrepareDatabase applies the version files not yet applied and, unless --no-demo, the demo
    // data; the loops below report its lists.
    const PreparedDatabase prepared = PrepareDatabase(*db, o.demo);
    for (const std::string& name : prepared.applied)
        std::cout << "aplicado: " << name << "\n";
    if (prepared.applied.empty()) std::cout << "nada a aplicar: o banco já está na versão atual\n";
    for (const std::string& line : prepared.nfe)
        std::cout << "nf-e de demonstração: " << line << "\n";
    std::cout << "banco de dados pronto: " << o.database << std::endl;
    return 0;
}

// Probes SCHEMA_VERSION. Any DatabaseError, not only a missing table, is reported as a database
// that init has not created.
void RequireInitialized(db::Database& db, const std::string& target) {
    try {
        db.Query("SELECT COUNT(*) FROM SCHEMA_VERSION");
    } catch (const db::DatabaseError&) {
        throw std::runtime_error("o banco " + target + " não foi criado; rode antes: dfe-server init --db " +
                                 target);
    }
}

// Atomic so the signal handler can read it; it is set only while Run may be running.
std::atomic<TcpServer*> runningServer{nullptr};

extern "C" void StopOnSignal(int) {
    if (TcpServer* s = runningServer.load()) s->Stop();
}

int Serve(const Options& o) {
    // --host and --port override the defaults in limits; an explicit port 0 is passed on.
    ServeOptions options = o.limits;
    if (!o.host.empty()) options.host = o.host;
    if (o.port) options.port = *o.port;
    ValidateServeOptions(options);
    {
        auto db = db::OpenDatabase(o.database);
        RequireInitialized(*db, o.database);
        PurgeOldAnswers(*db);
        PurgeExpiredSessions(*db, DateTime::Now());
    }
    MethodRegistry registry;
    RegisterAllMethods(registry);
    const Dispatcher dispatcher(registry);
    const std::string target = o.database;
    // Every call of the factory opens a new connection to the same target.
    TcpServer server(
        dispatcher, [target] { return db::OpenDatabase(target); }, options);
    server.Listen();
    // Set before the handlers are installed, so any signal they catch finds the server.
    runningServer = &server;
    std::signal(SIGTERM, StopOnSignal);
    std::signal(SIGINT, StopOnSignal);
    std::cout << "dfe-server: escutando em " << options.host << ":" << server.Port() << std::endl;
    // The inbox is started after Listen and stopped only after Run has returned.
    std::optional<intake::NfeInbox> inbox;
    if (!o.inbox.empty()) {
        inbox.emplace(
            o.inbox, [target] { return db::OpenDatabase(target); }, std::cout);
        inbox->Start(std::chrono::seconds(1));
        std::cout << "dfe-server: caixa de entrada de NF-e em " << o.inbox << std::endl;
    }
    // Blocks until StopOnSignal calls Stop.
    server.Run();
    runningServer = nullptr;
    if (inbox) inbox->Stop();
    std::cout << "dfe-server: encerrado" << std::endl;
    return 0;
}

// One line per document; a refusal is the document's fault, not the program's, but the exit code tells it.
int Intake(const Options& o) {
    // refused sticks once set: with three documents of which the second is refused, three lines
    // are printed and the exit code is 3.
    if (o.positional.empty()) throw std::invalid_argument("informe os arquivos ou pastas de NF-e");
    auto db = db::OpenDatabase(o.database);
    RequireInitialized(*db, o.database);
    bool refused = false;
    for (const std::filesystem::path& file : intake::IntakeFilesOf(o.positional)) {
        const intake::IntakeResult result = intake::IntakeFile(*db, file);
        refused = refused || !result.Accepted();
        std::cout << intake::DescribeIntake(file.string(), result) << std::endl;
    }
    return refused ? 3 : 0;
}

int Call(const Options& o) {
    // positional[0] is the connection, [1] the method and the rest are arguments.
    if (o.positional.size() < 2) throw std::invalid_argument("informe a conexão e o método");
    // Declared before connection, so the in-process server outlives the connection that calls it.
    std::unique_ptr<EmbeddedServer> embedded;
    net::TNetConnection connection(o.positional[0]);
    // Failures are raised as exceptions, which reach the handlers in RunServerCommand.
    connection.SetThrowException(true);
    // TCP is chosen when --port or --host is given; the missing one falls back to loopback or to
    // the default ServeOptions port.
    if (o.port || !o.host.empty()) {
        const std::string host = o.host.empty() ? "127.0.0.1" : o.host;
        const int port = o.port.value_or(ServeOptions().port);
        if (o.operatorCode.empty()) throw std::invalid_argument("informe o operador (--operator)");
        // The password is read before any connection is made, and it is wiped on both the failing
        // and the succeeding path.
        std::string password = ReadPassword(std::cin, std::cerr, isatty(STDIN_FILENO) != 0);
        connection.SetHost(host);
        connection.SetPort(port);
        connection.SetTrustFile(o.trustFile);
        try {
            connection.SetSession(net::Login(host, port, o.operatorCode, password, o.trustFile));
        } catch (...) {
            sodium_memzero(password.data(), password.size());
            throw;
        }
        sodium_memzero(password.data(), password.size());
    } else {
        auto db = db::OpenDatabase(o.database);
        RequireInitialized(*db, o.database);
        embedded = std::make_unique<EmbeddedServer>(
            std::move(db), Clock{}, o.operatorCode.empty() ? kDemoOperator : text::Upper(o.operatorCode));
        connection.SetHost(std::string(net::kInProcessHost));
    }
    // emplace_back on a deque never moves existing elements, so the references given to StrRef
    // stay valid while more texts are added; a vector could reallocate and leave them dangling.
    std::deque<std::string> texts; // stable addresses for the by-reference arguments
    net::CallArgs args;
    for (size_t i = 2; i < o.positional.size(); ++i) {
        net::RpcArg a = ParseCallArgument(o.positional[i]);
        switch (a.type) {
        case net::ArgType::String:
            args.StrRef(texts.emplace_back(a.value.AsString()));
            break;
        case net::ArgType::Date:
            args.Date(a.value.AsDateTime());
            break;
        case net::ArgType::Double:
            args.Float(a.value.AsFloat());
            break;
        case net::ArgType::Boolean:
            args.Bool(a.value.AsBoolean());
            break;
        case net::ArgType::Integer:
            args.Int(a.value.AsInteger());
            break;
        case net::ArgType::Variant:
            args.Var(a.value);
            break;
        }
    }
    connection.Connect();
    const Variant answer = connection.Call(o.positional[1], args);
    std::cout << AnswerToJson(answer) << std::endl;
    return 0;
}

// Keeps what is typed on the terminal from showing while it lives.
class EchoOff {
public:
    // If tcgetattr fails, as it does when fd is not a terminal, nothing changes and the destructor
    // does nothing. TCSAFLUSH discards input not yet read when the mode changes.
    explicit EchoOff(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// The password comes from the standard input, never from the command line, where other users could read it.
int ReleasePassword(const Options& o) {
    if (o.operatorCode.empty()) throw std::invalid_argument("informe o operador (--operator)");
    if (!o.positional.empty()) throw std::invalid_argument("argumento inesperado: " + o.positional[0]);
    auto db = db::OpenDatabase(o.database);
    RequireInitialized(*db, o.database);
    const bool terminal = isatty(STDIN_FILENO) != 0;
    const std::string operatorCode = text::Upper(o.operatorCode);
    std::string password;
    {
        // The scope ends as soon as the password is read, so echo is back on before any database
        // work.
        std::optional<EchoOff> quiet;
        if (terminal) quiet.emplace(STDIN_FILENO);
        password = ReadNewPassword(std::cin, std::cerr, terminal);
    }
    try {
        db::Transaction tx(*db, db::TransactionMode::Write);
        // Runs inside the write transaction; if it throws, Commit is skipped.
        SetReleasePassword(*db, operatorCode, password, o.branches, DateTime::Now());
        tx.Commit();
    } catch (...) {
        sodium_memzero(password.data(), password.size());
        throw;
    }
    sodium_memzero(password.data(), password.size());
    std::cout << "senha de liberação gravada para o operador " << operatorCode;
    if (o.branches) {
        std::cout << "; filiais em que libera:";
        for (const std::string& b : *o.branches)
            std::cout << " " << b;
    }
    std::cout << std::endl;
    return 0;
}

// Runs `work` in one write transaction on the initialized database.
template <class Work> void InWriteTransaction(const Options& o, Work work) {
    auto db = db::OpenDatabase(o.database);
    RequireInitialized(*db, o.database);
    db::Transaction tx(*db, db::TransactionMode::Write);
    work(*db);
    tx.Commit();
}

// Checks shared by the operator commands: the operator is required, stray positionals are rejected
// and the code is upper-cased.
std::string RequiredOperator(const Options& o) {
    if (o.operatorCode.empty()) throw std::invalid_argument("informe o operador (--operator)");
    if (!o.positional.empty()) throw std::invalid_argument("argumento inesperado: " + o.positional[0]);
    return text::Upper(o.operatorCode);
}

int AddOperatorCommand(const Options& o) {
    const std::string code = RequiredOperator(o);
    if (o.name.empty()) throw std::invalid_argument("informe o nome do operador (--name)");
    InWriteTransaction(o, [&](db::Database& db) {
        // Adding the operator and relating the branches share one transaction, so either both are
        // committed or neither is.
        AddOperator(db, code, o.name);
        if (o.branches) RelateBranches(db, code, *o.branches);
    });
    std::cout << "operador cadastrado: " << code << std::endl;
    return 0;
}

int OperatorPasswordCommand(const Options& o) {
    const std::string code = RequiredOperator(o);
    const bool terminal = isatty(STDIN_FILENO) != 0;
    std::string password;
    {
        std::optional<EchoOff> quiet;
        if (terminal) quiet.emplace(STDIN_FILENO);
        password = ReadNewPassword(std::cin, std::cerr, terminal, "Senha");
    }
    try {
        InWriteTransaction(o,
                           [&](db::Database& db) { SetLoginPassword(db, code, password, DateTime::Now()); });
    } catch (...) {
        sodium_memzero(password.data(), password.size());
        throw;
    }
    sodium_memzero(password.data(), password.size());
    std::cout << "senha gravada para o operador " << code << std::endl;
    return 0;
}

int RelateBranchesCommand(const Options& o) {
    const std::string code = RequiredOperator(o);
    // The branch list must be given, so a missing --branch never clears an operator's branches by
    // accident.
    if (!o.branches) throw std::invalid_argument("informe as filiais (--branch)");
    InWriteTransaction(o, [&](db::Database& db) { RelateBranches(db, code, *o.branches); });
    std::cout << "filiais do operador " << code << ":";
    for (const std::string& b : *o.branches)
        std::cout << " " << b;
    std::cout << std::endl;
    return 0;
}

} // namespace

int RunServerCommand(int argc, char** argv) {
    // No arguments prints the usage and exits with 2; an explicit --help or -h exits with 0.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    try {
        // Parsing starts after the command name; a parse error is an invalid_argument and so
        // prints the usage as well.
        const Options o = ParseOptions(argc, argv, 2);
        if (command == "init") return Init(o);
        if (command == "serve") return Serve(o);
        if (command == "call") return Call(o);
        if (command == "intake") return Intake(o);
        if (command == "release-password") return ReleasePassword(o);
        if (command == "add-operator") return AddOperatorCommand(o);
        if (command == "operator-password") return OperatorPasswordCommand(o);
        if (command == "relate-branches") return RelateBranchesCommand(o);
        std::cerr << "dfe-server: comando desconhecido: " << command << "\n" << kUsage;
        return 2;
    } catch (const std::invalid_argument& e) {
        std::cerr << "dfe-server: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const net::ServerRefusal& e) {
        std::cerr << "dfe-server: o servidor recusou a chamada: " << e.what() << std::endl;
        return 3;
    } catch (const net::ConnectionError& e) {
        std::cerr << "dfe-server: falha de conexão: " << e.what() << std::endl;
        return 4;
    } catch (const std::exception& e) {
        std::cerr << "dfe-server: " << e.what() << std::endl;
        return 1;
    }
}

} // namespace dfe::appserver
