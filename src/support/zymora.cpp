/*
 * Reads every host context value from the installed host when there is one, and otherwise from one
 * process-wide local context, so modules and tests call the same functions. The product-code mask
 * is kept apart in this file instead of in the context. Opening another module goes through the
 * host, and the keyboard hook goes through the current application.
 */
#include "support/zymora.h"

#include "platform/ui/host_services.h"
#include "support/current_dialogs.h"
#include "support/show_msg.h"

namespace dfe::support::zymora {
namespace {

// Returned by DBPict and replaced by SetDBPict; it lives outside HostContext, so installing or
// removing a host leaves it as it is.
std::string gDBPict = "9.99.999;1;_";

// The host is looked up on every call, so a host installed or removed later is seen by the next
// read.
const HostContext& Context() {
    if (HostServices* host = HostServices::Current()) return host->Context();
    return LocalContext();
}

} // namespace

HostContext& LocalContext() {
    static HostContext context;
    return context;
}

std::string Operador() {
    return Context().operatorCode;
}

std::string FiliProc() {
    return Context().branch;
}

DateTime DataProc(std::string_view branch) {
    const HostContext& c = Context();
    // An empty branch falls back to the context's own branch, so DataProc() gives the processing
    // date of the branch in process.
    return c.ProcessingDate(branch.empty() ? std::string_view(c.branch) : branch);
}

bool ModuFili() {
    return Context().fixedBranch;
}

std::string WebURL() {
    return Context().serverHost;
}

int WebPort() {
    return Context().serverPort;
}

std::string Sessao() {
    return Context().session;
}

std::string WebTrustFile() {
    return Context().serverTrustFile;
}

std::string DBPict() {
    return gDBPict;
}

void SetDBPict(std::string mask) {
    gDBPict = std::move(mask);
}

bool LoadBPL(std::string_view package, std::string_view /*arguments*/) {
    HostServices* host = HostServices::Current();
    // Without a host the clerk gets a message and the caller gets false; nothing is thrown.
    if (!host) {
        MensErro("O módulo " + std::string(package) + " não está disponível fora do Quilmar.", false);
        return false;
    }
    try {
        host->OpenScreen(package);
        return true;
    } catch (const PackageError& error) {
        ShowDetailError(error.what(), error.Detail());
        return false;
    }
}

void SetMsgEventForm(MessageHook hook) {
    CurrentApp().SetMsgEventForm(std::move(hook));
}

void ClearMsgEventForm() {
    if (Application* app = Application::Current()) app->ClearMsgEventForm();
}

} // namespace dfe::support::zymora
