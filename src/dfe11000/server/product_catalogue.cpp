/*
 * Builds the product search queries, checks one typed product against the product register and the
 * branch's catalogue (PRODUTOFILIAL), and relays three yes/no questions to the stock server. Both
 * searches finish in Write, which replaces the query's text, appends the ordering and binds the
 * branch, and the cached search falls back to the plain one when no branch is given.
 * Validacao_Produto opens its own query and stops at the first refusal it finds. The stock
 * questions all go through StockAnswer, which asks with retry and reads the answer as a flag.
 */
#include "dfe11000/server/product_catalogue.h"

#include "dfe11000/server/server_gateway.h"
#include "platform/core/text.h"
#include "platform/db/tadoib_query.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
namespace {

// Shared column list, so both searches return the same columns in the same order and a caller can
// read either result alike.
constexpr const char* kFields = "SELECT P.CDARVPROD, P.CDPRODUTO, P.NMPRODUTO, P.CDNVPRODUTO, P.SGUNIDADE,"
                                " P.CDPRODESTO, P.CDPRODINTE";

// Each entry is "code|text": MensErro looks a refusal up by the code before the bar. The static
// local is built once, on first use.
const support::TMessages& Messages() {
    static const support::TMessages table({
        "Prod_Inex|Produto não cadastrado.",
        "Prod_Inat_Fil|Produto inativo para a filial.",
        "Prod_Bloq_Comp|Produto bloqueado para compra na filial.",
    });
    return table;
}

// Surrounding spaces are ignored, and only an exact "S" turns on the purchase-block filter: "s",
// "N" or an empty value leave it off.
bool WithoutBlocked(const std::string& idBlPrComEst) {
    return text::Trim(idBlPrComEst) == "S";
}

// Writes the search's text, its only text for every database, with the branch bound.
std::string Write(db::TADOIBQuery& query, std::string sql, const std::string& branch,
                  const std::string& caption) {
    // Any earlier result is closed before the text is replaced.
    query.Close();
    query.SetSQL_ORACLE({});
    query.SetSQL_MSSQL({});
    query.SetSQL_IB({});
    // The ordering is appended here, so every search, with or without a branch, sorts by the tree
    // code.
    query.SetSQL(std::move(sql) + " ORDER BY P.CDARVPROD");
    // Without a branch the text has no P_CDFILIAL, so nothing is bound. P_CDNVPRODUTO is always
    // left for the caller to bind.
    if (query.HasParam("P_CDFILIAL")) query.ParamByName("P_CDFILIAL") = Variant(branch);
    return caption;
}

// Example: branch "0001" without the block filter gives "Produtos ativos na filial 0001".
std::string Caption(const std::string& branch, bool withoutBlocked) {
    return std::string(withoutBlocked ? "Produtos ativos e liberados para compra na filial "
                                      : "Produtos ativos na filial ") +
           branch;
}

// Only the exact text "S" counts as yes. Any other answer, including an empty one, is false.
bool StockAnswer(ServerGateway& server, std::string_view method, const net::CallArgs& args) {
    CallOptions options;
    options.retry = true;
    return server.Call(server.netEstoque, method, args, options).AsString() == "S";
}

} // namespace

std::string SQL_Pesquisa_Produto(const std::string& branch, const std::string& idBlPrComEst,
                                 db::TADOIBQuery& query) {
    const std::string code = text::Trim(branch);
    std::string sql = std::string(kFields) +
                      " FROM PRODUTO P WHERE P.CDNVPRODUTO = :P_CDNVPRODUTO AND P.IDPRODATIVPR = 'S'";
    // With an empty branch (after trimming) only the register's filter applies, and the caption is
    // empty.
    if (code.empty()) return Write(query, sql, code, {});
    const bool withoutBlocked = WithoutBlocked(idBlPrComEst);
    // NOT EXISTS keeps products the catalogue does not list for the branch. Only a listed row that
    // is inactive (or blocked, below) excludes a product.
    sql += " AND NOT EXISTS (SELECT 1 FROM PRODUTOFILIAL F WHERE F.CDFILIAL = :P_CDFILIAL"
           " AND F.CDPRODUTO = P.CDPRODUTO AND (F.IDATIVO <> 'S'";
    // Both endings close the OR group and the subquery, so the text balances whichever is chosen.
    sql += withoutBlocked ? " OR F.IDBLOQCOMPRA = 'S'))" : "))";
    return Write(query, sql, code, Caption(code, withoutBlocked));
}

