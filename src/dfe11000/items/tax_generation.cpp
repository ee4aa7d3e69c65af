// An item's taxes asked of the server, or taken from an imported authorization, and merged into its rows.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/data/packet.h"
#include "platform/net/tax_calls.h"
#include "support/consiste.h"
#include "support/lib00201.h"

#include <utility>

namespace dfe::dfe11000 {
namespace {

using Correspondence = std::pair<const char*, const char*>; // answer field, tax row field

// What an authorization's tax row carries into the item.
constexpr Correspondence kAuthorizationColumns[] = {
    {"CDIMPOSTOIT", "CDIMPOSTOIT"},   {"SGIMPOSTO", "SGIMPOSTO"},       {"IDTRATIMPO", "IDTRATIMPO"},
    {"IDPREIMPENTR", "IDPREIMPENTR"}, {"VRALIQIMPOIT", "VRALIQIMPOIT"}, {"VRADICALIQFECP", "VRADICALIQFECP"},
    {"VRIMPOSIT", "VRIMPOSIT"},
};

// What the server computes besides.
constexpr Correspondence kServerColumns[] = {
    {"VRCONTIMPOIT", "VRCONTIMPOIT"},      {"VRBCALCIMPOIT", "VRBCALCIMPOIT"},
    {"VRPDEDIMPOIT", "VRPDEDIMPOIT"},      {"VRREDBCIMPOIT", "VRREDBCIMPOIT"},
    {"IDTRIMPSTII", "IDTRIMPSTTI"},        {"CDSITUTRIBIT", "CDSTRIBIMPOIT"},
    {"CDFISCOPERIT", "CDFOPERIMPOIT"},     {"CDSUFXCFOPIT", "CDSCFOPIMPOIT"},
    {"CDSITUTRIBITNFE", "CDSTRIBITNFE"},   {"IDMODBCITNFE", "IDMODBCITEMNFE"},
    {"IDMODBCSTITNFE", "IDMODBCSTITENFE"}, {"CDTPCREDPICOITE", "CDTPCREDPICOITE"},
    {"CDNATUBCALPCIT", "CDNATUBCALPCIT"},
};

// Every item's tax rows in view, quiet, for a merge; the current item's again afterwards.
class WholeTaxes {
public:
    // taxes_ is declared before quiet_, so the pause is already in place when the body lifts the
    // filter and every item's tax rows come into view.
    explicit WholeTaxes(DataSet& taxes) : taxes_(taxes), quiet_(taxes) { taxes_.SetFiltered(false); }
    // The filter comes back before quiet_ is destroyed (members die after the destructor body), so
    // it is restored while the rows are still paused.
    ~WholeTaxes() { taxes_.SetFiltered(true); }
    // Copying is deleted: two copies would each restore the filter and end the pause.
    WholeTaxes(const WholeTaxes&) = delete;
    WholeTaxes& operator=(const WholeTaxes&) = delete;

private:
    DataSet& taxes_;
    ControlsPause quiet_;
};

// Turns a boolean into the "S"/"N" text that the server arguments carry.
std::string Flag(bool on) {
    return on ? "S" : "N";
}

} // namespace

// Searched among every item's rows for each tax of each item: by value, without reading whole records.
bool TaxRules::ItemHasTax(const std::string& sequence, const std::string& tax) {
    // Lookup returns null when no row matches both the sequence and the tax. Callers run it inside
    // WholeTaxes, so other items' rows are visible and the answer covers the whole posting.
    return !data_.cdsTrabItProImpos
                .Lookup("NRSEQIMPOIT;CDIMPOSTOIT", {Variant(sequence), Variant(tax)}, "NRSEQIMPOIT")
                .IsNull();
}

// A linear scan from row 1 that stops at the first match; an inactive list means no tax came from
// the invoice.
bool TaxRules::FromInvoice(const std::string& tax) {
    DataSet& listed = data_.cdsImpImpoXML;
    if (!listed.Active()) return false;
    bool found = false;
    for (int row = 1; row <= listed.RecordCount() && !found; ++row)
        listed.ReadRecordAt(row, [&] { found = FieldText(listed, "CDIMPOSTO") == tax; });
    return found;
}

// Rows the clerk typed (or the electronic invoice gave) stay; the others are the server's to give again.
// Every such row goes, also of a tax the server no longer answers: a tax that stopped applying must not
// survive with its old value.
void TaxRules::RemoveRegenerable(const std::string& sequence) {
    DataSet& taxes = data_.cdsTrabItProImpos;
    // A new item has no rows yet: the posting's rows are not walked for it.
    if (taxes.Lookup("NRSEQIMPOIT", {Variant(sequence)}, "NRSEQIMPOIT").IsNull()) return;
    // Which rows survive depends on the document. In one generated from XML, a row survives when
    // its tax is in the imported list; in any other document, a row survives when it is marked
    // IDVALORINFO "S" (set in cdsTrabItProImposBeforePost).
    const bool invoiceDocument = FieldText(data_.cdsNotaFiscal, "IDNFGERADAVIAXML") == "S";
    taxes.First();
    // The walk covers every item's rows, so it must run unfiltered, as inside WholeTaxes. Delete
    // leaves the cursor on the following row, so Next runs only when nothing was deleted; calling
    // it after a delete would skip a row.
    while (!taxes.Eof()) {
        const bool mine = FieldText(taxes, "NRSEQIMPOIT") == sequence;
        const bool kept = invoiceDocument ? FromInvoice(FieldText(taxes, "CDIMPOSTOIT"))
                                          : FieldText(taxes, "IDVALORINFO") == "S";
        if (mine && !kept) {
            taxes.Delete();
        } else {
            taxes.Next();
        }
    }
}

// Appends a row for each tax in the server answer that this item's product and brand get and the
// item does not yet have. For example, an answer with taxes A and B, for an item that already
// holds A, appends only B. With full false, only the authorization columns are copied.
// skipInvoiceTaxes also leaves out any tax listed in the imported invoice.
void TaxRules::InsertMissing(const std::string& sequence, bool full, bool skipInvoiceTaxes) {
    DataSet& answer = data_.cdsImpoItemAF;
    DataSet& taxes = data_.cdsTrabItProImpos;
    const DataSet& items = data_.cdsItemProduto;
    const std::string product = FieldText(items, "CDPRODUTO");
    const std::string brand = FieldText(items, "CDMARCA");
    const bool hideCredited = FieldText(data_.cdsParamDFE, "IDPERVISIMPSCRE") == "N";
    for (answer.First(); !answer.Eof(); answer.Next()) {
        // Answer rows are matched by product and brand, not by sequence, so two items with the
        // same product and brand receive the same taxes.
        if (FieldText(answer, "CDPRODUTO") != product || FieldText(answer, "CDMARCA") != brand) continue;
        const std::string tax = FieldText(answer, "CDIMPOSTOIT");
        if (ItemHasTax(sequence, tax) || (skipInvoiceTaxes && FromInvoice(tax))) continue;
        taxes.Append();
        taxes.FieldByName("CDPRODUTO").SetAsString(product);
        taxes.FieldByName("NRSEQIMPOIT").SetAsString(sequence);
        for (const auto& [from, to] : kAuthorizationColumns)
            taxes.FieldByName(to).SetValue(answer.FieldByName(from).Value());
        if (full) {
            for (const auto& [from, to] : kServerColumns)
                taxes.FieldByName(to).SetValue(answer.FieldByName(from).Value());
        }
        std::string fiscal = FieldText(answer, "CDFISCIMPOIT");
        // An empty fiscal code defaults to "1" before the hiding rule below is tested.
        if (fiscal.empty()) fiscal = "1";
        taxes.FieldByName("CDFISCIMPOIT").SetAsString(fiscal);
        // Only the visible value is zeroed. For example, with hideCredited set, fiscal "2" and a
        // VRIMPOSIT of 15.30, VRIMPOSVISUIT becomes 0 while VRIMPOSIT keeps 15.30.
        const bool hidden = hideCredited && (fiscal == "2" || fiscal == "3");
        taxes.FieldByName("VRIMPOSVISUIT")
            .SetValue(hidden ? Variant(0.0) : answer.FieldByName("VRIMPOSIT").Value());
        taxes.Post();
    }
}

void TaxRules::ReplaceTotals() {
    DataSet& totals = data_.cdsTrabImposNFTot;
    const DataSet& answer = data_.cdsImpoNFAF;
    // An inactive answer leaves the existing totals untouched. Otherwise the whole totals dataset
    // is replaced, while its controls are paused.
    if (!answer.Active()) return;
    ControlsPause quiet(totals);
    totals.SetData(answer.Data());
}

void TaxRules::CriaImpostos() {
    ModuleState& state = Cli_dfe11000();
    // An imported document that must match its XML keeps its taxes: the server is not asked, and
    // no row changes.
    if (state.boNFImpNFe && FieldText(data_.cdsParamDFE, "IDGERNFIGUALXML") == "S") return;
    const DataSet& header = data_.cdsNotaFiscal;
    const DataSet& items = data_.cdsItemProduto;
    const DataSet& origin = data_.cdsItemNFOrigem;
    const DataSet& related = data_.cdsItemNotaFisc;
    const bool isReturn = origin_.DevolucaoOrigem();
    const bool listMode = isReturn && originUi_.rbtLista->Checked();

    net::GetImpoItemArgs args;
    args.receivingBranch = FieldText(header, "CDFILIRECE");
    args.company = FieldText(header, "CDEMPRESA");
    args.stateRegistration = FieldText(header, "CDINSCESTA");
    args.operationType = headerUi_.dbeCdTipoOper->Text();
    args.productTree = FieldText(items, "CDARVPROD");
    args.product = FieldText(items, "CDPRODUTO");
    args.brand = FieldText(items, "CDMARCA");
    args.entryDate = header.FieldByName("DTENTRSAID").AsDateTime();
    args.itemTotal = FieldNumber(items, "VRTOTAITEM");
    args.supplier = FieldText(header, "CDFORNECED");
    args.returnWithOrigin = Flag(isReturn);
    args.relatedPosting = FieldText(related, "NRLANCTONFIT");
    args.relatedBranch = FieldText(related, "CDFILIALIT");
    args.quantity = FieldNumber(items, "QTITEMPROD");
    args.postingNumber = FieldText(items, "NRLANCTONF");
    args.returnList = listMode ? state.stListDevol : std::string();
    args.listMode = Flag(listMode);
    args.listModeInserting = Flag(listMode && header.State() == DataSetState::Insert);
    args.originQuantity = FieldNumber(items, "QTITEMORIG");
    // A return takes the item's own unit price and any other operation takes the origin's, rounded
    // to two decimals.
    args.unitPrice =
        support::RoundDec(isReturn ? FieldNumber(items, "VRUNITITEM") : FieldNumber(origin, "VRUNITITEM"), 2);
    // A return whose origin item has a lot sends the origin's lot and sublot; every other case
    // sends the item's.
    const bool originLot = isReturn && !FieldText(origin, "NRLOTEESTQ").empty();
    args.lot = FieldText(originLot ? origin : items, "NRLOTEESTQ");
    args.subLot = FieldText(originLot ? origin : items, "NRSUBLOTE");
    args.itemSequence = FieldText(items, "NRSEQITPROD");
    args.regenerate = Flag(state.boAlteraNF);
    args.issuingBranch = FieldText(header, "CDFILIEMIT");
    args.customer = FieldText(header, "CDCLIENTE");
    // For a return, the origin total goes as zero.
    args.originTotal = isReturn ? 0.0 : FieldNumber(origin, "VRTOTAITEM");
    args.discount = FieldNumber(items, "VRDESCITEM");
    args.branch = FieldText(items, "CDFILIAL");
    args.productOrigin = FieldText(items, "IDORIGEMPROD");
    args.participantState = FieldText(header, "SGESTADO");
    args.municipality = FieldText(header, "CDMUNICIPIO");
    // The document totals currently being worked on travel as a data packet, so the server works
    // with the totals as they stand now.
    args.documentTotals = Variant(data_.cdsTrabImposNFTot.DataPacketBytes());

    PostingEditor& editing = editing_;
    // The fiscal group is looked up once and then kept in the editor, so later items reuse it.
    if (editing.GrupoFiscal().empty()) {
        std::string originCode;
        origin_.CodigoOrigemNF(originCode);
        editing.SetGrupoFiscal(support::lib00201::Consulta_GrupoFiscal(
            FieldText(header, "IDORIGDESTNF"), originCode, FieldText(header, "CDFILIRECE"), "E",
            header_.CurrentType(), FieldText(data_.cdsParamDFE, "CDGRUPOFISC")));
    }

    CallOptions options;
    options.busyText = frame_.msgPadrao2.Msg("GetImpoItem");
    Variant answer;
    // Inside the sequence, a work code is fetched first when none is held or the new-code mark is
    // held, and only then is GetImpoItem called with it.
    server_.Sequence({&server_.netLancNFEntrada}, options, [&] {
        if (stProxCodProd.empty() || stProxCodProd == kNewCode) {
            const Variant code = server_.CallIn(server_.netLancNFEntrada, net::kGetProxCodProd,
                                                net::CallArgs().Str(FieldText(header, "CDFILIAL")));
            stProxCodProd = net::AnswerReader(code, net::kGetProxCodProdAnswer).Text("workCode");
        }
        args.fiscalGroup = editing.GrupoFiscal();
        args.workCode = stProxCodProd;
        net::CallArgs call = net::ToCallArgs(args);
        answer = server_.CallIn(server_.netLancNFEntrada, net::GetImpoItemArgs::kMethod, call);
    });
    // Of what the server writes back, only these two are the form's.
    editing.SetGrupoFiscal(args.fiscalGroup);
    stProxCodProd = args.workCode;

    const net::AnswerReader reader(answer, net::kGetImpoItemAnswer);
    // Both packets are checked before either dataset changes.
    Packet itemRows = FromDataPacket(reader.Packet("cdsImpoItemAF"));
    Packet totals = FromDataPacket(reader.Packet("cdsImpoNFAF"));
    data_.cdsImpoItemAF.CheckData(itemRows);
    data_.cdsImpoNFAF.CheckData(totals);
    // regenerate is read before the datasets are replaced. boAlteraNF stays false through the
    // merge, so cdsTrabItProImposNewRecord does not abort the appends even when the tax grid has
    // the focus; it takes the server's answer only at the end.
    const bool stillChanging = reader.Text("regenerate") == "S";
    data_.cdsImpoItemAF.SetData(std::move(itemRows));
    data_.cdsImpoNFAF.SetData(std::move(totals));
    state.boAlteraNF = false;

    const std::string sequence = FieldText(items, "NRSEQITPROD");
    {
        WholeTaxes whole(data_.cdsTrabItProImpos);
        RemoveRegenerable(sequence);
        DataSet& rows = data_.cdsImpoItemAF;
        // An item with zero quantity and zero total, whose product is in the answer, gets no new
        // rows, unless the operation is type "03" or an adjustment. For example, quantity 0 and
        // total 0 on an ordinary operation leave only the rows that were kept; removal happens
        // either way.
        const bool located = rows.Locate("CDPRODUTO;CDMARCA", {Variant(args.product), Variant(args.brand)});
        const bool zeroItem = FieldNumber(items, "QTITEMPROD") <= 0 && FieldNumber(items, "VRTOTAITEM") <= 0;
        const bool skip = located && zeroItem && FieldText(header, "CDTIPOOPER") != "03" &&
                          header_.TipoOper().IDNFAJUSTE != "S";
        if (!skip) InsertMissing(sequence, true, FieldText(header, "IDNFGERADAVIAXML") == "S");
    }
    // Totals are replaced after the block, so WholeTaxes has already put the filter back on.
    ReplaceTotals();
    state.boAlteraNF = stillChanging;
}

// Reuses the last server answer without calling the server: it copies only the authorization
// columns and removes nothing. It returns when the answer is inactive or has nothing for this
// product and brand.
void TaxRules::CriaImpostosServ() {
    DataSet& rows = data_.cdsImpoItemAF;
    const DataSet& items = data_.cdsItemProduto;
    if (!rows.Active() || !rows.Locate("CDPRODUTO;CDMARCA", {Variant(FieldText(items, "CDPRODUTO")),
                                                             Variant(FieldText(items, "CDMARCA"))}))
        return;
    {
        WholeTaxes whole(data_.cdsTrabItProImpos);
        InsertMissing(FieldText(items, "NRSEQITPROD"), false, false);
    }
    ReplaceTotals();
}

} // namespace dfe::dfe11000
