#pragma once

// The installments a posting owes: the schedule the server splits from the supplier's or the purchase
// authorization's payment terms, replaced wholesale when the amount owed changes, and the clerk's edits of
// each installment (days and due date kept together, value, payable type, bank collection bar code).

#include <string>

namespace dfe {
class DataSet;
class Field;
class Variant;
} // namespace dfe

namespace dfe::dfe11000 {

struct ModuleFrame;
class ServerGateway;
struct CommandControls;
struct PageControls;
struct HeaderControls;
struct TransportControls;
struct ItemLookups;
struct HeaderLookups;
class HeaderRules;
class TaxRules;
class PostingLoader;

class PayableRules {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemProduto;
        DataSet& cdsContaPagar;
        DataSet& cdsTrabImposNFTot;
        DataSet& cdsNFRelacAF;
        DataSet& cdsContAF;
        DataSet& cdsParamDFE;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        PageControls& pageUi;
        CommandControls& commandUi;
        HeaderControls& headerUi;
        TransportControls& transportUi;
        ItemLookups& lookups;
        HeaderLookups& headerLookups;
        HeaderRules& header;
        TaxRules& taxes;
        PostingLoader& loader;
    };
    explicit PayableRules(const Parts& parts);
    void Wire();

    // Replaces the installments by the server's schedule when the operation type, participant and amount
    // call for one and the current installments do not already add up to the amount.
    void GravaVencimento();
    // Refuses the first installment due before the issue date.
    void Vd_DataVenc();
    // The server's posting number replaces the placeholder.
    void Renumber(const std::string& posting);

private:
    double TotalVencimentos();
    // The gross value of the items whose CFOP, for this operation type, does not make up installments.
    double TotalBrutoVenc();
    void Vd_TpCtPag();
    void Vd_CodBarras(const std::string& code);

    // ---- Handlers
    void HeaderValueChanged(const Field& field);
    void cdsContaPagarBeforeInsert();
    void cdsContaPagarNewRecord();
    void cdsContaPagarBeforePost();
    void cdsContaPagarBeforeDelete();
    std::string IDSTATPAGText(const Field& status) const;
    void dbgContaPagarColExit();
    void dbgContaPagarExit();
    void dbgContaPagarEditButtonClick();

    // ---- Commands
    void mnuVencimentosClick();
    void sbtRateioClick();
    void mnuManuRateProdClick();
    void mnuContRatePagaClick();

    // Shows the installments page with `column` selected and the message, and abandons.
    [[noreturn]] void Refuse(const char* code, const char* column);
    // Runs `check` and, when it refuses, leaves the clerk on the installments page at `column`.
    template <class Check> void OnInstallmentsPage(const char* column, Check check);
    void CheckDays(bool refuseNegative);
    void CheckDueDate();
    bool SingleAuthorization();

    // The schedule the server answered, checked whole before anything changes; empty when there is none.
    struct Schedule;
    Schedule ReadSchedule(const Variant& answer) const;

    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    PageControls& pageUi_;
    CommandControls& commandUi_;
    HeaderControls& headerUi_;
    TransportControls& transportUi_;
    ItemLookups& lookups_;
    HeaderLookups& headerLookups_;
    HeaderRules& header_;
    TaxRules& taxes_;
    PostingLoader& loader_;
};

} // namespace dfe::dfe11000
