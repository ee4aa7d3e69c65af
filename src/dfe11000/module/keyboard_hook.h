#pragma once

// The keys clerks type by: Enter moves on like Tab, Up and Down move between fields, Page Up and Page Down
// jump between the form's groups, the period types the decimal comma, F12 and the form's own keys.

#include "dfe11000/module/module_frame.h"
#include "platform/ui/application.h"

#include <string>

namespace dfe {
class Control;
class DataSet;
class DataSource;
} // namespace dfe

namespace dfe::dfe11000 {

class BranchPanel;
class HeaderRules;
class PostingLoader;
class ScreenLayout;
struct BranchPanelControls;
struct DocumentControls;
struct HeaderControls;
struct ItemControls;
struct PageControls;
struct TransportControls;

class KeyboardHook {
public:
    struct Data {
        DataSet& cdsRomaneioNF;
        DataSet& cdsNotaFiscal;
        DataSet& cdsItemProduto;
        DataSet& cdsContaPagar;
        DataSource*& dtsRomaneioNF;
    };
    struct Ui {
        BranchPanelControls& branch;
        PageControls& pages;
        HeaderControls& header;
        DocumentControls& document;
        ItemControls& items;
        TransportControls& transport;
    };
    struct Parts {
        ModuleFrame& frame;
        Data data;
        Ui ui;
        HeaderRules& header;
        BranchPanel& branch;
        ScreenLayout& layout;
        PostingLoader& loader;
    };
    explicit KeyboardHook(const Parts& parts);

    void OnMessage(Message& message, bool& handled);
    void FormKeyDown(int& key, ShiftState shift);

private:
    bool OnDiscountColumn(Control& active) const;
    int EnterRule(Control& active, const std::string& kind);
    Control* GroupOf(Control& active) const;
    bool IsItemGrid(const Control* c) const;
    void PageDown(Control* group);
    void PageUp(Control* group, const std::string& kind);
    Control* AfterTotal(const std::string& kind) const;
    void ShowInstallments();
    void ShowRecordPageAt(Control* target);
    void OpenListed();

    ModuleFrame& frame_;
    Data data_;
    Ui ui_;
    HeaderRules& header_;
    BranchPanel& branch_;
    ScreenLayout& layout_;
    PostingLoader& loader_;
};

} // namespace dfe::dfe11000
