/*
 * Validates the posting's NF-e access key, or the verification code for service-invoice operation
 * types, and runs the XML checks made at closing time. Leaving either edit calls Vd_ChaveAcesso
 * unless boChaveManual is set. For a Brazilian registration, CheckKey checks the length and
 * digits, then the check digit, then other postings holding the key through the server, then the
 * series, date, issuer and number against the header. It then applies the mandatory rule and, when
 * inserting, the recipient's manifestation. Each failure goes through Refuse, which shows the
 * registered message and aborts. The caller then restores the page and focus and rethrows.
 */
#include "dfe11000/header/access_key_rules.h"

#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/posting/editing_helpers.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/module_parameters.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/core/nfe_access_key.h"
#include "platform/core/text.h"
#include "platform/ui/ui_error.h"
#include "support/consiste.h"
#include "support/current_dialogs.h"
#include "support/lib00201.h"
#include "support/show_msg.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace dfe::dfe11000 {
namespace {

// Each entry is "code|text" and is added to the form's standard messages by the constructor. A %s
// is filled from the value Refuse receives.
const std::vector<std::string> kMessages = {
    "Chave_Inf|Chave de acesso NF-e deve ser informada.",
    "Chave_Menor|Chave de acesso NF-e deve possuir 44 caracteres.",
    "Chave_Inv|Chave de acesso NF-e inválida ou não pertence a nota fiscal informada.",
    "Chave_Cad|Chave de acesso já utilizada pela filial %s.",
    "Chave_Pre|Chave de acesso pré-lançada pelo processo simplificado para a filial %s.",
    "ChavePS_Inf|Código de verificação (chave) deve ser informado.",
    "Bloq_Inc|Operação Bloqueada! Nota Fiscal %s.",
    "BloqManif_Inc|Operação Bloqueada! Nota Fiscal com Manifestação %s. Para inclusão desta nota é preciso "
    "alterar a manifestação do usuário.",
    "Manif2|Denegada",
    "Manif3|Cancelada",
    "DtEmis_XML|Para Notas Importadas Via XML A Data de Emissão Deve Ser Idêntica À Do XML.",
    "Cfop_TipoOper|Lançamento bloqueado! Tipo de operação inválido para o CFOP do Arquivo XML. Entre em "
    "contato "
    "com o setor fiscal.",
};

// The country code of Brazil at the central bank: only its registrations check the key's layout.
constexpr const char* kBrazil = "1058";
// A key of state code 99 is not checked against its digit or the header.
constexpr const char* kUncheckedState = "99";
// The series field's width: the key's three digits and a typed series compare at it, so "0001" is "001".
constexpr int kSeriesWidth = 5;
// Width at which the key's invoice number and the typed number are both adjusted before comparing.
constexpr int kNumberWidth = 20;
// The issuer is compared as 14 characters: an 11-digit CPF such as "12345678901" becomes
// "00012345678901".
constexpr size_t kIssuerWidth = 14;

// An empty text counts as all digits, but CheckKey only calls this after the length check on a
// non-empty key.
bool OnlyDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A date field's day formatted as the XML check compares it; empty for no date.
std::string DayText(const DataSet& ds, const char* name) {
    // A closed or empty dataset, a missing field, a null value or an empty date all give "".
    const Field* field = ds.Active() && !ds.IsEmpty() ? ds.FindField(name) : nullptr;
    if (!field || field->IsNull() || field->AsDateTime().IsEmpty()) return {};
    // The day with a two-digit year, so times of day never make two dates differ.
    return field->AsDateTime().Format("DD/MM/YY");
}

} // namespace

AccessKeyRules::AccessKeyRules(Parts parts)
    : frame_(parts.frame), data_(parts.data), documentUi_(parts.documentUi), headerUi_(parts.headerUi),
      lookups_(parts.lookups), server_(parts.server), parameters_(parts.parameters), loader_(parts.loader),
      header_(parts.header), participants_(parts.participants) {
    // The messages are registered when the object is built, so every Refuse code below resolves
    // through msgPadrao.
    frame_.form.msgPadrao.AddLines(kMessages);
}

void AccessKeyRules::Wire() {
    documentUi_.dbeChaveAcesso->OnExit = [this](Component&) { dbeChaveAcessoExit(); };
    documentUi_.dbeChavePServ->OnExit = [this](Component&) { dbeChavePServExit(); };
    documentUi_.dbeChaveAcesso->OnKeyPress = [this](Component&, char32_t& key) {
        dbeChaveAcessoKeyPress(key);
    };
    documentUi_.dbeChaveAcesso->OnKeyDown = [this](Component&, int& key, ShiftState) {
        dbeChaveAcessoKeyDown(key);
    };
    // The display handler is attached to the header dataset's field itself, so every control bound
    // to DTHRPROTOCOLNFE shows the same text.
    data_.cdsNotaFiscal.FieldByName("DTHRPROTOCOLNFE").OnGetText = [](Field& field, std::string& text,
                                                                      bool displayText) {
        cdsNotaFiscalDTHRPROTOCOLNFEGetText(field, text, displayText);
    };
}

