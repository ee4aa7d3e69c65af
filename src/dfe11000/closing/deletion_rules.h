#pragma once

// Deleting a posting: the checks of the delete command in their order (electronic status, inventory, quality
// occurrences, release password, stock period, inactive branch, the clerk's confirmation, the NF-e
// manifestation, the monthly base and replicas handed to their own module), the server's deletion and what
// its answer's reasons become, and the electronic status refresh of a posting whose own NF-e awaits the
// authority.

#include <string>

namespace dfe {
class DataSet;
}

namespace dfe::dfe11000 {

class TfrmLancNFEntrada;
struct ModuleFrame;
class ServerGateway;
struct BranchPanelControls;
struct CommandControls;
struct PageControls;
struct HeaderLookups;
class AccessKeyRules;
class ErrorListRules;
class HeaderRules;
class PostingEditor;
class PostingLoader;
class ReleaseRules;

class DeletionRules {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsParamDFE;
        DataSet& cdsMovOcorr;
        DataSet& cdsErrosFech;
        DataSet& cdsProdIrreg;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        BranchPanelControls& branchUi;
        CommandControls& commandUi;
        PageControls& pageUi;
        HeaderLookups& headerLookups;
        HeaderRules& header;
        AccessKeyRules& accessKey;
        PostingLoader& loader;
        PostingEditor& editing;
        ReleaseRules& release;
        ErrorListRules& errors;
        // Handed on to the stock checks, which still take the whole form.
        TfrmLancNFEntrada& posting;
    };
    explicit DeletionRules(const Parts& parts);

    // The delete command on the current list row.
    void sbtExcluirClick();

private:
    // The server's deletion with the release text ("0" on a first run). Deleted: the list row goes and the
    // list shows. Refused: stops with the reason's message, or lists the products whose stock would become
    // negative and, where the branch permits negative stock, offers to delete again releasing them.
    void Exclui_NF(const std::string& releaseText);
    // For a posting whose own NF-e awaits the authority ("R"): asks its status and, when it changed, stores
    // it and stops the command ("Op_Bloq"), since an authorized or denied NF-e is no longer deleted here.
    void AtualizaStatusNF();

    // ---- The command's steps (deletion_command.cpp)
    void RefuseQualityOccurrence();
    void ReleaseOrUndo();
    // False when the clerk gave the deletion up at the manifestation warning.
    bool ConfirmManifestation();
    // True when the monthly base's module takes the posting over (it is not deleted here).
    bool HandOverMonthlyBase();
    void HandOverReplicas();
    // Opens "Ger41300" with its values; abandons when it set the stop flag or could not be opened.
    void OpenGer41300(const std::string& values);

    // ---- The answer (deletion_answer.cpp)
    void CallServer(const std::string& releaseText);
    void Deleted();
    void Refused();
    [[noreturn]] void Stop(const std::string& text, const char* code);
    void OfferRelease();

    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    BranchPanelControls& branchUi_;
    CommandControls& commandUi_;
    PageControls& pageUi_;
    HeaderLookups& headerLookups_;
    HeaderRules& header_;
    AccessKeyRules& accessKey_;
    PostingLoader& loader_;
    PostingEditor& editing_;
    ReleaseRules& release_;
    ErrorListRules& errors_;
    TfrmLancNFEntrada& posting_;
};

} // namespace dfe::dfe11000
