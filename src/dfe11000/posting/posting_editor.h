#pragma once

// The editing lifecycle of a posting: include, change, confirm and cancel, the new posting's defaults, the
// reactions to the datasets' states, and the command states of the screen.

#include "dfe11000/module/module_frame.h"

#include <functional>
#include <string>
#include <utility>

namespace dfe {
class Control;
class DataSet;
class DataSource;
class Field;
} // namespace dfe

namespace dfe::dfe11000 {

class AccessKeyRules;
class ClosingRules;
class DocumentRules;
class ErrorListRules;
class HeaderRules;
class ItemRules;
class ModuleParameters;
class OriginRules;
class ParticipantRules;
class PostingList;
class PostingLoader;
class ReleaseRules;
class ScreenLayout;
class ServerGateway;
class TaxRules;
class TransportRules;
struct BranchPanelControls;
struct CommandControls;
struct DocumentControls;
struct HeaderControls;
struct HeaderLookups;
struct ItemControls;
struct PageControls;
struct TransportControls;

class PostingEditor {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemProduto;
        DataSet& cdsItemNotaFisc;
        DataSet& cdsItemEncargo;
        DataSet& cdsContaPagar;
        DataSet& cdsDadosAdic;
        DataSet& cdsTrabImposNFTot;
        DataSet& cdsTrabItProImpos;
        DataSet& cdsNFRelacAF;
        DataSet& cdsLiberacao;
        DataSet& cdsEtiqRegera;
        DataSet& cdsParamDFE;
        DataSet& cdsParamForne;
        DataSource*& dtsRomaneioNF;
        DataSource*& dtsNotaFiscal;
        DataSource*& dtsItemProduto;
        DataSource*& dtsItemNotaFisc;
        DataSource*& dtsItemEncargo;
        DataSource*& dtsContaPagar;
        DataSource*& dtsDadosAdic;
        DataSource*& dtsTrabImpoNFTot;
        DataSource*& dtsTrabItProImpos;
    };
    struct Ui {
        BranchPanelControls& branch;
        CommandControls& commands;
        PageControls& pages;
        HeaderControls& header;
        DocumentControls& document;
        ItemControls& items;
        TransportControls& transport;
    };
    // Asks the CPF/CNPJ of `title` for `field`, shown in `control`, starting from `value`.
    using CpfCnpjDialog = std::function<void(const Field& field, const Control& control,
                                             const std::string& title, const std::string& value)>;
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        Ui ui;
        HeaderLookups& lookups;
        HeaderRules& header;
        DocumentRules& document;
        AccessKeyRules& accessKey;
        OriginRules& origin;
        ParticipantRules& participants;
        TransportRules& transport;
        ItemRules& items;
        TaxRules& taxes;
        ClosingRules& closing;
        ErrorListRules& errors;
        ReleaseRules& release;
        ModuleParameters& parameters;
        ScreenLayout& layout;
        PostingList& list;
        PostingLoader& loader;
        CpfCnpjDialog cpfCnpj;
    };
    explicit PostingEditor(Parts parts);
    void Wire();

    // ---- The commands
    void Include();
    void Change();
    void Confirm();
    void Cancel();
    // Discards the pending changes of every posting dataset and returns to the list.
    void Cancela();
    // The header completeness check of the closing.
    void ValidaCampos();

    // ---- Command states
    // Command states from a data source's state (the list's or the header's).
    void ControlaBotoes(DataSource& source);
    void AtualizaMenus();
    void DisableForInsert();
    // A refused release password: every pending change of the posting undone, the list's commands again.
    void ReleaseFailed();

    // ---- Reactions of the datasets
    void cdsNotaFiscalNewRecord();
    void dtsPadraoStateChange();

    // ---- State of the posting being edited
    // The fiscal group the tax rules remembered for the current posting.
    const std::string& GrupoFiscal() const { return stGrupoFiscal; }
    void ClearGrupoFiscal() { stGrupoFiscal.clear(); }
    void SetGrupoFiscal(std::string group) { stGrupoFiscal = std::move(group); }
    // Include, cancel and closing set it; the AF import may clear it.
    bool RelacAF() const { return boRelacAF; }
    // State and municipality as last posted, for the service-location rule.
    const std::string& EstadoAnt() const { return stEstadoAnt; }
    const std::string& MunicipioAnt() const { return stMunicipioAnt; }
    // The service place the location dialog accepted for this posting; an AF import copies it.
    const std::string& EstPrestServ() const { return stEstPrestServ; }
    const std::string& MunPrestServ() const { return stMunPrestServ; }
    void SetPrestServ(std::string state, std::string municipality) {
        stEstPrestServ = std::move(state);
        stMunPrestServ = std::move(municipality);
    }
    // Set by the AF and NF-e import dialogs when they accepted an access key.
    bool boChaveAceita = false;
    // Set when the clerk gave up the CPF/CNPJ dialog.
    bool boCancelaCpfCnpj = false;

private:
    // A detail entering edit puts the header into edit (with `change`, the module's boChange).
    void EditaTabela(DataSource& source, bool change);
    void cdsNotaFiscalBeforeEdit();
    void cdsNotaFiscalAfterEdit();
    void cdsNotaFiscalBeforePost();
    void cdsNotaFiscalAfterScroll();
    void ResetPostingTexts();
    void ClearServiceLocationMemory();
    void InsertListRow();
    void AskManifestation();
    void FocusAfterChange();
    void LoadSupplierParams();
    void ConfirmHeaderRules();
    void Refuse(Control* focus, const char* code);
    void RunPendingExit();
    bool CancelEditedDetail();
    void CancelDetailsAndRow();
    bool StockMoves();
    void UpdateStockDate();
    void EnableBranchEditors(bool enabled);

    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    Ui ui_;
    HeaderLookups& lookups_;
    HeaderRules& header_;
    DocumentRules& document_;
    AccessKeyRules& accessKey_;
    OriginRules& origin_;
    ParticipantRules& participants_;
    TransportRules& transport_;
    ItemRules& items_;
    TaxRules& taxes_;
    ClosingRules& closing_;
    ErrorListRules& errors_;
    ReleaseRules& release_;
    ModuleParameters& parameters_;
    ScreenLayout& layout_;
    PostingList& list_;
    PostingLoader& loader_;
    CpfCnpjDialog cpfCnpj_;

    // "S" when the NF-e comparison found errors in the posting.
    std::string stErroNFE = "N";
    // "S" once the closing has started for the posting being confirmed.
    std::string stFechamento = "N";
    std::string stGrupoFiscal;
    bool boRelacAF = false;
    std::string stEstadoAnt;
    std::string stMunicipioAnt;
    std::string stEstPrestServ;
    std::string stMunPrestServ;
};

} // namespace dfe::dfe11000
