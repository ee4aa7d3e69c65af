#include "appserver/modules/posting_children.h"
#include "closing_draft.h"
#include "deletion_draft.h"
#include "demo_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace dfe::appserver {
namespace {

using testing::DeletionOf;
using testing::ThreeItemPurchase;

class Deletion : public testing::DemoServer {
protected:
    Packet Close(const testing::PostingDraft& d) {
        auto a = testing::ClosingOf(d);
        return Rows(Call(a.kMethod, net::ToCallArgs(a)));
    }
    // Closes the three-item purchase and gives its number.
    std::string ClosedPurchase(const std::string& document = "000050001") {
        const Packet answer = Close(ThreeItemPurchase(document));
        for (size_t r = 0; r < answer.rows.size(); ++r)
            if (Field(answer, "CDERRO", r).AsString() == "NRLANCTONF")
                return Field(answer, "CDOBJETO", r).AsString();
        ADD_FAILURE() << "the purchase did not close";
        return {};
    }
    Packet Delete(net::DeletaNotaFiscalArgs a) { return Rows(Call(a.kMethod, net::ToCallArgs(a))); }
    Packet Delete(const std::string& number, const std::string& release = "0") {
        return Delete(DeletionOf("0001", number, release));
    }
    static std::vector<std::vector<std::string>> RowsOf(const Packet& p) {
        std::vector<std::vector<std::string>> out;
        for (size_t r = 0; r < p.rows.size(); ++r) {
            std::vector<std::string> row;
            for (const char* f : {"CDERRO", "CDOBJETO", "CDOBJETO2", "CDOBJETO3"})
                row.push_back(Field(p, f, r).AsString());
            out.push_back(row);
        }
        return out;
    }
    db::Database& Db() {
        if (!reader_) reader_ = temp_.Open();
        return *reader_;
    }
    double Number(const std::string& sql, const db::SqlParams& params = {}) {
        const Packet p = Db().Query(sql, params);
        return p.rows.empty() || p.rows[0].values[0].IsNull() ? 0 : p.rows[0].values[0].AsFloat();
    }
    // Every row of the tables a closing and a deletion write, as text, sorted: compared whole.
    std::map<std::string, std::vector<std::string>> Snapshot() {
        std::map<std::string, std::vector<std::string>> out;
        std::vector<std::string> tables = {"NOTAFISCAL",  "LANCESTOQUE",   "ITLANCESTOQUE",  "SALDOESTOQUE",
                                           "TITULOPAGAR", "LIVROENTRADA",  "ITLIVROENTRADA", "AUTORIZFORN",
                                           "MOVESTOQUE",  "ITEMMOVESTOQUE"};
        for (const PostingChildTable& t : kPostingChildTables)
            tables.push_back(t.name);
        for (const std::string& table : tables) {
            const Packet p = Db().Query("SELECT * FROM " + table);
            std::vector<std::string>& rows = out[table];
            for (const PacketRow& r : p.rows) {
                std::string line;
                for (const Variant& v : r.values)
                    line += (v.IsNull() ? std::string("<null>") : v.AsString()) + "|";
                rows.push_back(line);
            }
            std::sort(rows.begin(), rows.end());
        }
        return out;
    }
    std::unique_ptr<db::Database> reader_;
};

TEST_F(Deletion, ClosedThenDeletedLeavesStockPayablesAndBookAsBefore) {
    const auto initial = Snapshot();
    // Another posting of the same products stays: its balances must come back to exactly what it made.
    const std::string first = ClosedPurchase("000050009");
    const auto before = Snapshot();
    const std::string number = ClosedPurchase();
    ASSERT_EQ(number, "0000000098");
    ASSERT_NE(Snapshot(), before);

    EXPECT_TRUE(Delete(number).rows.empty());
    const auto after = Snapshot();
    for (const auto& [table, rows] : before)
        EXPECT_EQ(after.at(table), rows) << table;
    // The log keeps who deleted what.
    const Packet log = Db().Query("SELECT CDOPERADOR, NRNOTAFISC, VRNOTAFISC, NRLANCESTQ FROM LOGEXCLUSAONF"
                                  " WHERE CDFILIAL = '0001' AND NRLANCTONF = :N",
                                  {{"N", number}});
    ASSERT_EQ(log.rows.size(), 1u);
    EXPECT_EQ(log.rows[0].values[0], Variant("MSOUZA"));
    EXPECT_EQ(log.rows[0].values[1], Variant("000050001"));
    EXPECT_EQ(log.rows[0].values[2].AsFloat(), 1091.76);
    EXPECT_FALSE(log.rows[0].values[3].AsString().empty());

    // Deleting it again (another station, or a lost answer) answers as deleted and touches nothing.
    EXPECT_TRUE(Delete(number).rows.empty());
    EXPECT_EQ(Snapshot(), after);

    // The other one deleted too, no balance is left that the demo did not have.
    EXPECT_TRUE(Delete(first).rows.empty());
    const auto none = Snapshot();
    for (const auto& [table, rows] : initial)
        EXPECT_EQ(none.at(table), rows) << table;
}

TEST_F(Deletion, EveryTableThatNamesAPostingIsCleared) {
    // The schema's references to NOTAFISCAL, against the deletion's list (and the stock, payables, book and
    // outsourcing tables it clears on their own).
    std::vector<std::string> handled = {"LANCESTOQUE", "TITULOPAGAR", "LIVROENTRADA", "MOVESTOQUE"};
    for (const PostingChildTable& t : kPostingChildTables)
        handled.push_back(t.name);
    const Packet tables = Db().Query("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const PacketRow& r : tables.rows) {
        const std::string table = r.values[0].AsString();
        const Packet refs = Db().Query("SELECT \"table\" FROM pragma_foreign_key_list('" + table + "')");
        for (const PacketRow& ref : refs.rows)
            if (ref.values[0].AsString() == "NOTAFISCAL") {
                EXPECT_NE(std::find(handled.begin(), handled.end(), table), handled.end()) << table;
            }
    }
}

TEST_F(Deletion, ChildRowsOfEveryKindGoWithThePosting) {
    const std::string n = ClosedPurchase();
    const db::SqlParams key = {{"N", n}};
    for (const char* sql :
         {"INSERT INTO ETIQPRODUTO (CDFILIAL, NRLANCTONF, NRSEQITPROD, NRETIQUETA) VALUES ('0001', :N, "
          "'0001', '1')",
          "INSERT INTO RATEIONF (CDFILIAL, NRLANCTONF, NRSEQRATEIO, CDCENTCUSTO, VRPERCRATEIO, VRRATEIO)"
          " VALUES ('0001', :N, '001', 'CC01', 100, 1091.76)",
          "INSERT INTO OCORRATEND (CDFILIAL, NRLANCTONF) VALUES ('0001', :N)",
          "INSERT INTO ITEMNOTAFISC (CDFILIAL, NRLANCTONF, NRSEQUITNOTA) VALUES ('0001', :N, '001')",
          "INSERT INTO DADOSADIC (CDFILIAL, NRLANCTONF, NRDADOADIC) VALUES ('0001', :N, '001')"})
        Db().Execute(sql, key);
    EXPECT_TRUE(Delete(n).rows.empty());
    for (const PostingChildTable& t : kPostingChildTables)
        EXPECT_EQ(Number(std::string("SELECT COUNT(*) FROM ") + t.name + " WHERE NRLANCTONF = :N", key), 0)
            << t.name;
    EXPECT_EQ(Number("SELECT COUNT(*) FROM NOTAFISCAL WHERE CDFILIAL = '0001' AND NRLANCTONF = :N", key), 0);
}

// Each refusal: what stands on the posting, the row answered. A refused deletion changes nothing.
struct RefusalCase {
    const char* name;
    std::vector<const char*> sql; // :N the closed posting
    std::vector<std::string> row;
};

const RefusalCase kRefusals[] = {
    {"audit",
     {"INSERT INTO AUDITITEMNF (CDFILIAL, NRLANCTONF, NRSEQITPROD, DTAUDITORIA, CDOPERADOR, DSAUDITORIA)"
      " VALUES ('0001', :N, '0001', '2026-12-10 10:00:00', 'ADMIN', 'Conferido')"},
     {"Nao_Excl", "", "", ""}},
    {"sample",
     {"INSERT INTO AMOSTRAPROC (CDFILIAL, NRLANCTONF, NRAMOSTRA) VALUES ('0001', :N, 'A1')"},
     {"Amostra_Cad", "", "", ""}},
    {"approved",
     {"UPDATE NOTAFISCAL SET IDAPROVADA = 'S' WHERE NRLANCTONF = :N"},
     {"Lanc_Aprov", "", "", ""}},
    {"own NF-e transmitted",
     {"UPDATE NOTAFISCAL SET IDSTATUSNFE = 'R', NRACESSONFE = '352612' || (SELECT NRINSJURFILI FROM FILIAL"
      " WHERE CDFILIAL = '0001') || '550010000500011000000011' WHERE NRLANCTONF = :N"},
     {"Lanc_Aprov", "", "", ""}},
    {"own NF-e authorized",
     {"UPDATE NOTAFISCAL SET IDSTATUSNFE = 'A', NRACESSONFE = '352612' || (SELECT NRINSJURFILI FROM FILIAL"
      " WHERE CDFILIAL = '0001') || '550010000500011000000011' WHERE NRLANCTONF = :N"},
     {"Nota_Emit", "", "", ""}},
    {"remittance",
     {"INSERT INTO NFRELACREMESSA (CDFILIAL, NRLANCTONF, CDFILREMESSA, NRLANCREMESSA, DTREMESSA)"
      " VALUES ('0001', :N, '0002', '0000000004', '2026-12-02')"},
     {"REMRELAC", "0002", "0000000004", "02/12/2026"}},
    {"storage return",
     {"INSERT INTO NFRETARMAZ (CDFILIAL, NRLANCTONF, CDFILRETORNO, NRLANCRETORNO) VALUES ('0001', :N, '0001',"
      " '0000000006')"},
     {"NF_LancAG", "", "", ""}},
    {"integrated period",
     {"INSERT INTO FECHACONTABIL (CDFILIAL, DTFECHAMENTO) VALUES ('0001', '2026-12-10')"},
     {"DFE11000_7", "0001", "10/12/2026", ""}},
    {"stock period closed",
     {"INSERT INTO FECHAESTOQUE (CDFILIAL, DTFECHAMENTO) VALUES ('0001', '2026-12-31')"},
     {"LIB00200_2", "0001", "10/12/2026", ""}},
    {"origin of a return",
     {"INSERT INTO ITEMNFORIG (CDFILIAL, NRLANCTONF, CDFILIALIT, NRLANCTONFIT) VALUES ('0001', '0000000006',"
      " '0001', :N)"},
     {"bloq_orig", "01Compra para comercialização", "0000000006", "0001"}},
};

class DeletionRefusal : public Deletion, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DeletionRefusal, AnswersItsRowAndChangesNothing) {
    const RefusalCase& c = GetParam();
    const std::string n = ClosedPurchase();
    for (const char* sql : c.sql)
        Db().Execute(sql, {{"N", n}});
    const auto before = Snapshot();
    EXPECT_EQ(RowsOf(Delete(n)), (std::vector<std::vector<std::string>>{c.row}));
    EXPECT_EQ(Snapshot(), before);
}

