#pragma once

// The release of a posting by an authorized operator: the entry-date window that asks for the release
// password, and the check that the stock implantation of the entry date was already made. Each grant
// lasts for the posting until it is left or its edit cancelled.

namespace dfe {
class DataSet;
}

namespace dfe::dfe11000 {

struct BranchPanelControls;
struct DocumentControls;
struct ModuleFrame;
class ServerGateway;

class ReleaseRules {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsParamDFE;
        DataSet& cdsLiberacao;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        BranchPanelControls& branchUi;
        DocumentControls& documentUi;
    };
    explicit ReleaseRules(const Parts& parts);

    // Asks the release password when the entry date lies outside the window; abandons silently when
    // no entitled operator confirmed it.
    void SenhaLiberacao();
    // Asks whether to go on when the stock implantation of the entry date was already made; abandons
    // silently on No.
    void Verif_Liberacao();

private:
    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    BranchPanelControls& branchUi_;
    DocumentControls& documentUi_;
};

} // namespace dfe::dfe11000
