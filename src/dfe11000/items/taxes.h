#pragma once

// The taxes of a posting: each item's tax rows, which the server computes and the clerk may correct, and the
// document totals per tax. A regeneration keeps what the clerk typed and what came from the electronic
// invoice; everything else is the server's.

#include <string>

namespace dfe {
class Canvas;
class DataSet;
class DBGrid;
class GridColumn;
struct GridDrawState;
struct Rect;
} // namespace dfe

namespace dfe::dfe11000 {

struct ModuleFrame;
class ServerGateway;
struct ItemControls;
struct HeaderControls;
struct OriginControls;
struct ItemLookups;
class ChargeRules;
class HeaderRules;
class ItemRules;
class OriginRules;
class PayableRules;
class PostingEditor;

class TaxRules {
public:
    struct Data {
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemProduto;
        DataSet& cdsItemNotaFisc;
        DataSet& cdsItemNFOrigem;
        DataSet& cdsContaPagar;
        DataSet& cdsImposNFTot;
        DataSet& cdsTrabItProImpos;
        DataSet& cdsTrabImposNFTot;
        DataSet& cdsImpoItemAF;
        DataSet& cdsImpoNFAF;
        DataSet& cdsImpImpoXML;
        DataSet& cdsParamDFE;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        ItemControls& ui;
        HeaderControls& headerUi;
        OriginControls& originUi;
        ItemLookups& lookups;
        HeaderRules& header;
        OriginRules& origin;
        ItemRules& items;
        ChargeRules& charges;
        PayableRules& payables;
        PostingEditor& editing;
    };
    explicit TaxRules(const Parts& parts);
    void Wire();

    // The current item's taxes computed again by the server and merged into its rows; the document totals
    // become the server's. A refused call leaves both as they were.
    void CriaImpostos();
    // The current item's taxes completed from those of the imported purchase authorization (no server call,
    // nothing deleted).
    void CriaImpostosServ();
    // The sum of the document's retained taxes that the supplier's payment has withheld at source.
    double TotalImpoRetido();
    // A new posting: its first generation asks the server for a work code of its own.
    void ForgetWorkCode() { stProxCodProd = kNewCode; }
    // The rows of the item `sequence` go (the item was marked deleted); those of the other items stay.
    void RemoveItemTaxes(const std::string& sequence);
    // The rows of the item `from` follow its new number.
    void RenumberItemTaxes(const std::string& from, const std::string& to);
    // Document totals of item taxes ("P") no item has any more.
    void DropOrphanTotals();
    // Totals the clerk did not touch are sent as seen, so the server checks them.
    void SendTotalsAsSeen();
    // The warning and value a closing's row gives an item's tax, and a document total.
    void TakeClosingItemTax(const std::string& sequence, const std::string& tax, const std::string& warnings,
                            double value);
    void TakeClosingTotal(const std::string& tax, const std::string& warnings, const std::string& errors,
                          double value);

private:
    // ---- Handlers
    bool cdsTrabItProImposFilterRecord();
    void cdsTrabItProImposNewRecord();
    void cdsTrabItProImposBeforePost();
    void cdsTrabImposNFTotNewRecord();
    void cdsTrabImposNFTotBeforePost();
    void cdsTrabImposNFTotAfterPost();
    void dbgItemProImposExit();
    // Entering either tax grid, after the common start of the value grids.
    void dbgItemProImposEnter();
    void dbgImposNFTotEnter();

    static constexpr const char* kNewCode = "NOVOCODIGO";

    bool ItemHasTax(const std::string& sequence, const std::string& tax);
    bool FromInvoice(const std::string& tax);
    void RemoveRegenerable(const std::string& sequence);
    // Inserts the answer rows of the item's product and brand that the item lacks; `full` copies every
    // column the server computes (a server generation), else those an authorization carries.
    void InsertMissing(const std::string& sequence, bool full, bool skipInvoiceTaxes);
    void ReplaceTotals();
    // The marks column shows whether the row's marks hold an error; the other cells as the grid draws them.
    void DrawTaxCell(DBGrid& grid, Canvas& canvas, const Rect& rect, GridColumn& column, GridDrawState state);

    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    ItemControls& ui_;
    HeaderControls& headerUi_;
    OriginControls& originUi_;
    ItemLookups& lookups_;
    HeaderRules& header_;
    OriginRules& origin_;
    ItemRules& items_;
    ChargeRules& charges_;
    PayableRules& payables_;
    PostingEditor& editing_;
    std::string stProxCodProd = kNewCode;
};

} // namespace dfe::dfe11000