std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& param) {
    std::string name = param.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Each, DeletionRefusal, ::testing::ValuesIn(kRefusals), RefusalName);

TEST_F(Deletion, ClosedStockPeriodIsLiftedByItsRelease) {
    const std::string n = ClosedPurchase();
    Db().Execute("INSERT INTO IMPLANTESTQ (CDFILIAL, DTIMPLANT) VALUES ('0001', '2026-12-10')");
    EXPECT_EQ(RowsOf(Delete(n))[0][0], "LIB00200_2");
    EXPECT_TRUE(Delete(n, "0#LIB00200_2#").rows.empty());
}

TEST_F(Deletion, NegativeStockIsListedAndGoesThroughOnlyWhenReleased) {
    const std::string n = ClosedPurchase();
    // Part of the goods left the stock meanwhile.
    Db().Execute("UPDATE SALDOESTOQUE SET QTSALDO = QTSALDO - 60 WHERE CDFILIAL = '0001' AND CDPRODUTO IN"
                 " ('0000000101', '0000000103')");
    const auto before = Snapshot();
    EXPECT_EQ(RowsOf(Delete(n)),
              (std::vector<std::vector<std::string>>{{"LIB00200_3", "0000000101", "0001", ""},
                                                     {"LIB00200_3", "0000000103", "0001", ""}}));
    EXPECT_EQ(Snapshot(), before);

    EXPECT_TRUE(Delete(n, "#LIB00200_3#").rows.empty());
    EXPECT_EQ(
        Number("SELECT COUNT(*) FROM NOTAFISCAL WHERE CDFILIAL = '0001' AND NRLANCTONF = :N", {{"N", n}}), 0);
    EXPECT_EQ(Number("SELECT QTSALDO FROM SALDOESTOQUE WHERE CDFILIAL = '0001' AND CDPRODUTO = '0000000101'"),
              -60);
    EXPECT_EQ(Number("SELECT IDLIBERADO = 'S' FROM LOGEXCLUSAONF WHERE NRLANCTONF = :N", {{"N", n}}), 1);
}