void AccessKeyRules::dbeChaveAcessoExit() {
    if (!boChaveManual) Vd_ChaveAcesso();
}

void AccessKeyRules::dbeChavePServExit() {
    if (!boChaveManual) Vd_ChaveAcesso();
}

// The codes 37 to 40 and 45 are the arrow and insert keys' codes; as characters the key's digit mask refuses
// them anyway.
void AccessKeyRules::dbeChaveAcessoKeyPress(char32_t& key) {
    // Without a manual key every character passes. With one, only codes 9, 13, 37 to 40 and 45
    // pass, and any other character is zeroed so nothing can be typed.
    if (!boChaveManual) return;
    if (key == 9 || key == 13 || (key >= 37 && key <= 40) || key == 45) return;
    key = 0;
}

void AccessKeyRules::dbeChaveAcessoKeyDown(int& key) {
    // Backspace and Delete come as key-downs rather than characters, so they must be blocked here
    // to protect a manual key.
    if (boChaveManual && (key == key::Back || key == key::Delete)) key = key::None;
}

// Only the display: the edit text stays the stored value, so a date edit bound to the field can read it.
void AccessKeyRules::cdsNotaFiscalDTHRPROTOCOLNFEGetText(const Field& field, std::string& text,
                                                         bool displayText) {
    // A null or empty date shows blank both when displayed and when edited.
    if (field.IsNull() || field.AsDateTime().IsEmpty()) {
        text.clear();
    } else {
        text = displayText ? field.AsDateTime().Format("ddd ddddd hh:nn:ss") : field.AsString();
    }
}

// Only a header in edit is checked. Service-invoice types only need a verification code when the
// key is mandatory. Other types run the full key check.
void AccessKeyRules::Vd_ChaveAcesso() {
    if (!InEdit(data_.cdsNotaFiscal)) return;
    const OperationType type = header_.TipoOper();
    if (type.IDNFPRESTSERV == "S") {
        try {
            // The supplier's parameters are refreshed first because KeyMandatory reads them
            // through SupplierParam.
            participants_.RefreshSupplierParams();
            if (KeyMandatory(type) && support::EmptyString(documentUi_.dbeChavePServ->Text()))
                Refuse("ChavePS_Inf");
        } catch (...) {
            FocusIfPossible(documentUi_.dbeChavePServ);
            throw;
        }
        return;
    }
    try {
        CheckKey(documentUi_.dbeChaveAcesso->Text(), type);
    } catch (...) {
        // The record page is shown before focusing, so the key edit can take the focus after a
        // refusal.
        ShowRecordPage();
        FocusIfPossible(documentUi_.dbeChaveAcesso);
        throw;
    }
}

// Length comes before digits, so a 43-character key gets Chave_Menor, not Chave_Inv. A 44-digit
// key starting "99" skips the check digit and the header comparison but is still checked against
// other postings. A non-Brazilian registration skips all layout checks, but the mandatory and
// manifestation rules still apply.
void AccessKeyRules::CheckKey(const std::string& key, const OperationType& type) {
    participants_.RefreshSupplierParams();
    const bool brazilian = KeyValidatedInCountry();
    const bool empty = support::EmptyString(key);
    if (!empty && brazilian) {
        if (text::Length(key) != nfe::kAccessKeyLength) Refuse("Chave_Menor");
        const bool unchecked = text::StartsWith(key, kUncheckedState);
        // A blank (an unfilled position) or any other non-digit is never part of a key, "99" keys included.
        if (!OnlyDigits(key) || (!unchecked && !support::lib00201::Verifica_DigitoVerificadorNFe(key)))
            Refuse("Chave_Inv");
        CheckOtherPostings(key);
        if (!unchecked) CompareWithHeader(key);
    }
    if (empty && KeyMandatory(type)) Refuse("Chave_Inf");
    // Only a newly inserted posting with a key asks the server for the manifestation. A posting
    // already stored is not rechecked on change.
    if (!empty && data_.cdsNotaFiscal.State() == DataSetState::Insert) CheckManifestation(key);
}

// With qryFornecedor on "123" and the loaded parameters for "456", every supplier flag reads "",
// which means not set.
std::string AccessKeyRules::SupplierParam(const char* name) const {
    const std::string supplier = FieldText(lookups_.qryFornecedor, "CDFORNECED");
    if (supplier.empty() || FieldText(data_.cdsParamForne, "CDFORNECED") != supplier) return {};
    return FieldText(data_.cdsParamForne, name);
}

