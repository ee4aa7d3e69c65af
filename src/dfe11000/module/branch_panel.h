#pragma once

// The branch panel on top of the form: choosing the branch, and what leaving it sets off (the branch's
// parameters, then the filter and the list).

#include "dfe11000/module/module_frame.h"

#include <functional>

namespace dfe {
class DataSet;
class DataSource;
} // namespace dfe

namespace dfe::dfe11000 {

class HeaderRules;
class ModuleParameters;
class PostingEditor;
class ScreenLayout;
struct BranchPanelControls;
struct CommandControls;
struct DocumentControls;
struct PageControls;

class BranchPanel {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsParamDFE;
        DataSource*& dtsRomaneioNF;
    };
    struct Ui {
        BranchPanelControls& branch;
        CommandControls& commands;
        PageControls& pages;
        DocumentControls& document;
    };
    struct Parts {
        ModuleFrame& frame;
        Data data;
        Ui ui;
        HeaderRules& header;
        ModuleParameters& parameters;
        ScreenLayout& layout;
        PostingEditor& editing;
        // Shows the filter dialog; true when this showing was confirmed or asked to include a posting.
        std::function<bool()> showFilter;
    };
    explicit BranchPanel(Parts parts);
    void Wire();

    void sbtFiltroClick();
    // The branch edit has the focus: the filter has not taken over yet.
    bool FiltroAtivo() const;
    // The filter confirmed a list, or asked for a new posting: leaving the branch panel goes on with it.
    void ConfirmFilter() { boFiltroConfirmado = true; }
    void IncludeAfterFilter() { boIncluiAposFiltro = true; }

    // Set by the filter's confirm and include, taken by the branch panel's exit.
    bool boFiltroConfirmado = false;
    // The filter asked for a new posting: the form starts one once the filter is closed.
    bool boIncluiAposFiltro = false;
    // The header panel was entered or left: the new posting the filter asked for is under way.
    void ForgetIncludeAfterFilter() { boIncluiAposFiltro = false; }

private:
    void medCdFilialChange();
    void medCdFilialEnter();
    void medCdFilialExit();
    void panFilialEnter();
    void panFilialExit();

    ModuleFrame& frame_;
    Data data_;
    Ui ui_;
    HeaderRules& header_;
    ModuleParameters& parameters_;
    ScreenLayout& layout_;
    PostingEditor& editing_;
    std::function<bool()> showFilter_;
};

} // namespace dfe::dfe11000