std::string SQL_Pesquisa_ProdutoCache(const std::string& branch, const std::string& idBlPrComEst,
                                      db::TADOIBQuery& query) {
    const std::string code = text::Trim(branch);
    // Without a branch there is no catalogue to join, so the register search is used, and its
    // caption is empty.
    if (code.empty()) return SQL_Pesquisa_Produto(code, idBlPrComEst, query);
    const bool withoutBlocked = WithoutBlocked(idBlPrComEst);
    // An inner join: unlike the plain search, a product missing from the branch's catalogue never
    // appears.
    std::string sql = std::string(kFields) +
                      " FROM PRODUTOFILIAL F JOIN PRODUTO P ON P.CDPRODUTO = F.CDPRODUTO"
                      " WHERE F.CDFILIAL = :P_CDFILIAL AND F.IDATIVO = 'S' AND P.CDNVPRODUTO = :P_CDNVPRODUTO"
                      " AND P.IDPRODATIVPR = 'S'";
    if (withoutBlocked) sql += " AND F.IDBLOQCOMPRA <> 'S'";
    return Write(query, sql, code, Caption(code, withoutBlocked));
}

void Validacao_Produto(const std::string& branch, const std::string& cdArvProd,
                       const std::string& idBlPrComEst) {
    const std::string tree = text::Trim(cdArvProd);
    // An empty code returns without any query or message.
    if (tree.empty()) return;
    db::TADOIBQuery query("qryValidacaoProduto");
    // LEFT JOIN so a product the branch's catalogue does not list still yields a row, with its
    // catalogue flags absent.
    query.SetSQL("SELECT P.IDPRODATIVPR, F.IDATIVO, F.IDBLOQCOMPRA FROM PRODUTO P"
                 " LEFT JOIN PRODUTOFILIAL F ON F.CDPRODUTO = P.CDPRODUTO AND F.CDFILIAL = :P_CDFILIAL"
                 " WHERE P.CDARVPROD = :P_CDARVPROD");
    query.ParamByName("P_CDFILIAL") = Variant(text::Trim(branch));
    query.ParamByName("P_CDARVPROD") = Variant(tree);
    query.Open();
    if (query.IsEmpty()) support::MensErro(Messages(), "Prod_Inex", true);
    const auto flag = [&](const char* name) { return query.FieldByName(name).AsString(); };
    // The catalogue refuses only on an explicit "N", so a product with no catalogue row is judged
    // by the register's flag alone. The checks run in order (not registered, inactive, blocked),
    // so the first one that fails is the message shown.
    if (flag("IDPRODATIVPR") != "S" || flag("IDATIVO") == "N")
        support::MensErro(Messages(), "Prod_Inat_Fil", true);
    if (WithoutBlocked(idBlPrComEst) && flag("IDBLOQCOMPRA") == "S")
        support::MensErro(Messages(), "Prod_Bloq_Comp", true);
}

// The arguments go in this order: branch, then the product's stock code.
bool Produto_Ctrl_Estoque(ServerGateway& server, const std::string& branch, const std::string& cdProdEsto) {
    return StockAnswer(server, "Produto_Ctrl_Estoque", net::CallArgs().Str(branch).Str(cdProdEsto));
}

bool Utiliza_LocalEstoque(ServerGateway& server, const std::string& branch) {
    return StockAnswer(server, "Utiliza_LocalEstoque", net::CallArgs().Str(branch));
}

bool Utiliza_Almoxarifado(ServerGateway& server, const std::string& branch) {
    return StockAnswer(server, "Utiliza_Almoxarifado", net::CallArgs().Str(branch));
}

} // namespace dfe::dfe11000