bool AccessKeyRules::KeyValidatedInCountry() {
    // A closed registration lookup would read as no country and silently switch every check off.
    if (!lookups_.qryInscrEstad.Active()) header_.ReopenInscrEstad();
    db::TADOIBQuery& country = lookups_.qryPais;
    country.Close();
    // The country comes from the registration lookup's current row. The lookup is reopened just
    // above when closed.
    country.ParamByName("P_CDPAIS") = Variant(FieldText(lookups_.qryInscrEstad, "CDPAIS"));
    country.Open();
    return text::Trim(FieldText(country, "CDPAISBACEN")) == kBrazil;
}

void AccessKeyRules::CheckOtherPostings(const std::string& key) {
    // The current posting is not another holder of its own key.
    const std::string posting =
        FieldText(data_.cdsRomaneioNF, "CDFILIAL") + FieldText(data_.cdsRomaneioNF, "NRLANCTONF");
    // The posting is passed as branch and number joined, so the server can leave it out of the
    // holders.
    DataSet& holders = data_.cdsVdCAcesso;
    holders.SetData(
        server_.Call(server_.netLancNFEntrada, "getVdCAcesso", net::CallArgs().Str(key).Str(posting)));
    if (holders.IsEmpty()) return;
    holders.First();
    const bool prePosted = OneOf(FieldText(holders, "IDSTATUS"), {"L", "I"});
    Refuse(prePosted ? "Chave_Pre" : "Chave_Cad", FieldText(holders, "CDFILIRECE"));
}

void AccessKeyRules::CompareWithHeader(const std::string& key) {
    const std::optional<nfe::AccessKeyParts> parts = nfe::SplitAccessKey(key);
    // A key that cannot be split into its parts is invalid before any comparison.
    if (!parts) Refuse("Chave_Inv");
    if (support::Ajusta(parts->series, kSeriesWidth) !=
        support::Ajusta(documentUi_.dbeSerie->Text(), kSeriesWidth))
        Refuse("Chave_Inv");
    // Without an issue date yet (blind entry) there is nothing to compare; the date's own rule asks for it.
    const Field* issue = data_.cdsNotaFiscal.FindField("DTEMISSAO");
    if (issue && !issue->IsNull() && !issue->AsDateTime().IsEmpty()) {
        const DateTime date = issue->AsDateTime();
        // Month and year are compared as two-digit texts, matching the key's date digits.
        if (parts->month != date.Format("mm") || parts->year != date.Format("yy")) Refuse("Chave_Inv");
    }
    if (SupplierParam("IDVERINSFORCHNFE") == "S") {
        std::string issuer = headerUi_.dbeNrInsJurNF->Text();
        // The registration's punctuation is removed and the text upper-cased before padding.
        std::erase_if(issuer, [](char c) { return c == '.' || c == '/' || c == '-'; });
        // A CPF issuer's key carries the eleven digits left-padded with zeros.
        if (parts->issuer != text::PadLeft(text::Upper(issuer), kIssuerWidth, '0')) Refuse("Chave_Inv");
    }
    // An empty typed number is not compared, so a key can be entered before the number.
    const std::string number = documentUi_.dbeNumero->Text();
    if (!support::EmptyString(number) &&
        support::Ajusta(parts->number, kNumberWidth) != support::Ajusta(number, kNumberWidth))
        Refuse("Chave_Inv");
}

std::string AccessKeyRules::ManifestationCode(const std::string& key) {
    const DataSet& nf = data_.cdsNotaFiscal;
    // The server keeps the recipient's events by key; "1" asks for the manifestation.
    const Variant answer = server_.Call(server_.netLancNFEntrada, "GetManifestacao",
                                        net::CallArgs()
                                            .Str(FieldText(nf, "CDEMPRESA"))
                                            .Str(FieldText(nf, "CDINSCESTA"))
                                            .Str("1")
                                            .Str("")
                                            .Str(key));
    // A null answer gives "". Otherwise only the first character is kept as the code.
    return answer.IsNull() ? std::string() : text::Left(answer.AsString(), 1);
}

void AccessKeyRules::CheckManifestation(const std::string& key) {
    const std::string code = ManifestationCode(key);
    // Codes 2 and 3 block the posting as denied or cancelled. Codes 5 and 6 ask the user to change
    // the manifestation. Any other code, "" included, passes.
    if (code == "2" || code == "3") Refuse("Bloq_Inc", frame_.form.msgPadrao.Msg("Manif" + code));
    if (code == "5" || code == "6") Refuse("BloqManif_Inc", frame_.form.msgPadrao.Msg("Manif" + code));
}

