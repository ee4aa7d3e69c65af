// The product of an item row: its three search sources and the ordered checks that accept it.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_lookups.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/module/frame_controls.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/posting/posting_lookups.h"
#include "dfe11000/server/module_parameters.h"
#include "dfe11000/server/product_catalogue.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "support/btn_pesquisa.h"
#include "support/db_picture.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
namespace {

// Each entry is "key|text"; the constructor adds them to msgPadrao, and Msg and MensErro look them
// up by key.
const std::vector<std::string> kMessages = {
    "Prod_Inf|Código deve ser informado.",
    "Prod_Incomp|Produto deve ser informado com nivel completo.",
    "Prod_Cad|Produto não cadastrado ou inativo para a filial.",
    "ProdNFOrigem_Cad|Produto não cadastrado na nota fiscal informada.",
    "Prod_Est|Produto de estoque não pode ser informado em NF de compra.",
    "Produto|Produto",
    "Quant_Inf|Quantidade deve ser informada.",
    "Quant_Inv|Quantidade deve ser maior que zero.",
    "Quant_Inv_<0|Quantidade deve ser maior que ou igual a zero.",
    "ValorUnit_Inf|Valor unitário deve ser informado.",
    "ValorUnit_Inv|Valor unitário deve ser maior que zero",
    "ValorTotal_Inf|Valor total deve ser informado.",
    "ValorTotal_Inv|Valor total deve ser maior que zero.",
    "PercDesc_Inv|Valor do desconto deve estar entre zero e cem.",
    "Prod_LancAF|O produto somente poderá ser lançado na Nota fiscal quando o mesmo for oriundo de uma "
    "Autorização de Fornecimento.",
    "Situ|O preço unitário deste produto pode estar irregular. Valores:",
    "UltCom|Última compra :",
    "VrProd|Valor do produto :",
    "Btn1|Confirmar",
    "Btn2|Abandonar",
    "Excl_Item|Confirma exclusão do produto?",
    "Cancel_Item|Confirma cancelamento da exclusão?",
    "Prod_Audit|Item não pode ser excluído. Existe auditoria para o mesmo.",
};

// These entries go to the frame's msgPadrao2, a separate table, so callers must name that table
// together with the key.
const std::vector<std::string> kMessages2 = {
    "Desc_Men|Desconto do item deve ser menor que o valor total do item.",
    "Cst_Inf|Situação tributária (CST) do item deve ser informada.",
    "Cst_Inv|Situação tributária (CST) do item deve ter 3 digitos.",
    "Cfop_Inf|Código fiscal da operação (CFOP) do item deve ser informada.",
    "Cfop_Inv|Código fiscal da operação (CFOP) do item deve ter 4 digitos.",
    "PROD_DUP|Operação Bloqueada! Produto oriundo da nota fiscal de origem.",
    "Prod_N_Rel_serv|Produto não relacionado ao código de serviço informado.",
    "Produto_Serv|Não há produto cadastrado para o serviço informado.",
    "ProdXFornDF_N_Cad|Fornecedor utiliza rotina de produto por fornecedor e este produto não está "
    "relacionado nesta parametrização. Favor verificar a tela de Produto x Fornecedor (Documentos Fiscais).",
    "Etiq_Usad|Operação Bloqueada! Este produto possui etiquetas já utilizadas.",
    "Etiq_Conf|Este produto possui etiquetas, confirmando a alteração da quantidade as etiquetas serão "
    "regeradas. Deseja regerar?",
    "Quant_Devo_Inv|Quantidade deve ser menor ou igual à quantidade original. Favor verificar pois este "
    "produto já pode ter sido utilizado em outra nota fiscal que utiliza o mesmo documento de origem.",
    "BLOQ_DEL_ITEM_ORIGEM|Operação Bloqueada! Item não pode ser excluído pois é oriundo da nota fiscal de "
    "origem.",
};

// Copies values by field name. Each name is looked up with FieldByName in both datasets, so every
// listed field must exist on both sides.
void CopyFields(DataSet& to, const DataSet& from, std::initializer_list<const char*> names) {
    for (const char* name : names)
        to.FieldByName(name).SetValue(from.FieldByName(name).Value());
}

} // namespace

