// The product validation lookup reads the branch's product cache when the installation uses it.
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/posting/posting_lookups.h"

namespace dfe::dfe11000 {

void PostingLoader::CacheProdFil() {
    postingLookups_.qryValidProd.Close();
    if (!postingLookups_.qryParamGeral.Active()) postingLookups_.qryParamGeral.Open();
    const bool cached =
        FieldText(postingLookups_.qryParamGeral, "IDCACHPRODFI") == "S" && !Cli_dfe11000().boImportaAF;
    postingLookups_.qryValidProd.CopyFrom(cached ? postingLookups_.qryProdCache
                                                 : postingLookups_.qrySemCache);
}

} // namespace dfe::dfe11000
