#pragma once

// The electronic access key of the posting (NRACESSONFE) or the verification code of a service invoice
// (CDCHAVEACESNFPS): its layout, its agreement with the header, the other postings holding it, the
// recipient's manifestation, when it is mandatory, and the closing-time checks against the stored XML.

#include "dfe11000/header/operation_type.h"

#include <string>

namespace dfe {
class DataSet;
class Field;
} // namespace dfe

namespace dfe::dfe11000 {

struct ModuleFrame;
struct HeaderControls;
struct DocumentControls;
struct HeaderLookups;
class ServerGateway;
class ModuleParameters;
class PostingLoader;
class HeaderRules;
class ParticipantRules;

class AccessKeyRules {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsModDocFisc;
        DataSet& cdsVdCAcesso;
        DataSet& cdsVdEmissaoXML;
        DataSet& cdsCFOPXML;
        DataSet& cdsParamDFE;
        DataSet& cdsParamForne;
        DataSet& cdsParamGeral;
    };
    struct Parts {
        ModuleFrame& frame;
        Data data;
        DocumentControls& documentUi;
        HeaderControls& headerUi;
        HeaderLookups& lookups;
        ServerGateway& server;
        ModuleParameters& parameters;
        PostingLoader& loader;
        HeaderRules& header;
        ParticipantRules& participants;
    };
    explicit AccessKeyRules(Parts parts);
    AccessKeyRules(const AccessKeyRules&) = delete;
    AccessKeyRules& operator=(const AccessKeyRules&) = delete;

    // The key edits' events and the protocol date's display text.
    void Wire();

    // The key or the service verification code of the posting being edited; refuses with the message of the
    // first rule that fails.
    void Vd_ChaveAcesso();
    // Closing-time checks of a posting generated from an NF-e XML: the issue date and the XML's CFOPs.
    void Vd_DataEmissXML();
    void Vd_CFOPXML_TIPOOPER();

    // The recipient's manifestation the server holds for the key, as its one-character code ("" when none).
    std::string ManifestationCode(const std::string& key);

    // A key the import dialogs let the clerk post without an XML: it cannot be typed over and leaving it does
    // not check it. Set by the NF-e and AF import dialogs; cleared by include, change, cancel and confirm.
    bool boChaveManual = false;

private:
    void dbeChaveAcessoExit();
    void dbeChavePServExit();
    void dbeChaveAcessoKeyPress(char32_t& key);
    void dbeChaveAcessoKeyDown(int& key);
    static void cdsNotaFiscalDTHRPROTOCOLNFEGetText(const Field& field, std::string& text, bool displayText);
    void CheckKey(const std::string& key, const OperationType& type);
    bool KeyValidatedInCountry();
    void CheckOtherPostings(const std::string& key);
    void CompareWithHeader(const std::string& key);
    void CheckManifestation(const std::string& key);
    bool KeyMandatory(const OperationType& type) const;
    // A parameter of the header's supplier; empty when the parameters loaded belong to no or another
    // supplier.
    std::string SupplierParam(const char* name) const;
    void ShowRecordPage();
    [[noreturn]] void Refuse(const char* code, const std::string& value = {});

    ModuleFrame& frame_;
    Data data_;
    DocumentControls& documentUi_;
    HeaderControls& headerUi_;
    HeaderLookups& lookups_;
    ServerGateway& server_;
    ModuleParameters& parameters_;
    PostingLoader& loader_;
    HeaderRules& header_;
    ParticipantRules& participants_;
};

} // namespace dfe::dfe11000
