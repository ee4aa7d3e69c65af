#pragma once

// What a closing's coded rows become for the clerk: the visible error list of the error dialog, the products
// whose stock would become irregular, the warning marks written back into the posting, the jump from an error
// to its place, the release codes of the next run, and the refresh command.

#include "dfe11000/closing/error_rows.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dfe {
class DataSet;
class DataSource;
class Variant;
} // namespace dfe

namespace dfe::support {
class TdtmRotiFiscal;
}

namespace dfe::dfe11000 {

class TfrmLancNFEntrada;
class TfrmFiltroNFEntrada;
struct ModuleFrame;
struct ClosingFlags;
struct BranchPanelControls;
struct CommandControls;
struct PageControls;
struct HeaderControls;
struct DocumentControls;
struct ItemControls;
struct TransportControls;
class ClosingRules;
class HeaderRules;
class ItemRules;
class TaxRules;
class PostingEditor;
class PostingLoader;

class ErrorListRules {
public:
    struct Data {
        DataSet& cdsErrosFech;
        DataSet& cdsErrosVisual;
        DataSet& cdsProdIrreg;
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemProduto;
        DataSet& cdsTrabItProImpos;
        DataSet& cdsTrabImposNFTot;
        DataSource*& dtsNotaFiscal;
    };
    struct Parts {
        ModuleFrame& frame;
        ClosingFlags& closingFlags;
        const std::unique_ptr<support::TdtmRotiFiscal>& dtmRotiFiscal;
        // The filter dialog, once the first filter created it.
        std::function<TfrmFiltroNFEntrada*()> filterDialog;
        Data data;
        BranchPanelControls& branchUi;
        CommandControls& commandUi;
        PageControls& pageUi;
        HeaderControls& headerUi;
        DocumentControls& documentUi;
        ItemControls& itemUi;
        TransportControls& transportUi;
        HeaderRules& header;
        ItemRules& items;
        TaxRules& taxes;
        PostingLoader& loader;
        PostingEditor& editing;
        ClosingRules& closing;
        // Handed on to the error dialogs, which still take the whole form.
        TfrmLancNFEntrada& posting;
    };
    explicit ErrorListRules(const Parts& parts);
    void Wire();

    // True when the last closing failed (its rows hold "OCORR_ERRO"); an unexpected server failure
    // ("ERROOUTRO") is shown with its detail and abandons.
    bool Existe_Erro();
    // The visible list and the irregular products from the closing's rows; a stopping row shows its message
    // and abandons.
    void MontaErrosVisual();
    // The current closing row written back as a warning mark into the items, taxes, totals or header.
    void Atualiza_ErrosAvisos();
    // Moves the focus to the place a position code names.
    void PosicionaErro(const std::string& code);
    // The product's stock would become irregular (its item shows the error mark).
    bool ResultErroItem(const std::string& product);
    // The release codes a deletion sends: "#LIB00200_3#" with irregular products, else "0#LIB00200_2#".
    std::string ResultIrreg();
    // Empties the closing's rows, the visible list and the irregular products.
    void ClearLists();
    // The coded rows a closing or a deletion answered.
    void TakeAnswer(const Variant& rows);
    // A product whose stock would become irregular.
    void AddIrregularProduct(const std::string& product);
    // The closing's rows hold one of this code (in any letter case).
    bool HasClosingRow(std::string_view code);
    // CDOBJETO of the first closing row of the code; empty when there is none.
    std::string ClosingRowObject(std::string_view code);
    // Some closing row's CDOBJETO is this text.
    bool HasClosingObject(std::string_view object);

    // ---- Commands
    // The error list's button and menu item, offered while there are errors to show.
    void EnableCommands(bool enabled);
    void mnuErrosLancClick();
    void sbtErrosClick();
    void sbtVerificarClick();

private:
    // What a visible row's stored text shows.
    std::string DisplayText(const std::string& stored, const std::string& tax) const;
    void mnuErrosItemClick();
    ErrorTexts Texts() const;
    ClosingRow CurrentRow() const;
    void AppendVisible(const RowOutcome& row);
    [[noreturn]] void StopWith(const RowOutcome& stop);
    [[noreturn]] void AskSupplierLimit();
    void OpenMonthlyBase();
    void ShowFormPage();
    // Calls `found` for each closing row until it answers true; true when one did.
    bool AnyClosingRow(const std::function<bool()>& found);

    ModuleFrame& frame_;
    ClosingFlags& closingFlags_;
    const std::unique_ptr<support::TdtmRotiFiscal>& dtmRotiFiscal_;
    std::function<TfrmFiltroNFEntrada*()> filterDialog_;
    Data data_;
    BranchPanelControls& branchUi_;
    CommandControls& commandUi_;
    PageControls& pageUi_;
    HeaderControls& headerUi_;
    DocumentControls& documentUi_;
    ItemControls& itemUi_;
    TransportControls& transportUi_;
    HeaderRules& header_;
    ItemRules& items_;
    TaxRules& taxes_;
    PostingLoader& loader_;
    PostingEditor& editing_;
    ClosingRules& closing_;
    TfrmLancNFEntrada& posting_;
};

} // namespace dfe::dfe11000
