#pragma once

// The header's rules: the branch in process, the company, the operation type and the header panel that
// fixes both.

#include "dfe11000/header/operation_type.h"
#include "platform/core/date_time.h"

#include <functional>
#include <optional>
#include <string>

namespace dfe {
class Control;
class DataSet;
class DataSource;
class DBEdit;
} // namespace dfe

namespace dfe::dfe11000 {

struct ModuleFrame;
struct BranchPanelControls;
struct CommandControls;
struct PageControls;
struct HeaderControls;
struct DocumentControls;
struct OriginControls;
struct TransportControls;
struct ItemControls;
struct HeaderLookups;
class ModuleParameters;
class BranchPanel;
class PostingList;
class PostingLoader;
class PostingEditor;
class ScreenLayout;
class ParticipantRules;

class HeaderRules {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemNotaFisc;
        DataSet& cdsParamDFE;
        DataSet& cdsParamGeral;
        DataSet& cdsListServProd;
        DataSource*& dtsItemNotaFisc;
    };
    struct Parts {
        ModuleFrame& frame;
        Data data;
        HeaderControls& ui;
        BranchPanelControls& branchUi;
        CommandControls& commandUi;
        PageControls& pageUi;
        DocumentControls& documentUi;
        OriginControls& originUi;
        TransportControls& transportUi;
        ItemControls& itemUi;
        HeaderLookups& lookups;
        ModuleParameters& parameters;
        BranchPanel& branch;
        PostingList& list;
        PostingLoader& loader;
        PostingEditor& editing;
        ScreenLayout& layout;
        ParticipantRules& participants;
        // The clerk's choice among the company's state registrations at the branch; false when cancelled.
        std::function<bool(bool importing)> chooseRegistration;
        // The warehouse and location the posting's goods enter; false when the clerk gave up.
        std::function<bool()> choosePlacement;
        // Where a service was rendered; false when no valid place was accepted.
        std::function<bool()> askServiceLocation;
        // The stock module's inventory check of the branch on the date; abandons when stock may not move.
        std::function<void(const std::string& branch, DateTime date)> checkInventory;
    };
    explicit HeaderRules(Parts parts);
    HeaderRules(const HeaderRules&) = delete;
    HeaderRules& operator=(const HeaderRules&) = delete;

    // The header controls' events and the operation type lookup's parameters.
    void Wire();

    // ---- The operation type
    // The current operation type: the one shown on the list row or typed, else the one the rules last
    // took up ("00" before any).
    const std::string& CurrentType() const { return stTipoOperAtual; }
    void SetCurrentType(std::string code) { stTipoOperAtual = code.empty() ? "00" : std::move(code); }
    // The attributes of the current operation type. Read once per code and kept until another posting
    // starts or is loaded, or the clerk leaves the type's editor: the rules ask them many times per item.
    OperationType TipoOper();
    void ForgetOperationType();
    // Reopens qryTipoOperac by its before-open rule (the typed code, or every type while a search is open).
    void ReopenTipoOperac();
    // Reopens qryTipoOperac for the current operation type.
    void ReopenTipoOperacForCurrent();
    // IDUTILEMISNF of the operation type last read into qryTipoOperac (the number is then optional).
    const std::string& IdUtilEmisNF() const { return stIdUtilEmisNF; }
    void Vd_TpOper();
    void Vd_BloqueiaNfCMP();
    void dbeCdTipoOperExit();
    void dbeCdTipoOperChange();
    void btpTipoOperBeforePesq();
    void btpTipoOperAfterPesq();
    // What the operation type decides on the record page.
    void EnableTaxGridsByOperation();

    // ---- The branch
    void Vd_Filial(bool required);
    void Vd_FiliInat();
    void Vd_OperadorRelac();
    // Reopens qryFiliRece for one branch (empty: every branch).
    void OpenBranchLookup(const std::string& branch);
    std::string BranchName(const std::string& branch);
    void btpFilialBeforePesq();
    void btpFilialAfterPesq();

    // ---- The company
    void Vd_Empresa(bool required);
    void dbeCdEmpresaExit();
    void dbeCdEmpresaChange();
    void btpEmpresaBeforePesq();
    void btpEmpresaAfterPesq();
    // The state registration lookup of the header's company and registration.
    void ReopenInscrEstad();

    // ---- The header panel (company and operation type)
    void panEnter();
    void panExit();

    // The participant's identification field of the nbkDestino page shown.
    DBEdit* ParticipantField() const;

private:
    void qryTipoOperacBeforeOpen();
    void EnableOriginEditorsByOperation();
    void ShowParticipantByOperation();
    void ShowItemGridOriginColumn();
    void RefuseOn(Control* focus, const char* code);
    std::string TypedOrCurrentType() const;

    ModuleFrame& frame_;
    Data data_;
    HeaderControls& ui_;
    BranchPanelControls& branchUi_;
    CommandControls& commandUi_;
    PageControls& pageUi_;
    DocumentControls& documentUi_;
    OriginControls& originUi_;
    TransportControls& transportUi_;
    ItemControls& itemUi_;
    HeaderLookups& lookups_;
    ModuleParameters& parameters_;
    BranchPanel& branch_;
    PostingList& list_;
    PostingLoader& loader_;
    PostingEditor& editing_;
    ScreenLayout& layout_;
    ParticipantRules& participants_;
    std::function<bool(bool)> chooseRegistration_;
    std::function<bool()> choosePlacement_;
    std::function<bool()> askServiceLocation_;
    std::function<void(const std::string&, DateTime)> checkInventory_;

    std::string stTipoOperAtual = "00";
    std::optional<OperationType> operationType_; // of the code qryTpOper was opened with
    std::string stIdUtilEmisNF;
};

} // namespace dfe::dfe11000
