// Deleting an item of the item grid marks it (it stays, drawn as deleted, and leaves the totals and taxes);
// the same command on a marked item restores it. Elsewhere a delete removes the row.
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_controls.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/pending.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/decimal.h"
#include "support/show_msg.h"

namespace dfe::dfe11000 {
namespace {

bool Yes(const support::TMessages& table, const char* code) {
    return support::ShowMsg(table, code, DialogType::Confirmation, mb::YesNo) == 6;
}

} // namespace

// The posting's stored labels, asked once per posting.
void ItemRules::LoadLabels() {
    ModuleState& state = Cli_dfe11000();
    if (state.boConsEtiq) return;
    data_.cdsEtiqRegera.SetData(server_.Call(server_.netLancNFEntrada, "GetVerifEtiq",
                                             net::CallArgs()
                                                 .Str(FieldText(data_.cdsNotaFiscal, "CDFILIAL"))
                                                 .Str(FieldText(data_.cdsNotaFiscal, "NRLANCTONF"))));
    // Set only after the call returns, so a failed call leaves the labels to be asked for again.
    state.boConsEtiq = true;
}

// Labels already used cannot be given back by deleting the item that made them.
void ItemRules::CheckLabels() {
    // Applies only where the receiving branch's IDFUNCAOFILI is "O" and IDETIQPRODOL is "S". A
    // label of the current item with any status but "A" counts as used, and the scan stops at the
    // first one.
    if (FieldText(headerLookups_.qryFiliRece, "IDFUNCAOFILI") != "O" ||
        FieldText(data_.cdsParamDFE, "IDETIQPRODOL") != "S")
        return;
    LoadLabels();
    DataSet& labels = data_.cdsEtiqRegera;
    const std::string sequence = FieldText(data_.cdsItemProduto, "NRSEQITPROD");
    bool used = false;
    for (int row = 1; row <= labels.RecordCount() && !used; ++row)
        labels.ReadRecordAt(row, [&] {
            used = FieldText(labels, "NRSEQITPROD") == sequence && FieldText(labels, "IDSTATUSETIQ") != "A";
        });
    if (used) support::MensErro(frame_.msgPadrao2, "Etiq_Usad", true);
}

// The AF relations of the item (same product and brand, at the item's unit price) follow its mark.
void ItemRules::FlagAfRelations(const char* flag) {
    DataSet& relations = data_.cdsNFRelacAF;
    const DataSet& items = data_.cdsItemProduto;
    // Relations are fetched from the server when none are loaded, so the flag has rows to follow.
    if (!relations.Active() || relations.IsEmpty()) {
        relations.SetData(server_.Call(server_.netLancNFEntrada, "GetNFRelacAF",
                                       net::CallArgs()
                                           .Str(FieldText(data_.cdsNotaFiscal, "CDFILIAL"))
                                           .Str(FieldText(data_.cdsNotaFiscal, "NRLANCTONF"))));
    }
    const std::vector<Variant> key = {
        Variant(FieldText(items, "CDFILIAL")), Variant(FieldText(items, "NRLANCTONF")),
        Variant(FieldText(items, "CDPRODUTO")), Variant(FieldText(items, "CDMARCA"))};
    if (!relations.Locate("CDFILIAL;NRLANCTONF;CDPRODUTO;CDMARCA", key)) return;
    // Prices are kept to the thousandth: compared there, never as text ("10.5" and "10.50" are one price).
    const double price = decimal::Round(items.FieldByName("VRUNITITEM").AsFloat(), 3);
    const auto matches = [&] {
        return FieldText(relations, "CDFILIAL") == key[0].AsString() &&
               FieldText(relations, "NRLANCTONF") == key[1].AsString() &&
               FieldText(relations, "CDPRODUTO") == key[2].AsString() &&
               FieldText(relations, "CDMARCA") == key[3].AsString();
    };
    // Starts at the located row and goes on while the rows after it carry the same key; of these
    // only the ones at the item's rounded price take the flag. Example: an item at 10.5 and a
    // relation at 10.4999 both round to 10.500 and match.
    for (; !relations.Eof() && matches(); relations.Next()) {
        if (decimal::Round(relations.FieldByName("VRNFRELACAF").AsFloat(), 3) != price) continue;
        relations.Edit();
        relations.FieldByName("IDDELETE").SetAsString(flag);
        relations.Post();
    }
}

// A refusal clears state.boAltLiberacao and changes nothing. An audited product stops with
// Prod_Audit. When DSPARFILFIS begins with "S" and the posting has imported AFs, CriaProdNFAF runs
// first. Then the item's taxes go, a browsing header is put in edit, and the row gets IDDELETE
// "S".
void ItemRules::MarkDeleted() {
    DataSet& items = data_.cdsItemProduto;
    if (!Yes(frame_.form.msgPadrao, "Excl_Item")) {
        Cli_dfe11000().boAltLiberacao = false;
        return;
    }
    data_.cdsVd_ProdAudit.SetData(server_.Call(server_.netLancNFEntrada, "GetProdAudit",
                                               net::CallArgs()
                                                   .Str(FieldText(items, "CDFILIAL"))
                                                   .Str(FieldText(items, "NRLANCTONF"))
                                                   .Str(FieldText(items, "NRSEQITPROD"))));
    if (!data_.cdsVd_ProdAudit.IsEmpty()) support::MensErro(frame_.form.msgPadrao, "Prod_Audit", true);

    const std::string fiscal = FieldText(data_.cdsParamDFE, "DSPARFILFIS");
    if (!fiscal.empty() && fiscal[0] == 'S') {
        data_.cdsVerifNFImpAF.SetData(server_.Call(server_.netLancNFEntrada, "GetVerifNFImpAF",
                                                   net::CallArgs()
                                                       .Str(FieldText(data_.cdsNotaFiscal, "CDFILIAL"))
                                                       .Str(FieldText(data_.cdsNotaFiscal, "NRLANCTONF"))));
        if (!data_.cdsVerifNFImpAF.IsEmpty()) {
            boProdAFConfirmado = false;
            CriaProdNFAF(posting_);
        }
    }
    FlagAfRelations("S");

    taxes_.RemoveItemTaxes(FieldText(items, "NRSEQITPROD"));
    if (data_.cdsNotaFiscal.State() == DataSetState::Browse) data_.cdsNotaFiscal.Edit();
    items.Edit();
    items.FieldByName("IDDELETE").SetAsString("S");
    items.Post();
}

// The reverse of MarkDeleted: relations go back to "N". For a service operation the product must
// be among the related service products, loaded when not open, or the restore stops with
// Prod_N_Rel_serv.
void ItemRules::RestoreDeleted() {
    DataSet& items = data_.cdsItemProduto;
    if (!Yes(frame_.form.msgPadrao, "Cancel_Item")) return;
    FlagAfRelations("N");
    if (header_.TipoOper().IDNFPRESTSERV == "S" && ServiceProducts()) {
        if (!data_.cdsProdRelacServ.Active()) LoadServiceProducts();
        if (!data_.cdsProdRelacServ.Locate("CDARVPROD", Variant(FieldText(items, "CDARVPROD"))))
            support::MensErro(frame_.msgPadrao2, "Prod_N_Rel_serv", true);
    }
    if (data_.cdsNotaFiscal.State() == DataSetState::Browse) data_.cdsNotaFiscal.Edit();
    items.Edit();
    items.FieldByName("IDDELETE").SetAsString("N");
    items.Post();
    // Its taxes went with the mark; the post generates them only while the posting's taxes are being
    // changed, so the restored row asks for them itself.
    if (!Cli_dfe11000().boAlteraNF && !OneOf(header_.CurrentType(), {"05", "07", "09", "10", "14"}))
        taxes_.CriaImpostos();
}

// Origin items of a return operation are refused, then InventoryGuard and CheckLabels run. From
// the supplier items grid the delete is always aborted. Outside the item grid, or while
// state.boManipStatus is on, the row is really deleted. In the item grid the mark is toggled and
// the delete aborted.
void ItemRules::cdsItemProdutoBeforeDelete() {
    DataSet& items = data_.cdsItemProduto;
    const OperationType type = header_.TipoOper();
    if (type.IDNFRETIND == "S" && FieldText(items, "IDITEMORIGEM") == "S")
        support::MensErro(frame_.msgPadrao2, "BLOQ_DEL_ITEM_ORIGEM", true);
    InventoryGuard();
    CheckLabels();
    Control* active = frame_.form.ActiveControl();
    if (active == ui_.dbgItemsNFForn) ThrowAbort();
    // Returning without ThrowAbort lets the dataset delete the row.
    if (active != ui_.dbgItemProduto || Cli_dfe11000().boManipStatus) return;
    if (FieldText(items, "IDDELETE") == "S") {
        RestoreDeleted();
    } else {
        MarkDeleted();
    }
    // Aborting cancels the delete itself; the mark set above is what remains.
    ThrowAbort();
}

} // namespace dfe::dfe11000
