#pragma once

// "Lançamento de Notas Fiscais" (DFE11000): the posting form. It owns every dataset, lookup, connection
// and control, each kind declared once, and one rules object per subsystem (subsystems.h), which it builds
// and wires; no subsystem reaches the form.

#include "dfe11000/closing/closing_flags.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_lookups.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/module/posting_controls.h"
#include "dfe11000/posting/posting_data.h"
#include "dfe11000/server/server_gateway.h"
#include "support/frm_padrao.h"
#include "support/roti_fiscal.h"

#include <memory>

namespace dfe::dfe11000 {

class TfrmFiltroNFEntrada;
struct Subsystems;
class ModuleParameters;
class HeaderRules;
class DocumentRules;
class AccessKeyRules;
class OriginRules;
class ReleaseRules;
class ParticipantRules;
class TransportRules;
class ItemRules;
class ChargeRules;
class RelatedDocumentRules;
class TaxRules;
class ClosingRules;
class ErrorListRules;
class DeletionRules;
class PayableRules;
class ScreenLayout;
class BranchPanel;
class KeyboardHook;
class PostingList;
class PostingLoader;
class PostingEditor;

class TfrmLancNFEntrada : public support::TfrmPadrao {
public:
    explicit TfrmLancNFEntrada(Application& app);
    ~TfrmLancNFEntrada() override;

    // ---- What the form owns
    PostingDataSets data;
    ModuleLookups lookups;
    ServerGateway server;
    PostingControls ui;
    // Frees the filter dialog, which only this form creates.
    struct FiltroDeleter {
        void operator()(TfrmFiltroNFEntrada* dialog) const;
    };
    // Created by the first filter, kept (hidden) until this form closes.
    std::unique_ptr<TfrmFiltroNFEntrada, FiltroDeleter> frmFiltroNFEntrada;
    // The fiscal routines' module: its message table names what the server's fiscal checks found.
    std::unique_ptr<support::TdtmRotiFiscal> dtmRotiFiscal;
    // The form's second message table.
    support::TMessages msgPadrao2;
    // What a closing run, its error list and its error dialog tell each other.
    ClosingFlags closingFlags;
    // The form as its subsystems may reach it.
    ModuleFrame frame{*this, msgPadrao2};

    // ---- The rules, one object per subsystem
    ModuleParameters& Parameters() const;
    HeaderRules& Header() const;
    DocumentRules& Document() const;
    AccessKeyRules& AccessKey() const;
    OriginRules& Origin() const;
    ParticipantRules& Participants() const;
    TransportRules& Transport() const;
    ItemRules& Items() const;
    ChargeRules& Charges() const;
    RelatedDocumentRules& RelatedDocuments() const;
    TaxRules& Taxes() const;
    PayableRules& Payables() const;
    ClosingRules& Closing() const;
    ErrorListRules& Errors() const;
    DeletionRules& Deletion() const;
    ScreenLayout& Layout() const;
    BranchPanel& Branch() const;
    KeyboardHook& Keys() const;
    PostingList& List() const;
    PostingLoader& Loader() const;
    PostingEditor& Editing() const;
    ReleaseRules& Release() const;

    // ---- The standard commands of the base form
    void sbtIncluirClick() override;
    void sbtAlterarClick() override;
    void sbtExcluirClick() override;
    void sbtConfirmarClick() override;
    void sbtCancelarClick() override;
    void sbtProcurarClick() override;
    void sbtVerificarClick() override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void FormCloseQuery(bool& canClose);
    void FormClose(CloseAction& action);
    void SizeToMainWindow(int margin);
    void BuildLayout();
    void WireEvents();

    std::unique_ptr<Subsystems> rules_;
};

} // namespace dfe::dfe11000
