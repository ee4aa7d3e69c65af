#pragma once

// A purchase as a clerk types it on the fixed branch 0001: supplier, document, key, one item and its
// installments, left on the record page ready for "Fechar NF".

namespace dfe::dfe11000::testing {

inline constexpr const char* kPurchase = R"(open DFE11000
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
focus dbgItemProduto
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

} // namespace dfe::dfe11000::testing
