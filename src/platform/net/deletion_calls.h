#pragma once

// The deletion of a posting and the status calls before it, as client, server and tests share them. The
// kinds and positions are the wire's; changing them breaks every client already installed. By-reference
// members receive what the server writes back, so the struct must outlive the call.

#include "platform/core/date_time.h"
#include "platform/core/variant.h"
#include "platform/net/answer_reader.h"
#include "platform/net/call_args.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace dfe::net {

// The whole posting deleted, on rdmLancNFEntrada. The answer is a packet of coded rows (kClosingRowFields);
// empty when the posting is gone (also when it was gone already).
struct DeletaNotaFiscalArgs {
    static constexpr const char* kMethod = "DeletaNotaFiscal";
    static constexpr size_t kArgCount = 17;

    std::string branch{};          // 1 CDFILIAL of the list row
    std::string postingNumber{};   // 2 NRLANCTONF of the list row
    std::string stockPosting{};    // 3 NRLANCESTQ of the list row
    std::string branchInProcess{}; // 4 the branch typed in the branch panel
    DateTime entryDate{};          // 5 DTENTRSAID of the list row
    DateTime stockFrom{};          // 6 by reference: start of the stock window
    DateTime stockTo{};            // 7 by reference: end of the stock window
    std::string onlineStock{};     // 8 the branch's IDESTONLINE
    std::string releaseCodes{};    // 9 by reference: "0", or the release codes the clerk accepted
    std::string warehouse{};       // 10 CDALMOXARIFE of the header
    std::string operationType{};   // 11 CDTIPOOPER of the header
    bool replicated = false;       // 12 the posting's replicas were handed to their own module
    std::string integrationCode{}; // 13 CDINTEGRACAO of the header
    std::string accessKey{};       // 14 NRACESSONFE of the header
    std::string logText{};         // 15 what the deletion log keeps of it
    Variant reversalFlag{};        // 16 the operation type's IDNFESTCANC
    std::string operatorCode{};    // 17 the operator logged in

    friend bool operator==(const DeletaNotaFiscalArgs&, const DeletaNotaFiscalArgs&) = default;
};

CallArgs ToCallArgs(DeletaNotaFiscalArgs& args);

// Row codes of a refused deletion (the client shows each with the message of the same code; "LIB00200_3"
// names a product whose stock would become negative, release_code::kNegativeStock accepts them all).
namespace deletion_row {
inline constexpr const char* kAudited = "Nao_Excl";         // the posting has an audit
inline constexpr const char* kSample = "Amostra_Cad";       // a processing sample is registered for it
inline constexpr const char* kIssued = "Nota_Emit";         // its own NF-e was authorized or denied
inline constexpr const char* kApproved = "Lanc_Aprov";      // approved, or its own NF-e transmitted
inline constexpr const char* kRemittance = "REMRELAC";      // related to a remittance: branch, posting, date
inline constexpr const char* kStorageReturn = "NF_LancAG";  // a storage return stands against it
inline constexpr const char* kIntegrated = "DFE11000_7";    // its entry date is in an integrated period
inline constexpr const char* kImplantation = "LIB00200_2";  // stock period closed or implanted
inline constexpr const char* kNegativeStock = "LIB00200_3"; // CDOBJETO the product, CDOBJETO2 the branch
inline constexpr const char* kOrigin = "bloq_orig";         // CDOBJETO type + name, CDOBJETO2 the posting
inline constexpr const char* kFailed = "OCORR_ERRO";        // CDOBJETO: what went wrong
} // namespace deletion_row

// GetMovOcorr(branch, posting number): the posting's quality occurrences (NROCORRMOV...).
// BaseCalcMensal(branch, posting number): true when a monthly calculation base holds the posting.
inline constexpr const char* kGetMovOcorr = "GetMovOcorr";
inline constexpr const char* kBaseCalcMensal = "BaseCalcMensal";

// ---- The electronic status, on DFS52000.rdmSituacao

// The status of an NF-e. Nothing here reaches the tax authority: the server answers from what it stored of
// the key (the document's protocol taken in, or the last status refresh).
struct GetSituacaoArgs {
    static constexpr const char* kMethod = "GetSituacao";
    static constexpr size_t kArgCount = 8;

    std::string environment{};  // IDTPAMBIENTENFE of the state registration
    std::string certificate{};  // NRSERIECERTIFIC
    std::string accessKey{};    // NRACESSONFE of the header
    std::string state{};        // SGESTADO
    std::string company{};      // CDEMPRESA of the header
    std::string stateIbge{};    // CDESTADOIBGE
    std::string emissionType{}; // IDTIPOEMISNFE of the header
    std::string registration{}; // CDINSCESTA of the header

    friend bool operator==(const GetSituacaoArgs&, const GetSituacaoArgs&) = default;
};

CallArgs ToCallArgs(const GetSituacaoArgs& args);

// [answered "S"/"N", the status code (100 authorized...; 0 when none), where the status came from].
inline constexpr std::array<std::string_view, 3> kGetSituacaoElements = {"answered", "code", "source"};
inline constexpr AnswerLayout kGetSituacaoAnswer{GetSituacaoArgs::kMethod, kGetSituacaoElements};

// Stores the posting's new electronic status when it still holds the current one.
struct GetAtual_SituArgs {
    static constexpr const char* kMethod = "GetAtual_Situ";
    static constexpr size_t kArgCount = 13;

    std::string operatorCode{};  // 1
    std::string branch{};        // 2 CDFILIAL of the header
    std::string postingNumber{}; // 3 NRLANCTONF of the header
    std::string current{};       // 4 IDSTATUSNFE as the client has it
    std::string newStatus{};     // 5 by reference: "A" or "D"
    std::string environment{};   // 6
    std::string certificate{};   // 7
    std::string accessKey{};     // 8
    std::string state{};         // 9
    std::string stateIbge{};     // 10
    std::string emissionType{};  // 11
    std::string company{};       // 12
    std::string registration{};  // 13

    friend bool operator==(const GetAtual_SituArgs&, const GetAtual_SituArgs&) = default;
};

CallArgs ToCallArgs(GetAtual_SituArgs& args);

// ["S", ""] stored; ["N", the reason] not stored.
inline constexpr std::array<std::string_view, 2> kGetAtual_SituElements = {"stored", "message"};
inline constexpr AnswerLayout kGetAtual_SituAnswer{GetAtual_SituArgs::kMethod, kGetAtual_SituElements};

} // namespace dfe::net
