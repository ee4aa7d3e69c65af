// The partial loaders: each reads one part of the posting with one server call under the retry policy,
// showing which part it is receiving.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/net/check_result.h"
#include "support/show_avi.h"

#include <deque>

namespace dfe::dfe11000 {
namespace {

// By-reference arguments need variables that outlive the call; each attempt gets fresh ones.
using ArgStore = std::deque<std::string>;
using BuildArgs = std::function<net::CallArgs(ArgStore&)>;

// Appends the value to the store and returns a reference to the stored copy. A deque's push_back
// never moves earlier elements, so references already handed to the arguments of the same attempt
// stay valid as more values are kept.
std::string& Keep(ArgStore& store, std::string value) {
    store.push_back(std::move(value));
    return store.back();
}

} // namespace

// Takes the branch and posting number from the list row in cdsRomaneioNF when that dataset is open
// and has a row. Otherwise it takes them from the header in cdsNotaFiscal.
std::pair<std::string, std::string> PostingLoader::PostingKey() const {
    const DataSet& source = data_.cdsRomaneioNF.Active() && !data_.cdsRomaneioNF.IsEmpty()
                                ? data_.cdsRomaneioNF
                                : data_.cdsNotaFiscal;
    return {FieldText(source, "CDFILIAL"), FieldText(source, "NRLANCTONF")};
}

// Builds the busy text by putting the part's message in place of the first "%s" of the "GetNF"
// message. Without a "%s", the "GetNF" text is returned unchanged.
std::string PostingLoader::GetNFText(const char* part) const {
    std::string text = frame_.form.msgPadrao.Msg("GetNF");
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, frame_.form.msgPadrao.Msg(part));
    return text;
}

// The store lives outside the server call, so the references built into the arguments outlive each
// attempt. The server's answer replaces the target dataset's data through SetData.
void PostingLoader::RunLoader(const char* method, const char* part, DataSet& target,
                              const std::function<net::CallArgs(std::deque<std::string>&)>& build) {
    ArgStore store;
    CallOptions options;
    // An empty part, as GetNFRelacAF and GetListServProd pass, means no busy text is shown.
    options.busyText = *part ? GetNFText(part) : "";
    options.retry = true;
    target.SetData(server_.Call(
        server_.netLancNFEntrada, method,
        [&] {
            // Each retry rebuilds the arguments from a cleared store, so no attempt reuses values
            // an earlier one passed by reference.
            store.clear();
            return build(store);
        },
        options));
}

namespace {

// Branch and posting number, by reference.
BuildArgs KeyArgs(std::pair<std::string, std::string> key, std::vector<std::string> more = {}) {
    // The key and the extra values are captured by value. They are sent by reference in this
    // order: branch, posting number, then each extra in turn.
    return [key = std::move(key), more = std::move(more)](ArgStore& s) {
        net::CallArgs args;
        args.StrRef(Keep(s, key.first)).StrRef(Keep(s, key.second));
        for (const std::string& m : more)
            args.StrRef(Keep(s, m));
        return args;
    };
}

} // namespace

void PostingLoader::GetNotaFiscal() {
    RunLoader("GetNotaFiscal", "Corpo", data_.cdsNotaFiscal, KeyArgs(PostingKey()));
    // The header just loaded is also copied into cdsNotaFiscalAux.
    data_.cdsNotaFiscalAux.CopyDataFrom(data_.cdsNotaFiscal);
}

void PostingLoader::GetItemEncargo() {
    RunLoader("GetItemEncargo", "Encargos", data_.cdsItemEncargo, KeyArgs(PostingKey()));
}

void PostingLoader::GetContaPagar() {
    RunLoader("GetContaPagar", "CtPagar", data_.cdsContaPagar, KeyArgs(PostingKey()));
}

