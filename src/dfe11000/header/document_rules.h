#pragma once

// The document's identity: its model, series, number, issue and entry dates and total value, the duplicate
// number check against the other postings, the date-range rule of the filter, and the exits of the panels
// that hold them.

#include "platform/ui/date_edit.h"

#include <functional>
#include <string>

namespace dfe {
class Control;
class DataSet;
} // namespace dfe

namespace dfe::dfe11000 {

struct ModuleFrame;
struct BranchPanelControls;
struct PageControls;
struct HeaderControls;
struct DocumentControls;
struct OriginControls;
struct TransportControls;
struct ItemControls;
struct HeaderLookups;
class ServerGateway;
class ModuleParameters;
class PostingLoader;
class PostingEditor;
class HeaderRules;
class ParticipantRules;
class ChargeRules;
class ReleaseRules;
class TfrmFiltroNFEntrada;

class DocumentRules {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemProduto;
        DataSet& cdsModDocFisc;
        DataSet& cdsConForn;
        DataSet& cdsConfNumClie;
        DataSet& cdsConfNumFil;
        DataSet& cdsParamDFE;
        DataSet& cdsParamForne;
    };
    struct Parts {
        ModuleFrame& frame;
        Data data;
        DocumentControls& ui;
        BranchPanelControls& branchUi;
        PageControls& pageUi;
        HeaderControls& headerUi;
        OriginControls& originUi;
        TransportControls& transportUi;
        ItemControls& itemUi;
        HeaderLookups& lookups;
        ServerGateway& server;
        ModuleParameters& parameters;
        PostingLoader& loader;
        PostingEditor& editing;
        HeaderRules& header;
        ParticipantRules& participants;
        ChargeRules& charges;
        ReleaseRules& release;
        // The filter dialog, once the first filter created it (none before).
        std::function<const TfrmFiltroNFEntrada*()> filterDialog;
        // The stock-period release of the branch for the entry date; abandons when the period is closed and
        // the posting not released.
        std::function<void(const std::string& branch, bool& released, DateTime entry)> confirmStockRelease;
        // Fills the posting from the NF-e the server holds for its key.
        std::function<void()> fillFromNFe;
    };
    explicit DocumentRules(Parts parts);
    DocumentRules(const DocumentRules&) = delete;
    DocumentRules& operator=(const DocumentRules&) = delete;

    void Wire();

    // ---- The document model
    void Vd_ModDocFisc(bool required);
    // The CT-e notebook's page and the freight-nature group follow the document model.
    void ShowModelPages(const std::string& model);

    // ---- Series and number
    void Vd_Serie();
    void Vd_Numero();
    // Refuses a number another posting of the same participant and series already holds.
    void Valida_Numero();
    void dbeNumeroExit();

    // ---- Dates and value
    void Vd_DataEmiss(bool required);
    void Vd_DataEntr(bool required, bool reload);
    void Vd_ValorNF();
    void dbdEntrSaidChange();
    // The filter's date ranges: the range's name is the message of the start edit's name.
    void Vd_Datas(DateEdit& start, DateEdit& end);

    // ---- The panels' exits
    void grbFornecedorExit();

private:
    void dbeModDocFisExit();
    void dbeModDocFisChange();
    void btpModDocFiscBeforePesq();
    void btpModDocFiscAfterPesq();
    void Vd_NrInteiro();
    void dbeSerieEnter();
    void dbeSerieExit();
    void dbeSerieChange();
    void btpSerieNFBeforePesq();
    void btpSerieNFAfterPesq();
    void qrySerieEntrBeforeOpen();
    void dbeNumeroChange();
    void dbdDtEmissaoExit();
    void dbdDtEmissaoChange();
    void dbdEntrSaidExit();
    void grbDestRemeExit();
    void Panel3Exit();
    void panEmisDataExit();
    void RegenerateInstallmentsAfterEntryDate();
    // Whether the access key is mandatory for the branch or the posting's supplier.
    bool KeyMandatory() const;
    void LoadModels(const std::string& model, const std::string& all, bool electronicWhereKeyed);
    void Refuse(Control* focus, const char* code);
    void RefuseText(Control* focus, const char* code, const std::string& text);
    void RefuseOnRecordPage(Control* focus, const char* code);
    void RefuseInvalidDate(Control& edit);
    [[noreturn]] void RefuseNumber(const std::string& number);
    // The processing date the entry date is measured from.
    DateTime ProcessingDate(bool reload);
    bool HeaderBeingChanged() const;

    ModuleFrame& frame_;
    Data data_;
    DocumentControls& ui_;
    BranchPanelControls& branchUi_;
    PageControls& pageUi_;
    HeaderControls& headerUi_;
    OriginControls& originUi_;
    TransportControls& transportUi_;
    ItemControls& itemUi_;
    HeaderLookups& lookups_;
    ServerGateway& server_;
    ModuleParameters& parameters_;
    PostingLoader& loader_;
    PostingEditor& editing_;
    HeaderRules& header_;
    ParticipantRules& participants_;
    ChargeRules& charges_;
    ReleaseRules& release_;
    std::function<const TfrmFiltroNFEntrada*()> filterDialog_;
    std::function<void(const std::string&, bool&, DateTime)> confirmStockRelease_;
    std::function<void()> fillFromNFe_;

    // The entry date as the clerk entered its edit, to tell a changed date on leaving it.
    TypedDate entryOnEnter_;
};

} // namespace dfe::dfe11000
