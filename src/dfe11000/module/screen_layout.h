#pragma once

// The record page's layout by operation type: where the origin, remittance and item panels sit, the
// editors' colours, the origin choices of a return, the group captions and the enabling of the commands.

#include "dfe11000/module/module_frame.h"

namespace dfe {
class DataSet;
class DataSource;
class DBGrid;
} // namespace dfe

namespace dfe::dfe11000 {

class HeaderRules;
class ServerGateway;
struct CommandControls;
struct DocumentControls;
struct HeaderControls;
struct ItemControls;
struct OriginControls;
struct TransportControls;

class ScreenLayout {
public:
    struct Data {
        DataSet& cdsNotaFiscal;
        DataSet& cdsCountNFOrig;
        DataSource*& dtsItemNotaFisc;
        DataSource*& dtsRomaneioNF;
    };
    struct Ui {
        CommandControls& commands;
        HeaderControls& header;
        DocumentControls& document;
        OriginControls& origin;
        ItemControls& items;
        TransportControls& transport;
    };
    struct Parts {
        ModuleFrame& frame;
        ServerGateway& server;
        Data data;
        Ui ui;
        HeaderRules& header;
    };
    explicit ScreenLayout(const Parts& parts);

    void AjustaPanels(int offset);
    // The origin choices of a return operation, by how many origin documents the posting has.
    void AjustaOrigemDevolucao();
    // The colours of the document editors by the current operation type.
    void ColorsByOperationType();
    void GroupBoxPadraoZym();
    // Enables the tag-50 controls, the list, the maintenance menu items and the replication command.
    void Habilita(bool enable);
    // The item grid nbkItensNF shows.
    DBGrid* VisibleItemGrid() const;

private:
    void KeepBelowDetails();

    ModuleFrame& frame_;
    ServerGateway& server_;
    Data data_;
    Ui ui_;
    HeaderRules& header_;
};

} // namespace dfe::dfe11000
