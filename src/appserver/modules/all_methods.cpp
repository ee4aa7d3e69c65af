/*
 * Gathers the registration functions of every listed module into one call, so a single registry
 * receives all their methods together.
 */
#include "appserver/modules/all_methods.h"

#include "appserver/intake/nfe_methods.h"
#include "appserver/modules/access_key_methods.h"
#include "appserver/modules/apportionment_methods.h"
#include "appserver/modules/catalogue_methods.h"
#include "appserver/modules/closing_methods.h"
#include "appserver/modules/deletion_methods.h"
#include "appserver/modules/document_identity_methods.h"
#include "appserver/modules/implantation_methods.h"
#include "appserver/modules/installment_methods.h"
#include "appserver/modules/item_methods.h"
#include "appserver/modules/nfe_status_methods.h"
#include "appserver/modules/origin_methods.h"
#include "appserver/modules/outsourcing_methods.h"
#include "appserver/modules/parameter_methods.h"
#include "appserver/modules/participant_methods.h"
#include "appserver/modules/posting_list_methods.h"
#include "appserver/modules/posting_load_methods.h"
#include "appserver/modules/related_document_methods.h"
#include "appserver/modules/release_password_methods.h"
#include "appserver/modules/stock_lot_methods.h"
#include "appserver/modules/stock_methods.h"
#include "appserver/modules/tax_methods.h"

namespace dfe::appserver {

// Calls each module's registration once, in alphabetical order of module, all on the same
// registry. A new module's methods are added by including its header above and calling its
// registration function here.
void RegisterAllMethods(MethodRegistry& registry) {
    RegisterAccessKeyMethods(registry);
    RegisterApportionmentMethods(registry);
    RegisterCatalogueMethods(registry);
    RegisterClosingMethods(registry);
    RegisterDeletionMethods(registry);
    RegisterDocumentIdentityMethods(registry);
    RegisterImplantationMethods(registry);
    RegisterInstallmentMethods(registry);
    RegisterItemMethods(registry);
    RegisterNfeIntakeMethods(registry);
    RegisterNfeStatusMethods(registry);
    RegisterOriginMethods(registry);
    RegisterOutsourcingMethods(registry);
    RegisterParameterMethods(registry);
    RegisterParticipantMethods(registry);
    RegisterPostingListMethods(registry);
    RegisterPostingLoadMethods(registry);
    RegisterRelatedDocumentMethods(registry);
    RegisterReleasePasswordMethods(registry);
    RegisterStockLotMethods(registry);
    RegisterStockMethods(registry);
    RegisterTaxMethods(registry);
}

} // namespace dfe::appserver
