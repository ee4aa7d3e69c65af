#pragma once

// The list of postings: loading it for a filter, the screen following the list row, the list's display
// texts and cell drawing, and the search in the list.

#include "dfe11000/module/module_frame.h"
#include "dfe11000/posting/romaneio_filter.h"
#include "platform/ui/db_grid.h"

#include <string>

namespace dfe {
class DataSet;
class DataSource;
class Form;
} // namespace dfe

namespace dfe::dfe11000 {

class BranchPanel;
class HeaderRules;
class OriginRules;
class PostingEditor;
class PostingLoader;
class ScreenLayout;
class ServerGateway;
struct BranchPanelControls;
struct CommandControls;
struct DocumentControls;
struct HeaderControls;
struct HeaderLookups;
struct ItemControls;
struct OriginControls;
struct PageControls;
struct TransportControls;

class PostingList {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemNotaFisc;
        DataSet& cdsParamDFE;
        DataSource*& dtsRomaneioNF;
    };
    struct Ui {
        BranchPanelControls& branch;
        CommandControls& commands;
        PageControls& pages;
        HeaderControls& header;
        DocumentControls& document;
        OriginControls& origin;
        ItemControls& items;
        TransportControls& transport;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        Ui ui;
        HeaderLookups& lookups;
        HeaderRules& header;
        OriginRules& origin;
        ScreenLayout& layout;
        BranchPanel& branch;
        PostingLoader& loader;
        PostingEditor& editing;
    };
    explicit PostingList(const Parts& parts);
    void Wire();

    // Loads the list of postings the filter asks for into cdsRomaneioNF; the busy animation shows on
    // `busyOn` (the filter dialog), the main window when null.
    void GetRomaneioNF(const RomaneioFilter& filter, Form* busyOn = nullptr);
    // A confirmed filter: loads its list and puts the screen in the list's state, in one step (a failure
    // leaves the filter open).
    void ShowFilteredList(const RomaneioFilter& filter, Form* busyOn);
    // The filter asked for a new posting instead of a list: an empty list, only include possible.
    void PrepareIncludeFromFilter();

    // The screen follows the list row: run after the list opens and after every move to another row.
    void cdsRomaneioNFAfterOpen();
    // The row's items page and caption, reversal text and transport page, by the current operation type.
    void ShowRowOperationType();
    // The company lookup follows the list row's company.
    void ShowRowCompany();
    // The find dialog over the list.
    void Find();
    // Nothing but a new posting can be done: the row commands and the pages off, the list page marked.
    void DisableRowCommandsAndPages();

private:
    void dtsRomaneioNFStateChange();
    void cdsRomaneioNFAfterInsert();
    // Display texts of the list row: the operation name with the status suffix, and the posting text.
    std::string TipoOperDisplayText();
    std::string LancamentoDisplayText();
    // The text the list grid shows in a cell of the current row.
    std::string ListCellText(const GridColumn& column);
    void dbgPadraoDrawColumnCell(Canvas& canvas, const Rect& rect, GridColumn& column, GridDrawState state);
    void ShowRowParticipant();
    void ShowRowCommands();
    void LoadRowRelatedDocuments();
    void EnableRowEditors();
    void ShowRowInstallmentsAndTaxes();
    // The installments page as the branch's parameters and the list row allow it.
    void EnableInstallmentsForList();
    void DisableForEmptyList();
    void ShowListPage();

    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    Ui ui_;
    HeaderLookups& lookups_;
    HeaderRules& header_;
    OriginRules& origin_;
    ScreenLayout& layout_;
    BranchPanel& branch_;
    PostingLoader& loader_;
    PostingEditor& editing_;
};

} // namespace dfe::dfe11000
