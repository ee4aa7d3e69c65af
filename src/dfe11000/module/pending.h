#pragma once

// Operations of the posting screen that later work fills in (docs/pending.md lists each with its issue).
// Each tells the clerk plainly that it is not available yet; none pretends to succeed.

#include <string>
#include <string_view>

namespace dfe::dfe11000 {

class TfrmLancNFEntrada;

inline constexpr const char* kNotAvailableCode = "Nao_Disp";

// Shows "<operation>: operação ainda não disponível nesta versão." and abandons the caller (Abort).
[[noreturn]] void NotAvailableYet(std::string_view operation);

// ---- Called by the editing commands (docs/pending.md lists each).
// Fills the posting from an NF-e the server holds for its key: tells the clerk it is not available yet and
// lets the exit go on.
void GetNFE();
// Operations that tell the clerk and abandon.
void CriaGeraEtiq();
void CriaReplicacao();
// The consistency report of the posting's AFs, asked from the closing-error dialog.
void ConsisteAF();
// The AF product relation of a posting imported from an AF: told, not confirmed, so the item keeps its own
// issue code and the caller goes on.
void CriaProdNFAF();
// The NF-e information panel that asks an electronic document's protocol and DANFE date before its closing:
// told, and the closing goes on with what the header holds.
void CriaInfoNFe();

// As their callers still call them, with the form they do not use.
inline void GetNFE(TfrmLancNFEntrada& /*form*/) {
    GetNFE();
}
inline void ConsisteAF(TfrmLancNFEntrada& /*form*/) {
    ConsisteAF();
}
inline void CriaProdNFAF(TfrmLancNFEntrada& /*form*/) {
    CriaProdNFAF();
}
inline void CriaInfoNFe(TfrmLancNFEntrada& /*form*/) {
    CriaInfoNFe();
}

} // namespace dfe::dfe11000