TEST_F(Deletion, AuthorizationsWrittenOffByThePostingAreOpenAgain) {
    const std::string n = ClosedPurchase();
    const Packet af = Db().Query("SELECT CDFILDEST, NRAUTOFORN FROM AUTORIZFORN ORDER BY NRAUTOFORN");
    ASSERT_FALSE(af.rows.empty());
    const db::SqlParams which = {{"D", af.rows[0].values[0]}, {"A", af.rows[0].values[1]}, {"N", n}};
    Db().Execute("UPDATE AUTORIZFORN SET IDBAIXATOTAL = 'S', CDFILBAIXA = '0001', NRLANCBAIXA = :N"
                 " WHERE CDFILDEST = :D AND NRAUTOFORN = :A",
                 which);
    EXPECT_TRUE(Delete(n).rows.empty());
    EXPECT_EQ(Number("SELECT COUNT(*) FROM AUTORIZFORN WHERE CDFILDEST = :D AND NRAUTOFORN = :A"
                     " AND IDBAIXATOTAL = 'N' AND NRLANCBAIXA IS NULL",
                     which),
              1);
}

TEST_F(Deletion, MalformedRequestsAreRefused) {
    EXPECT_NE(RefusalOf(Call("DeletaNotaFiscal", net::CallArgs().Str("0001").Str("0000000001"))), "");
    auto empty = DeletionOf("", "0000000001");
    EXPECT_NE(RefusalOf(Call(empty.kMethod, net::ToCallArgs(empty))), "");
    auto wide = DeletionOf("00001", "0000000001");
    EXPECT_NE(RefusalOf(Call(wide.kMethod, net::ToCallArgs(wide))), "");
    // An outgoing invoice is not this screen's to delete.
    const Packet out = Db().Query("SELECT CDFILIAL, NRLANCTONF FROM NOTAFISCAL WHERE IDENTRSAIDOP = 'S'");
    ASSERT_FALSE(out.rows.empty());
    auto outgoing = DeletionOf(out.rows[0].values[0].AsString(), out.rows[0].values[1].AsString());
    EXPECT_NE(RefusalOf(Call(outgoing.kMethod, net::ToCallArgs(outgoing))), "");
    // A posting that never existed is as good as deleted.
    EXPECT_TRUE(Delete("0000009999").rows.empty());
}

