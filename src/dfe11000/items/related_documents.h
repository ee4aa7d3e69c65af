#pragma once

// The documents a posting names instead of products: the deliveries a billing settles, the entries without
// invoice a regularization settles, and the origin a return or complement refers to. They are chosen in a
// multi-select search or typed, checked against the server, and deleted only from a new posting. Also the
// batch that places and lots every item after an electronic invoice was imported.

#include <string>

namespace dfe {
class DataSet;
class DataSource;
class DBGrid;
} // namespace dfe

namespace dfe::dfe11000 {

struct ModuleFrame;
class ServerGateway;
struct BranchPanelControls;
struct HeaderControls;
struct OriginControls;
struct ItemControls;
struct TransportControls;
struct HeaderLookups;
class HeaderRules;
class ItemRules;
class PostingLoader;

class RelatedDocumentRules {
public:
    struct Data {
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemNotaFisc;
        DataSet& cdsItemProduto;
        DataSet& cdsItemNF;
        DataSet& cdsNFOrigem;
        DataSet& cdsNFOrigLista;
        DataSet& cdsNFOrigSaid;
        DataSet& cdsValidCntPagar;
        DataSet& cdsValidItNF;
        DataSet& cdsItemAutF;
        DataSet& cdsVerifLote;
        DataSet& cdsParamDFE;
        DataSource*& dtsItemNF;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        ItemControls& ui;
        BranchPanelControls& branchUi;
        HeaderControls& headerUi;
        OriginControls& originUi;
        TransportControls& transportUi;
        HeaderLookups& headerLookups;
        HeaderRules& header;
        ItemRules& items;
        PostingLoader& loader;
    };
    explicit RelatedDocumentRules(const Parts& parts);
    void Wire();

    // Checks and completes the current related row (typed reference, or the origin of a return).
    void Vd_ItemNotaFisc();
    // Places every item from the current one on and gives it its lot, asking where the parameters want
    // the clerk to say. Ends early when the clerk abandons the placement of an item.
    void PreencheLote();

    // A new row, the list created first when the posting has none yet.
    void StartRow();

    // ---- Events
    // The reference column's button of either grid: the multi-select search of the candidates.
    void dbgItemNotaFiscEditButtonClick();
    void dbgItemSemNFColExit();

private:
    void cdsItemNotaFiscBeforeInsert();
    void cdsItemNotaFiscNewRecord();
    void cdsItemNotaFiscBeforePost();
    void cdsItemNotaFiscAfterPost();
    void cdsItemNotaFiscAfterCancel();
    void cdsItemNotaFiscBeforeDelete();
    void dbgItemsNFFornEnter();

    void LoadCandidates(const std::string& kind);
    void AddChosen(const std::string& selection);
    std::string OperationCode() const;
    DBGrid* ActiveGrid() const;
    void ShowReferenceButton(bool shown);
    [[noreturn]] void Refuse(const char* code);
    void CheckTypedReference(const std::string& code);
    bool NamedByAnotherRow(const std::string& key) const;
    int HighestSequence() const;
    void TakeOrigin(const DataSet& origin);
    // One item of PreencheLote; false when the clerk abandoned its placement.
    bool FillItemLot();
    bool LotControlled();
    std::string AuthorizationLot() const;

    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    ItemControls& ui_;
    BranchPanelControls& branchUi_;
    HeaderControls& headerUi_;
    OriginControls& originUi_;
    TransportControls& transportUi_;
    HeaderLookups& headerLookups_;
    HeaderRules& header_;
    ItemRules& items_;
    PostingLoader& loader_;
};

} // namespace dfe::dfe11000
