#pragma once

// A purchase as a clerk types it on the fixed branch 0001 (supplier, document, key, one item and its
// installments, left on the record page ready for "Fechar NF"), and the screen's tests that type it.

#include "module_fixture.h"

#include "platform/ui/scenario_driver.h"

#include <sstream>
#include <string>

namespace dfe::dfe11000::testing {

// The purchase's header: the flour mill's document 4471 with its key.
inline const std::string kPurchaseHeader = R"(open DFE11000
click sbtIncNF
type dbeCdEmpresa 01
press Tab
type dbeCdTipoOper 01
press Tab
type dbeNrInsJurNF 45.678.901/0001-75
press Tab
focus dbeModDocFis
type dbeModDocFis 55
press Tab
type dbeSerie 1
press Tab
type dbeNumero 4471
press Tab
type dbdDtEmissao 09/12/2026
press Tab
press Tab
focus dbeChaveAcesso
type dbeChaveAcesso 3526.1245.6789.0100.0175.5500.1000.0044.7110.0000.4710
press Tab
)";

// Then one item, the document's value and its installments.
inline const std::string kPurchase = kPurchaseHeader + R"(focus dbgItemProduto
press Insert
pick CDARVPROD=1.02.001
ellipsis dbgItemProduto
press Right
click bbtOK
type 20
press Right
type 28,4
press Right
cell dbgItemProduto current CDSITUTRIBPR
type 000
press Right
type 1102
press Down
expect focus dbgItemProImpos
type dbeVrNotaFisc 568,00
press Tab
click tshVencimento
expect rows cdsContaPagar 2
click tshFormulario
)";

// The posting screen over the embedded server, driven by scenario lines as a clerk types.
class PurchaseTest : public ModuleTest {
protected:
    // Runs the scenario lines; the transcript is the failure's message.
    void Script(const std::string& lines) {
        support::zymora::LocalContext().fixedBranch = true;
        std::ostringstream out;
        ScenarioDriver driver(app, out);
        driver.SetScreenOpener([this](const std::string&) { Open(); });
        const ScenarioResult result = driver.Run(lines);
        ASSERT_TRUE(result.passed) << out.str();
    }
    // The rows of a table that belong to a posting of the branch 0001.
    int64_t Count(const std::string& table, const std::string& number) {
        return lookups_
            ->Query("SELECT COUNT(*) FROM " + table + " WHERE CDFILIAL = '0001' AND NRLANCTONF = :P_NR",
                    {{"P_NR", Variant(number)}})
            .rows[0]
            .values[0]
            .AsInteger();
    }
};

} // namespace dfe::dfe11000::testing
