#pragma once

// A posting's deletion as the client sends it, for the deletion's tests.

#include "platform/net/deletion_calls.h"

#include <string>

namespace dfe::appserver::testing {

inline net::DeletaNotaFiscalArgs DeletionOf(const std::string& branch, const std::string& number,
                                            const std::string& releaseCodes = "0") {
    net::DeletaNotaFiscalArgs a;
    a.branch = branch;
    a.postingNumber = number;
    a.branchInProcess = branch;
    a.entryDate = DateTime::FromDate(2026, 12, 10);
    a.stockFrom = a.stockTo = a.entryDate;
    a.onlineStock = "S";
    a.releaseCodes = releaseCodes;
    a.operationType = "01";
    a.logText =
        "Nota fiscal de número de lançamento igual a " + number + " pertencente a capa de RE foi excluída.";
    a.reversalFlag = Variant("N");
    a.operatorCode = "MSOUZA";
    return a;
}

} // namespace dfe::appserver::testing
