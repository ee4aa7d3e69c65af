#pragma once

// The module's parameters: the branch's document parameters with its fiscal groups, the supplier's, the
// company's and the installation's, loaded from the server into their datasets.

#include <string>
#include <utility>

namespace dfe {
class DataSet;
}

namespace dfe::dfe11000 {

struct HeaderControls;
class ServerGateway;
class HeaderRules;
class PostingLoader;

class ModuleParameters {
public:
    struct Parts {
        DataSet& cdsParamDFE;
        DataSet& cdsGrupoImpFili;
        DataSet& cdsParamForne;
        DataSet& cdsProdXFornDF;
        DataSet& cdsParamEmpresa;
        DataSet& cdsParamGeral;
        // The listed posting: a replicated or imported one offers no supplier search.
        DataSet& cdsRomaneioNF;
        // The supplier search button the branch's parameter offers.
        HeaderControls& headerUi;
        ServerGateway& server;
        // The operation type's rule of the supplier search.
        HeaderRules& header;
        // Owns the item grids, whose discount column follows the branch's parameter.
        PostingLoader& loader;
    };
    explicit ModuleParameters(const Parts& parts);
    ModuleParameters(const ModuleParameters&) = delete;
    ModuleParameters& operator=(const ModuleParameters&) = delete;

    void GetParamDFE(const std::string& branch);
    bool ParamDFELoadedFor(const std::string& branch) const;
    // Loads them again from the server even when the branch's are loaded (the processing date moves on).
    void ReloadParamDFE(const std::string& branch) {
        paramDFEComplete_ = false;
        GetParamDFE(branch);
    }
    void cdsParamDFEAfterOpen();
    void GetParamForn(const std::string& supplier);
    // Empties the supplier datasets and string, so that no other supplier's rules apply after a failure.
    void ClearSupplierParams();
    // The supplier string of GetParamForn (element 2 of its answer); empty when none was loaded.
    const std::string& SupplierString() const { return stParamForn; }
    void SetSupplierString(std::string text) { stParamForn = std::move(text); }
    void GetParamEmpresa(const std::string& company);
    void GetParamGeral();
    // The supplier search is offered by the branch's parameter and the operation type.
    void ApplySupplierSearchRule();

private:
    DataSet& cdsParamDFE_;
    DataSet& cdsGrupoImpFili_;
    DataSet& cdsParamForne_;
    DataSet& cdsProdXFornDF_;
    DataSet& cdsParamEmpresa_;
    DataSet& cdsParamGeral_;
    DataSet& cdsRomaneioNF_;
    HeaderControls& headerUi_;
    ServerGateway& server_;
    HeaderRules& header_;
    PostingLoader& loader_;
    bool paramDFEComplete_ = false;
    std::string stParamForn;
};

} // namespace dfe::dfe11000
