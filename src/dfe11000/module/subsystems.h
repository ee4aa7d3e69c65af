#pragma once

// The posting form's subsystems, one rules object each, built together by the composition root. They are
// members of one object so that each can be handed the others it calls by reference before they are all
// built: a constructor keeps references and never calls a peer.

#include "dfe11000/closing/closing_rules.h"
#include "dfe11000/closing/deletion_rules.h"
#include "dfe11000/closing/error_list.h"
#include "dfe11000/closing/release_rules.h"
#include "dfe11000/header/access_key_rules.h"
#include "dfe11000/header/document_rules.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/header/origin_rules.h"
#include "dfe11000/header/participant_rules.h"
#include "dfe11000/header/transport_rules.h"
#include "dfe11000/items/charges.h"
#include "dfe11000/items/item_rules.h"
#include "dfe11000/items/payables.h"
#include "dfe11000/items/related_documents.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/branch_panel.h"
#include "dfe11000/module/keyboard_hook.h"
#include "dfe11000/module/screen_layout.h"
#include "dfe11000/posting/posting_editor.h"
#include "dfe11000/posting/posting_list.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/module_parameters.h"

namespace dfe::dfe11000 {

class TfrmLancNFEntrada;

struct Subsystems {
    explicit Subsystems(TfrmLancNFEntrada& form);

    ModuleParameters parameters;
    HeaderRules header;
    DocumentRules document;
    AccessKeyRules accessKey;
    OriginRules origin;
    ParticipantRules participants;
    TransportRules transport;
    ItemRules items;
    ScreenLayout layout;
    BranchPanel branch;
    KeyboardHook keys;
    PostingList list;
    PostingLoader loader;
    PostingEditor editing;
    ReleaseRules release;
    ChargeRules charges;
    RelatedDocumentRules related;
    TaxRules taxes;
    PayableRules payables;
    ClosingRules closing;
    ErrorListRules errors;
    DeletionRules deletion;
};

} // namespace dfe::dfe11000