bool AccessKeyRules::KeyMandatory(const OperationType& type) const {
    // The key is never mandatory unless the document model is NF-e and the operation type is
    // electronic.
    if (FieldText(data_.cdsModDocFisc, "IDMODDOCNFE") != "S" || type.IDTIPOOPERELE != "S") return false;
    const std::string participant = FieldText(data_.cdsNotaFiscal, "IDORIGDESTNF");
    const DataSet& branch = data_.cdsParamDFE;
    // After that gate, any one of three flags makes it mandatory: the supplier's flag with
    // participant F, the branch's general flag, or the branch's flag with participant L.
    return (SupplierParam("IDOBRCHAVACESFO") == "S" && participant == "F") ||
           FieldText(branch, "IDOBRCHAVACES") == "S" ||
           (participant == "L" && FieldText(branch, "IDOBRCHAVACESFI") == "S");
}

void AccessKeyRules::Vd_DataEmissXML() {
    DataSet& nf = data_.cdsNotaFiscal;
    if (!InEdit(nf)) return;
    DBDateEdit& issueEdit = *documentUi_.dbdDtEmissao;
    const TypedDate typed = ReadTypedDate(issueEdit.EditText());
    // A blank date shows DtEmis_Inf with the record page and the date edit focused. A disabled
    // edit then ends the check.
    if (typed.blank) {
        ShowRecordPage();
        FocusIfPossible(&issueEdit);
        support::MensErro(frame_.form.msgPadrao, "DtEmis_Inf", true);
    }
    if (!issueEdit.Enabled()) return;
    // Abort and ScriptFailure are rethrown untouched. Any other standard exception, the
    // invalid-date error included, is shown as an error message.
    try {
        if (!typed.valid) throw UiError("\"" + issueEdit.EditText() + "\" não é uma data válida.");
        if (FieldText(nf, "IDNFGERADAVIAXML") != "S") return;
        // The stored XML's issue date is fetched by the header's access key, and only for postings
        // generated from XML.
        data_.cdsVdEmissaoXML.SetData(server_.Call(server_.netLancNFEntrada, "Vd_DataEmissXML",
                                                   net::CallArgs().Str(FieldText(nf, "NRACESSONFE"))));
        // No stored XML counts as another date.
        const std::string stored = DayText(data_.cdsVdEmissaoXML, "DTEMISSAO");
        if (stored.empty() || stored != DayText(nf, "DTEMISSAO"))
            support::MensErro(frame_.form.msgPadrao, "DtEmis_XML", true);
    } catch (const Abort&) {
        throw;
    } catch (const ScriptFailure&) {
        throw;
    } catch (const std::exception& e) {
        support::MensErro(e.what(), true);
    }
}

// Runs only for an XML-generated posting with a key, with the general parameter IDUTCFOPXMLLANNF
// set and an operation type other than IDCMPVNDBONI "S". The general parameters are loaded first
// when their dataset is closed.
void AccessKeyRules::Vd_CFOPXML_TIPOOPER() {
    const DataSet& nf = data_.cdsNotaFiscal;
    if (FieldText(nf, "IDNFGERADAVIAXML") != "S" || support::EmptyString(FieldText(nf, "NRACESSONFE")))
        return;
    if (!data_.cdsParamGeral.Active()) parameters_.GetParamGeral();
    if (FieldText(data_.cdsParamGeral, "IDUTCFOPXMLLANNF") != "S") return;
    if (header_.TipoOper().IDCMPVNDBONI == "S") return;
    data_.cdsCFOPXML.SetData(server_.Call(server_.netLancNFEntrada, "GetVd_CFOPXML_TIPOOPER",
                                          net::CallArgs()
                                              .Str(FieldText(nf, "NRACESSONFE"))
                                              .Str(FieldText(nf, "CDTIPOOPER"))
                                              .Str(FieldText(nf, "CDFILIRECE"))));
    // Any row returned by the server counts as a CFOP that conflicts with the operation type.
    if (!data_.cdsCFOPXML.IsEmpty()) support::MensErro(frame_.form.msgPadrao, "Cfop_TipoOper", true);
}

void AccessKeyRules::ShowRecordPage() {
    if (frame_.form.pgcPadrao.ActivePage() == &frame_.form.tshFormulario) return;
    frame_.form.pgcPadrao.SetActivePage(&frame_.form.tshFormulario);
    // After switching pages, the loader's page-change handler is called so the record page is
    // prepared as it would be on a user switch.
    loader_.pgcPadraoChange();
}

void AccessKeyRules::Refuse(const char* code, const std::string& value) {
    support::CurrentDialogs().ShowError(
        ErrorRequest{FillPercentS(frame_.form.msgPadrao.Msg(code), value), {}, code});
    ThrowAbort();
}

} // namespace dfe::dfe11000
