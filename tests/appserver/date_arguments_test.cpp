#include "appserver/modules/all_methods.h"
#include "appserver/rpc/dispatcher.h"
#include "local_caller.h"
#include "platform/net/closing_calls.h"
#include "platform/net/connection_names.h"
#include "platform/net/posting_calls.h"
#include "platform/net/tax_calls.h"
#include "temp_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dfe::appserver {
namespace {

// A date argument at `dateIndex` of an otherwise well-formed call.
struct DateCall {
    const char* connection;
    const char* method;
    std::vector<net::RpcArg> args;
    size_t dateIndex;
};

net::RpcArg Str(const char* s) {
    return {net::ArgType::String, false, Variant(s)};
}
net::RpcArg Day() {
    return {net::ArgType::Date, false, Variant(DateTime::FromDate(2026, 12, 10))};
}

std::vector<DateCall> EveryMethodTakingADate() {
    net::GetRomaneioNFArgs list;
    list.branch = "0001";
    net::GetImpoItemArgs taxes;
    net::CriaVencimentosArgs installments;
    net::FechaNotaFiscalArgs closing;
    const auto args = [](const net::CallArgs& a) { return a.Args(); };
    return {
        {net::kEstoque, "ValidaInventario", {Str("0001"), Day()}, 1},
        {net::kEstoque, "Confirma_Liberacao", {Str("0001"), Day()}, 1},
        {net::kLancNFEntrada, "GeraArqExp", {Str("0001"), Day()}, 1},
        {net::kLancNFEntrada, "Verif_Liberacao", {Str("0001"), Day(), Str("0001"), Str("1")}, 1},
        {net::kLancNFEntrada, "GetQualifForn", {Str("0001"), Str("J12345678000190"), Day()}, 2},
        {net::kLancNFEntrada, "GetRomaneioNF", args(net::ToCallArgs(list)), 5},
        {net::kLancNFEntrada, "GetRomaneioNF", args(net::ToCallArgs(list)), 8},
        {net::kLancNFEntrada, "GetImpoItem", args(net::ToCallArgs(taxes)), 8},
        {net::kLancNFEntrada, "CriaVencimentos", args(net::ToCallArgs(installments)), 3},
        {net::kLancNFEntrada, "CriaVencimentos", args(net::ToCallArgs(installments)), 4},
        {net::kLancNFEntrada, "FechaNotaFiscal", args(net::ToCallArgs(closing)), 11},
        {net::kLancNFEntrada, "FechaNotaFiscal", args(net::ToCallArgs(closing)), 13},
        {net::kLancNFEntrada, "FechaNotaFiscal", args(net::ToCallArgs(closing)), 14},
    };
}

class DateArguments : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = temp_.OpenDemo();
        RegisterAllMethods(registry_);
    }

    net::RpcResponse Send(const DateCall& call, net::RpcArg date) {
        net::RpcRequest r;
        r.token[0] = 7;
        r.connection = call.connection;
        r.method = call.method;
        r.args = call.args;
        r.args[call.dateIndex] = std::move(date);
        return Dispatcher(registry_, {}, testing::kLocalCaller).Dispatch(std::move(r), *db_);
    }

    testing::TempDatabase temp_;
    std::unique_ptr<db::SqliteDatabase> db_;
    MethodRegistry registry_;
};

// One request of a hostile client once made the date arithmetic overflow; far dates answered as if the
// branch had no open inventory, and NaN passed as no date.
TEST_F(DateArguments, EveryMethodRefusesADateOutsideTheCalendarBeforeItsRules) {
    const double bad[] = {1e300,
                          -1e300,
                          1e12,
                          1e15,
                          2958466.0,
                          -1.0,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (const DateCall& call : EveryMethodTakingADate()) {
        ASSERT_EQ(call.args.at(call.dateIndex).type, net::ArgType::Date)
            << call.method << " " << call.dateIndex;
        for (const double days : bad) {
            for (const net::ArgType type : {net::ArgType::Date, net::ArgType::Double}) {
                const Variant value = type == net::ArgType::Date ? Variant(DateTime(days)) : Variant(days);
                const net::RpcResponse r = Send(call, {type, false, value});
                EXPECT_EQ(r.status, net::RpcStatus::Refused) << call.method << " arg " << call.dateIndex
                                                             << " " << days << " " << net::ArgTypeName(type);
                EXPECT_NE(r.message.find("não é uma data válida"), std::string::npos)
                    << call.method << " arg " << call.dateIndex << " " << days << ": " << r.message;
            }
        }
    }
}

TEST_F(DateArguments, TheCalendarsEndsAreDates) {
    const DateCall inventory{net::kEstoque, "ValidaInventario", {Str("0004"), Day()}, 1};
    for (const double days : {0.0, 1.0, 2958465.0, 2958465.999}) {
        const net::RpcResponse r = Send(inventory, {net::ArgType::Date, false, Variant(DateTime(days))});
        EXPECT_EQ(r.message.find("não é uma data"), std::string::npos) << days << ": " << r.message;
    }
    // The branch's open inventory blocks the far future too.
    const net::RpcResponse far =
        Send(inventory, {net::ArgType::Date, false, Variant(DateTime::FromDate(9999, 12, 31))});
    EXPECT_EQ(far.status, net::RpcStatus::Refused);
    EXPECT_NE(far.message.find("inventário em aberto"), std::string::npos) << far.message;
}

TEST_F(DateArguments, ADateInsideAnArrayArgumentIsCheckedToo) {
    const DateCall call{net::kEstoque, "ValidaInventario", {Str("0001"), Day()}, 1};
    const net::RpcResponse r =
        Send(call, {net::ArgType::Variant, false, Variant::Array({Variant(DateTime(std::nan("")))})});
    EXPECT_EQ(r.status, net::RpcStatus::Refused);
    EXPECT_NE(r.message.find("Argumento 2 de ValidaInventario não é uma data válida"), std::string::npos)
        << r.message;
}

} // namespace
} // namespace dfe::appserver