ItemRules::ItemRules(const Parts& parts)
    : frame_(parts.frame), server_(parts.server), data_(parts.data), ui_(parts.ui),
      commandUi_(parts.commandUi), pageUi_(parts.pageUi), headerUi_(parts.headerUi),
      documentUi_(parts.documentUi), originUi_(parts.originUi), lookups_(parts.lookups),
      headerLookups_(parts.headerLookups), postingLookups_(parts.postingLookups),
      parameters_(parts.parameters), header_(parts.header), origin_(parts.origin), taxes_(parts.taxes),
      payables_(parts.payables), errors_(parts.errors), loader_(parts.loader), posting_(parts.posting) {
    // Registering here makes the keys available before any rule of this class can show one of
    // them.
    frame_.form.msgPadrao.AddLines(kMessages);
    frame_.msgPadrao2.AddLines(kMessages2);
}

void ItemRules::SelectItemColumn(const char* field) {
    ui_.dbgItemProduto->SetSelectedField(field);
}

// The query is closed first so the new parameters take effect on the next Open. The branch is set
// only when the query's SQL declares it. Callers then test IsEmpty to learn whether the product
// exists for the branch.
void ItemRules::OpenValidProd(const std::string& code) {
    db::TADOIBQuery& valid = postingLookups_.qryValidProd;
    valid.Close();
    if (valid.HasParam("P_CDFILIAL"))
        valid.ParamByName("P_CDFILIAL") = Variant(FieldText(data_.cdsNotaFiscal, "CDFILIAL"));
    valid.ParamByName("P_CDPRODUTO") = Variant(code);
    valid.Open();
}

// Service products apply only when the header carries a service code and the general parameter
// IDUTRELPRODSERV is "S".
bool ItemRules::ServiceProducts() const {
    return !FieldText(data_.cdsNotaFiscal, "CDSERVICOPROD").empty() &&
           FieldText(postingLookups_.qryParamGeral, "IDUTRELPRODSERV") == "S";
}

// The list is fetched once for the header's service code; callers load it only while the dataset
// is inactive, so it is reused until closed.
void ItemRules::LoadServiceProducts() {
    data_.cdsProdRelacServ.SetData(
        server_.Call(server_.netLancNFEntrada, "GetProdRelacServ",
                     net::CallArgs().Str(FieldText(data_.cdsNotaFiscal, "CDSERVICOPROD"))));
}