TEST_F(Deletion, QualityOccurrencesAndMonthlyBase) {
    const Packet occurrences = Rows(Call(net::kGetMovOcorr, net::CallArgs().Str("0001").Str("0000000008")));
    ASSERT_EQ(occurrences.rows.size(), 1u);
    EXPECT_EQ(Field(occurrences, "NROCORRMOV"), Variant("0000000412"));
    EXPECT_TRUE(Rows(Call(net::kGetMovOcorr, net::CallArgs().Str("0001").Str("0000000006"))).rows.empty());

    EXPECT_EQ(net::CheckResultServ(Call(net::kBaseCalcMensal, net::CallArgs().Str("0001").Str("0000000010"))),
              Variant(true));
    EXPECT_EQ(net::CheckResultServ(Call(net::kBaseCalcMensal, net::CallArgs().Str("0001").Str("0000000006"))),
              Variant(false));
    EXPECT_NE(RefusalOf(Call(net::kBaseCalcMensal, net::CallArgs().Str("0001"))), "");
}

// ---- The electronic status

class NfeStatus : public Deletion {
protected:
    void SetUp() override {
        Deletion::SetUp();
        situacao_.SetHost(std::string(net::kInProcessHost));
        situacao_.Connect();
    }
    net::AnswerReader Situacao(const std::string& key) {
        net::GetSituacaoArgs a{"2", "", key, "SP", "01", "35", "1", "110042490114"};
        return net::AnswerReader(net::CheckResultServ(situacao_.Call(a.kMethod, net::ToCallArgs(a))),
                                 net::kGetSituacaoAnswer);
    }
    net::AnswerReader Atual(net::GetAtual_SituArgs& a) {
        return net::AnswerReader(net::CheckResultServ(situacao_.Call(a.kMethod, net::ToCallArgs(a))),
                                 net::kGetAtual_SituAnswer);
    }
    net::TNetConnection situacao_{net::kSituacao};
};

