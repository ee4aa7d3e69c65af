#pragma once

// Deleting a posting: the checks of the delete command in their order (electronic status, inventory, quality
// occurrences, release password, stock period, inactive branch, the clerk's confirmation, the NF-e
// manifestation, the monthly base and replicas handed to their own module), the server's deletion and what
// its answer's reasons become, and the electronic status refresh of a posting whose own NF-e awaits the
// authority.

#include "dfe11000/module/module_part.h"

#include <string>

namespace dfe::dfe11000 {

class DeletionRules : public ModulePart {
public:
    explicit DeletionRules(TfrmLancNFEntrada& form);

    // The delete command on the current list row.
    void sbtExcluirClick();
    // The server's deletion with the release text ("0" on a first run). Deleted: the list row goes and the
    // list shows. Refused: stops with the reason's message, or lists the products whose stock would become
    // negative and, where the branch permits negative stock, offers to delete again releasing them.
    void Exclui_NF(const std::string& releaseText);
    // For a posting whose own NF-e awaits the authority ("R"): asks its status and, when it changed, stores
    // it and stops the command ("Op_Bloq"), since an authorized or denied NF-e is no longer deleted here.
    void AtualizaStatusNF();

private:
    // ---- The command's steps (deletion_command.cpp)
    void RefuseQualityOccurrence();
    void ReleaseOrUndo();
    // False when the clerk gave the deletion up at the manifestation warning.
    bool ConfirmManifestation();
    // True when the monthly base's module takes the posting over (it is not deleted here).
    bool HandOverMonthlyBase();
    void HandOverReplicas();
    // Opens "Ger41300" with its values; abandons when it set the stop flag or could not be opened.
    void OpenGer41300(const std::string& values);

    // ---- The answer (deletion_answer.cpp)
    void CallServer(const std::string& releaseText);
    void Deleted();
    void Refused();
    [[noreturn]] void Stop(const std::string& text, const char* code);
    void OfferRelease();
};

} // namespace dfe::dfe11000