// The search source is chosen in this order: the origin's items for type "03", then the products
// related to the service, then the branch catalogue. Abandoning a search leaves the row untouched,
// since the row is put into edit only after a pick. Only the origin case copies lot and sublot,
// and it skips OpenValidProd.
void ItemRules::dbgItemProdutoEditButtonClick() {
    loader_.CacheProdFil();
    DataSet& items = data_.cdsItemProduto;
    const std::string title = frame_.form.msgPadrao.Msg("Produto");
    const auto editRow = [&] {
        if (!InEdit(items)) items.Edit();
    };
    if (header_.CurrentType() == "03") {
        origin_.GetItemNFOrigem();
        if (!support::Pesquisar(title, *data_.dtsItemNFOrigem)) return;
        editRow();
        CopyFields(
            items, data_.cdsItemNFOrigem,
            {"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "SGUNIDADE", "CDPRODESTO", "NRLOTEESTQ", "NRSUBLOTE"});
        return;
    }
    if (ServiceProducts()) {
        if (!data_.cdsProdRelacServ.Active()) LoadServiceProducts();
        if (!support::Pesquisar_Plus(title, *data_.dtsProdRelacServ, {},
                                     frame_.msgPadrao2.Msg("Produto_Serv")))
            return;
        editRow();
        CopyFields(items, data_.cdsProdRelacServ,
                   {"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "SGUNIDADE", "CDPRODESTO"});
        OpenValidProd(FieldText(items, "CDARVPROD"));
        return;
    }
    const std::string branch = FieldText(data_.cdsNotaFiscal, "CDFILIAL");
    const std::string blocked = FieldText(data_.cdsParamDFE, "IDBLPRCOMEST");
    db::TADOIBQuery& search = lookups_.qryProduto;
    search.Close();
    // IDCACHPRODFI chooses between the two SQL builders. Both prepare `search` and return the text
    // passed to the search dialog.
    const std::string caption = FieldText(postingLookups_.qryParamGeral, "IDCACHPRODFI") != "S"
                                    ? SQL_Pesquisa_Produto(branch, blocked, search)
                                    : SQL_Pesquisa_ProdutoCache(branch, blocked, search);
    if (search.HasParam("P_CDNVPRODUTO")) {
        const auto& picture = Cli_dfe11000().dbpProduto;
        // Without a product picture the level count sent is 0.
        search.ParamByName("P_CDNVPRODUTO") = Variant(int64_t{picture ? picture->GetTtNiveis() : 0});
    }
    if (search.HasParam("P_CDFILIAL")) search.ParamByName("P_CDFILIAL") = Variant(branch);
    search.Open();
    if (!support::Pesquisar_Plus(title, lookups_.dtsProduto, {}, caption)) return;
    editRow();
    CopyFields(items, search,
               {"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "SGUNIDADE", "CDPRODESTO", "CDPRODINTE"});
    OpenValidProd(FieldText(items, "CDARVPROD"));
}

void ItemRules::CheckProductOfService() {
    // Only operation types that provide services (IDNFPRESTSERV "S") check this. A row's product
    // code missing from the service's related products is refused.
    if (header_.TipoOper().IDNFPRESTSERV != "S" || !ServiceProducts()) return;
    if (!data_.cdsProdRelacServ.Active()) LoadServiceProducts();
    if (!data_.cdsProdRelacServ.Locate("CDARVPROD", Variant(FieldText(data_.cdsItemProduto, "CDARVPROD"))))
        support::MensErro(frame_.msgPadrao2, "Prod_N_Rel_serv", true);
}

void ItemRules::CheckProductBySupplier() {
    // The check applies only when the supplier parameter string equals this exact text.
    if (parameters_.SupplierString() != "UTILIZA PRODXFORNDDF") return;
    const DataSet& header = data_.cdsNotaFiscal;
    std::string state = FieldText(header, "SGESTADO");
    std::string city = FieldText(header, "CDMUNICIPIO");
    // When either the header's state or its city is blank, both are taken from the state
    // registration lookup, so the two always come from the same source.
    if (state.empty() || city.empty()) {
        state = FieldText(headerLookups_.qryInscrEstad, "SGESTADO");
        city = FieldText(headerLookups_.qryInscrEstad, "CDMUNICIPIO");
    }
    // The product matched is the validated product's CDPRODUTO, so OpenValidProd must already have
    // run for this row. An inactive relation set counts as not related.
    const bool related =
        data_.cdsProdXFornDF.Active() &&
        data_.cdsProdXFornDF.Locate(
            "IDENTRSAIDOP;CDTIPOOPER;CDFORNECED;CDPRODUTO;IDUTILIZA;CDPAIS;SGESTADO;CDMUNICIPIO",
            {Variant("E"), Variant(headerUi_.dbeCdTipoOper->Text()),
             Variant(FieldText(headerLookups_.qryFornecedor, "CDFORNECED")),
             Variant(FieldText(postingLookups_.qryValidProd, "CDPRODUTO")), Variant("S"), Variant("0055"),
             Variant(state), Variant(city)});
    if (!related) support::MensErro(frame_.msgPadrao2, "ProdXFornDF_N_Cad", true);
}

// The checks run in order, and the first failure stops them. A blank code is refused. A row not in
// edit gets nothing more. After that the code must have all levels, belong to the service, exist
// for the branch and be related to the supplier. For type "03" it must also be in the origin.
// MensErro with true is relied on to throw, as the catch in Vd_VerifProdEst shows.
void ItemRules::Vd_Produto(bool zeroValues) {
    DataSet& items = data_.cdsItemProduto;
    const std::string code = FieldText(items, "CDARVPROD");
    if (code.empty()) {
        SelectItemColumn("CDARVPROD");
        support::MensErro(frame_.form.msgPadrao, "Prod_Inf", true);
    }
    if (!InEdit(items)) return;

    const auto& picture = Cli_dfe11000().dbpProduto;
    if (picture && picture->LevelOf(code) < picture->GetTtNiveis())
        support::MensErro(frame_.form.msgPadrao, "Prod_Incomp", true);
    CheckProductOfService();

    // What the search left is only a first guess; the branch's product below decides.
    db::TADOIBQuery& search = lookups_.qryProduto;
    // The search's row is used only when it holds the same code; a search left on another product
    // copies nothing.
    if (search.Active() && FieldText(search, "CDARVPROD") == code)
        CopyFields(items, search, {"NMPRODUTO", "SGUNIDADE", "CDPRODESTO", "CDPRODUTO"});
    loader_.CacheProdFil();
    OpenValidProd(code);
    if (postingLookups_.qryValidProd.IsEmpty()) support::MensErro(frame_.form.msgPadrao, "Prod_Cad", true);
    CheckProductBySupplier();
    // The full product validation runs only when the item grid has focus.
    if (frame_.form.ActiveControl() == ui_.dbgItemProduto)
        Validacao_Produto(FieldText(data_.cdsNotaFiscal, "CDFILIAL"), code,
                          FieldText(data_.cdsParamDFE, "IDBLPRCOMEST"));
    // The branch's validated product overwrites whatever the search supplied.
    CopyFields(items, postingLookups_.qryValidProd, {"NMPRODUTO", "SGUNIDADE", "CDPRODESTO", "CDPRODUTO"});

    if (header_.CurrentType() == "03") {
        origin_.GetItemNFOrigem();
        // The origin is searched by CDPRODUTO, the internal code just copied from the validated
        // product, not by the typed CDARVPROD.
        if (!data_.cdsItemNFOrigem.Locate("CDPRODUTO", Variant(FieldText(items, "CDPRODUTO")))) {
            SelectItemColumn("CDARVPROD");
            support::MensErro(frame_.form.msgPadrao, "ProdNFOrigem_Cad", true);
        }
    }
    if (zeroValues) {
        for (const char* field : {"VRTOTAITEM", "VRUNITITEM", "QTITEMPROD", "VRDESCITEM", "VRDESPERITEM"})
            items.FieldByName(field).SetAsFloat(0);
    }
}

void ItemRules::Vd_VerifProdEst() {
    // The stock-product block applies to a purchase (type "01") with IDBLOQPRESTO "S", or to any
    // operation type with IDBLOQPRESTTPOP "S".
    const bool purchaseBlock =
        header_.CurrentType() == "01" && FieldText(data_.cdsParamDFE, "IDBLOQPRESTO") == "S";
    if (!purchaseBlock && header_.TipoOper().IDBLOQPRESTTPOP != "S") return;
    try {
        // A receiving branch whose function is "O" is exempt.
        if (FieldText(headerLookups_.qryFiliRece, "IDFUNCAOFILI") == "O") return;
        db::TADOIBQuery& stock = lookups_.qryVerifProdEst;
        stock.Close();
        stock.ParamByName("P_CDPRODUTO") = Variant(FieldText(data_.cdsItemProduto, "CDPRODUTO"));
        stock.Open();
        if (!stock.IsEmpty()) support::MensErro(frame_.form.msgPadrao, "Prod_Est", true);
    } catch (...) {
        // Any failure, the refusal included, scrolls the form, selects the code column and focuses
        // the grid. The rethrow then lets the caller still see the failure.
        pageUi_.scbFormulario->SetVertScrollPosition(225);
        SelectItemColumn("CDARVPROD");
        FocusIfPossible(ui_.dbgItemProduto);
        throw;
    }
}

} // namespace dfe::dfe11000