TEST_F(NfeStatus, AnswersFromWhatIsStoredAndSaysNoOnlineQueryWasMade) {
    // A document taken in with its protocol answers the protocol's code.
    const Packet received = Db().Query("SELECT NRACESSONFE, CDSTATPROTNFE FROM NFERECEBIDA WHERE "
                                       "CDSTATPROTNFE IS NOT NULL ORDER BY NRACESSONFE");
    if (!received.rows.empty()) {
        const auto answer = Situacao(received.rows[0].values[0].AsString());
        EXPECT_EQ(answer.Text("answered"), "S");
        EXPECT_EQ(answer.Element("code").AsInteger(), std::stoll(received.rows[0].values[1].AsString()));
    }
    // An unknown key: no status, and the reason.
    const auto unknown = Situacao("35261211222333000181550010000999991999999999");
    EXPECT_EQ(unknown.Text("answered"), "N");
    EXPECT_NE(unknown.Text("source").find("nenhuma consulta on-line"), std::string::npos);
}

TEST_F(NfeStatus, RefreshStoresTheNewStatusOnceAndGetSituacaoReadsIt) {
    const std::string key = "35261211222333000181550010000500011000000011";
    Db().Execute("UPDATE NOTAFISCAL SET IDSTATUSNFE = 'R', NRACESSONFE = :K WHERE CDFILIAL = '0001'"
                 " AND NRLANCTONF = '0000000006'",
                 {{"K", key}});
    net::GetAtual_SituArgs a{"MSOUZA", "0001", "0000000006", "R", "A",  "2",           "",
                             key,      "SP",   "35",         "1", "01", "110042490114"};
    EXPECT_EQ(Atual(a).Text("stored"), "S");
    EXPECT_EQ(a.newStatus, "A");
    EXPECT_EQ(Db().Query("SELECT IDSTATUSNFE FROM NOTAFISCAL WHERE CDFILIAL = '0001' AND NRLANCTONF ="
                         " '0000000006'")
                  .rows[0]
                  .values[0],
              Variant("A"));
    const auto status = Situacao(key);
    EXPECT_EQ(status.Text("answered"), "S");
    EXPECT_EQ(status.Element("code").AsInteger(), 100);

    // The same refresh from a station that still saw "R": another station's status stands.
    net::GetAtual_SituArgs late = a;
    late.newStatus = "D";
    const auto refused = Atual(late);
    EXPECT_EQ(refused.Text("stored"), "N");
    EXPECT_NE(refused.Text("message").find("outra estação"), std::string::npos);
    // A status other than authorized or denied is not the refresh's to store.
    net::GetAtual_SituArgs odd = a;
    odd.current = "A";
    odd.newStatus = "X";
    EXPECT_NE(RefusalOf(situacao_.Call(odd.kMethod, net::ToCallArgs(odd))), "");
}

} // namespace
} // namespace dfe::appserver