// Unlike GetContaPagar, the key comes only from the header in cdsNotaFiscal, even when the list
// has a row.
void PostingLoader::GetContaPagarOfHeader() {
    RunLoader(
        "GetContaPagar", "CtPagar", data_.cdsContaPagar,
        KeyArgs({FieldText(data_.cdsNotaFiscal, "CDFILIAL"), FieldText(data_.cdsNotaFiscal, "NRLANCTONF")}));
}

void PostingLoader::GetDadosAdic() {
    RunLoader("GetDadosAdic", "DadosAdic", data_.cdsDadosAdic, KeyArgs(PostingKey()));
}

// The supplier code of the header is sent by reference as a third argument after the key.
void PostingLoader::GetImposNFTot() {
    RunLoader("GetImposNFTot", "ImpostNFTot", data_.cdsImposNFTot,
              KeyArgs(PostingKey(), {FieldText(data_.cdsNotaFiscal, "CDFORNECED")}));
}

void PostingLoader::GetItemProImpos() {
    RunLoader("GetItemProImpos", "ImpostNFProd", data_.cdsItemProImpos, KeyArgs(PostingKey()));
}

void PostingLoader::GetItemNotaFisc() {
    const ModuleState& state = Cli_dfe11000();
    RunLoader("GetItemNotaFisc", "ItemNotaFisc", data_.cdsItemNotaFisc,
              [key = PostingKey(), tp = state.stTp, nr = state.stNr, fili = state.stFili](ArgStore& s) {
                  net::CallArgs args;
                  args.Str(key.first).Str(key.second);
                  args.StrRef(Keep(s, tp)).StrRef(Keep(s, nr)).StrRef(Keep(s, fili));
                  return args;
              });
}

void PostingLoader::GetItensNFOrig() {
    RunLoader("GetItensNFOrig", "Itens", data_.cdsItensNFOrig, [key = PostingKey()](ArgStore&) {
        net::CallArgs args;
        args.Str(key.first).Str(key.second);
        return args;
    });
}

void PostingLoader::GetItemProduto() {
    ModuleState& state = Cli_dfe11000();
    // For a return operation with the list option checked, the original document's items are
    // loaded before the posting's own.
    if (header_.TipoOper().IDOPERDEVONF == "S" && ui_.origin.rbtLista->Checked()) GetItensNFOrig();
    RunLoader(
        "GetItemProduto", "Itens", data_.cdsItemProduto,
        [this, key = PostingKey(), orig = state.stNFOrig, tpOper = state.stTpOper](ArgStore& s) {
            net::CallArgs args;
            args.StrRef(Keep(s, key.first)).StrRef(Keep(s, key.second));
            args.StrRef(Keep(s, orig)).StrRef(Keep(s, tpOper));
            // The lambda captures this, so the two operation-type flags are read again at each
            // attempt.
            args.Var(Variant(header_.TipoOper().IDNFESTCANC)).Var(Variant(header_.TipoOper().IDNFRETIND));
            return args;
        });
}

void PostingLoader::GetItemNFOrigem(const std::string& originKey, const std::string& originBranch,
                                    const std::string& originNumber) {
    // Capturing with [=] copies the three strings, so the arguments do not depend on the caller's
    // references after this call.
    RunLoader("GetItemNFOrigem", "Itens", data_.cdsItemNFOrigem, [=](ArgStore& s) {
        net::CallArgs args;
        args.StrRef(Keep(s, originKey)).StrRef(Keep(s, originBranch)).StrRef(Keep(s, originNumber));
        return args;
    });
}

void PostingLoader::GetNFRelacAF() {
    RunLoader("GetNFRelacAF", "", data_.cdsNFRelacAF, [key = PostingKey()](ArgStore&) {
        net::CallArgs args;
        args.Str(key.first).Str(key.second);
        return args;
    });
}

void PostingLoader::GetListServProd() {
    // Sends no arguments, and no busy text is shown.
    RunLoader("GetListServProd", "", data_.cdsListServProd, [](ArgStore&) { return net::CallArgs(); });
}

} // namespace dfe::dfe11000
