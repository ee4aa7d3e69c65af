#pragma once

// Closing a posting: the client's checks in their order, the whole posting sent to the server with the
// release codes the clerk accepted, and what follows the answer: the numbers the server gave taken over and
// the posting reloaded, or the rows removed before the call restored and the errors shown.

#include <string>

namespace dfe {
class DataSet;
class DataSource;
} // namespace dfe

namespace dfe::net {
struct FechaNotaFiscalArgs;
}

namespace dfe::dfe11000 {

class TfrmLancNFEntrada;
struct ModuleFrame;
struct ClosingFlags;
class ServerGateway;
struct BranchPanelControls;
struct PageControls;
struct HeaderControls;
struct DocumentControls;
struct ItemControls;
struct TransportControls;
struct HeaderLookups;
class ModuleParameters;
class HeaderRules;
class DocumentRules;
class AccessKeyRules;
class OriginRules;
class ParticipantRules;
class TransportRules;
class ItemRules;
class RelatedDocumentRules;
class TaxRules;
class PayableRules;
class ReleaseRules;
class ErrorListRules;
class PostingList;
class PostingLoader;
class PostingEditor;

class ClosingRules {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsNotaFiscalAux;
        DataSet& cdsItemProduto;
        DataSet& cdsItemNotaFisc;
        DataSet& cdsItemEncargo;
        DataSet& cdsContaPagar;
        DataSet& cdsDadosAdic;
        DataSet& cdsTrabImposNFTot;
        DataSet& cdsTrabItProImpos;
        DataSet& cdsNFRelacAF;
        DataSet& cdsProdXFornDF;
        DataSet& cdsRateioNF;
        DataSet& cdsEntrega;
        DataSet& cdsErrosFech;
        DataSet& cdsParamDFE;
        DataSet& cdsParamForne;
        DataSet& cdsParamEmpresa;
        DataSet& cdsParamGeral;
        DataSource*& dtsNotaFiscal;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        ClosingFlags& closingFlags;
        Data data;
        BranchPanelControls& branchUi;
        PageControls& pageUi;
        HeaderControls& headerUi;
        DocumentControls& documentUi;
        ItemControls& itemUi;
        TransportControls& transportUi;
        HeaderLookups& headerLookups;
        ModuleParameters& parameters;
        HeaderRules& header;
        DocumentRules& document;
        AccessKeyRules& accessKey;
        OriginRules& origin;
        ParticipantRules& participants;
        TransportRules& transport;
        ItemRules& items;
        RelatedDocumentRules& related;
        TaxRules& taxes;
        PayableRules& payables;
        ReleaseRules& release;
        ErrorListRules& errors;
        PostingList& list;
        PostingLoader& loader;
        PostingEditor& editing;
        // Handed on to the stock-period check and the NF-e panel, which still take the whole form.
        TfrmLancNFEntrada& posting;
    };
    explicit ClosingRules(const Parts& parts);

    // Runs a closing with the release codes ("0" for a first run). True when the server closed the posting;
    // a refusal before the call, or a failed closing, leaves the header in edit.
    bool FechaNotaFiscal(const std::string& releaseCodes);

private:
    // ---- Before the call (closing_run.cpp)
    void Prepare();
    void ReleaseOrUndo();
    void CheckHeader();
    void CheckItems();
    void GenerateMissingInstallments();
    void CheckFiscalControl();
    void CheckRelease();
    void CheckRemainingHeader();
    void PostForCall();
    void CheckProductsBySupplier();
    void RemoveMarkedRows();
    void CollectArguments(net::FechaNotaFiscalArgs& args, const std::string& releaseCodes);
    void AskApportionment(net::FechaNotaFiscalArgs& args);
    void CallServer(net::FechaNotaFiscalArgs& args);
    // The run abandoned: the header back in edit and the flags as before the run.
    void Abandoned(bool afterCall);

    // ---- After the answer (closing_outcome.cpp)
    void Succeeded();
    void Failed();
    void Tail();
    void Renumber(const std::string& posting);
    void UpdateListRow(const std::string& stockPosting);
    void ShowTaxColumns();
    void EnableBranchSelectors();

    ModuleFrame& frame_;
    ServerGateway& server_;
    ClosingFlags& closingFlags_;
    Data data_;
    BranchPanelControls& branchUi_;
    PageControls& pageUi_;
    HeaderControls& headerUi_;
    DocumentControls& documentUi_;
    ItemControls& itemUi_;
    TransportControls& transportUi_;
    HeaderLookups& headerLookups_;
    ModuleParameters& parameters_;
    HeaderRules& header_;
    DocumentRules& document_;
    AccessKeyRules& accessKey_;
    OriginRules& origin_;
    ParticipantRules& participants_;
    TransportRules& transport_;
    ItemRules& items_;
    RelatedDocumentRules& related_;
    TaxRules& taxes_;
    PayableRules& payables_;
    ReleaseRules& release_;
    ErrorListRules& errors_;
    PostingList& list_;
    PostingLoader& loader_;
    PostingEditor& editing_;
    TfrmLancNFEntrada& posting_;

    // Written back by the server: "S" when the clerk apportions the posting by hand.
    std::string apportionByHand_ = "N";
    bool headerWasEdited_ = false;
    // Runs nest (a question may close again); the depth of the run that closed the posting, 0 when none.
    int depth_ = 0;
    int closedAtDepth_ = 0;
};

} // namespace dfe::dfe11000
