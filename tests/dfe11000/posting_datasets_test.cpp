/*
 * Checks the posting screen's client datasets against their declared shape: field counts, labels,
 * formats and masks, and packet loading. It also checks the bindings of data-aware controls and
 * grid columns, and the columns the loader reveals or rebinds. AllDeclared is the one table of
 * datasets and expected field counts, read by both the count test and the packet test, so a
 * dataset added to the form needs an entry there. FullPacket builds a one-row packet from a
 * dataset's own data field definitions. The packet test then removes one field from such a packet
 * and confirms SetData refuses it without disturbing the row already loaded.
 */
#include "module_fixture.h"

#include "platform/ui/date_edit.h"
#include "platform/ui/db_choice.h"

#include <functional>

namespace dfe::dfe11000 {
namespace {

class PostingDataSets : public testing::ModuleTest {
protected:
    void SetUp() override {
        form = &Open();
        // A supplier's list row asks for its related documents; none here.
        Answer("GetItemNotaFisc", [](const net::RpcRequest&) { return Variant::Null(); });
    }

    struct Declared {
        DataSet* dataSet;
        int fields; // calculated ones included
    };
    // The expected counts are compared with FieldCount, so they include calculated fields.
    std::vector<Declared> AllDeclared() const {
        TfrmLancNFEntrada& f = *form;
        return {
            {&f.data.cdsRomaneioNF, 32},   {&f.data.cdsNotaFiscal, 84},     {&f.data.cdsItemNotaFisc, 12},
            {&f.data.cdsItemEncargo, 6},   {&f.data.cdsContaPagar, 18},     {&f.data.cdsDadosAdic, 6},
            {&f.data.cdsErrosVisual, 3},   {&f.data.cdsItemProduto, 56},    {&f.data.cdsTrabItProImpos, 33},
            {&f.data.cdsItemProImpos, 31}, {&f.data.cdsTrabImposNFTot, 11}, {&f.data.cdsImposNFTot, 11},
            {&f.data.cdsItensNFOrig, 2},   {&f.data.cdsItemNFOrigem, 16},   {&f.data.cdsNFOrigem, 11},
            {&f.data.cdsItemNF, 10},       {&f.data.cdsNFRelacAF, 12},      {&f.data.cdsImpoItemAF, 23},
            {&f.data.cdsImpoNFAF, 11},     {&f.data.cdsContAF, 3},          {&f.data.cdsErrosFech, 6},
            {&f.data.cdsProdIrreg, 1}};
    }

    // One row with a value of each field's type.
    static Packet FullPacket(const DataSet& ds, const std::string& text) {
        Packet packet;
        packet.fields = ds.DataFieldDefs();
        PacketRow row;
        for (const FieldDef& def : packet.fields) {
            // Float, DateTime and Boolean get fixed values. Every other type gets the text cut to
            // the field's declared size, so a 20-wide field stores "FIRST-VALUE-FIRST-VALUE" (23
            // characters) as "FIRST-VALUE-FIRST-VA", and a size of 0 gives an empty string.
            switch (def.type) {
            case FieldType::Float:
                row.values.emplace_back(2.5);
                break;
            case FieldType::DateTime:
                row.values.emplace_back(DateTime::FromDate(2026, 12, 1));
                break;
            case FieldType::Boolean:
                row.values.emplace_back(true);
                break;
            default:
                row.values.emplace_back(text.substr(0, static_cast<size_t>(def.size)));
            }
        }
        packet.rows.push_back(row);
        return packet;
    }

    TfrmLancNFEntrada* form = nullptr;
};

TEST_F(PostingDataSets, EveryDataSetDeclaresAllItsFieldsOnce) {
    for (const Declared& d : AllDeclared())
        EXPECT_EQ(d.dataSet->FieldCount(), d.fields) << d.dataSet->Name();
    // Strings without a width are 20 wide; calculated fields never travel.
    EXPECT_EQ(form->data.cdsNotaFiscal.FieldByName("NRNOTAFISC").Size(), 20);
    EXPECT_TRUE(form->data.cdsItemProduto.FieldByName("ProdOK").IsCalculated());
    EXPECT_TRUE(form->data.cdsItemProduto.FieldByName("VRFATODEVO").IsCalculated());
    EXPECT_TRUE(form->data.cdsTrabItProImpos.FieldByName("IDIMAGEM").IsCalculated());
    EXPECT_TRUE(form->data.cdsTrabImposNFTot.FieldByName("IDIMAGEM").IsCalculated());
    // The item dataset must be indexed by its sequence field, which keeps item rows in entry
    // order.
    EXPECT_EQ(form->data.cdsItemProduto.IndexFieldNames(), "NRSEQITPROD");
}

TEST_F(PostingDataSets, MasksCaptionsAndFormatsAsTheClerkSeesThem) {
    struct Case {
        DataSet* ds;
        const char* field;
        const char* caption;
        const char* format;
        std::string mask;
    };
    TfrmLancNFEntrada& f = *form;
    // An empty format or mask in a case means the field must have none. A label equal to the field
    // name means no caption was set.
    const Case cases[] = {
        {&f.data.cdsNotaFiscal, "CDFILIEMIT", "CDFILIEMIT", "", ">aaaa;0; "},
        {&f.data.cdsNotaFiscal, "NRACESSONFE", "NRACESSONFE", "",
         "9999.9999.9999.9999.9999.9999.9999.9999.9999.9999.9999;0; "},
        {&f.data.cdsContaPagar, "DTORIGVENPAG", "Vencimento", "", kDateEditMask},
        {&f.data.cdsItemProduto, "CDARVPROD", "Código", "", support::zymora::DBPict()},
        {&f.data.cdsItemNFOrigem, "CDARVPROD", "Código", "", support::zymora::DBPict()},
        {&f.data.cdsRomaneioNF, "VRNOTAFISC", "Valor NF", "#,##0.00", ""},
        {&f.data.cdsTrabItProImpos, "VRALIQIMPOIT", "Alíquota", "###0.00%", ""},
        {&f.data.cdsItemProduto, "QTITEMPROD", "Quantidade", "#####0.000", ""},
        {&f.data.cdsNotaFiscal, "CDALMOXARIFE", "Almoxirifado", "", ""},
    };
    for (const Case& c : cases) {
        const Field& field = c.ds->FieldByName(c.field);
        EXPECT_EQ(field.DisplayLabel(), c.caption) << c.field;
        EXPECT_EQ(field.DisplayFormat(), c.format) << c.field;
        EXPECT_EQ(field.EditMask(), c.mask) << c.field;
    }
    // The due date is typed through the date mask.
    f.data.cdsContaPagar.CreateDataSet();
    f.data.cdsContaPagar.Append();
    // The text goes through the field's date mask and is read day first, not month first, as the
    // expected value shows.
    f.data.cdsContaPagar.FieldByName("DTORIGVENPAG").SetText("05/01/2027");
    EXPECT_EQ(f.data.cdsContaPagar.FieldByName("DTORIGVENPAG").AsDateTime(), DateTime::FromDate(2027, 1, 5));
    f.data.cdsContaPagar.Cancel();
}

TEST_F(PostingDataSets, APacketWithEveryFieldLoadsAndOneMissingAFieldIsRefused) {
    for (const Declared& d : AllDeclared()) {
        DataSet& ds = *d.dataSet;
        ds.SetFiltered(false); // the item taxes are filtered to the current item
        ds.SetData(FullPacket(ds, "FIRST-VALUE-FIRST-VALUE"));
        ASSERT_EQ(ds.RecordCount(), 1) << ds.Name();
        // The first field's text is kept to prove that the refused packet leaves the loaded row as
        // it was.
        const std::string first = ds.FieldAt(0).AsString();

        Packet missing = FullPacket(ds, "SECOND");
        // The second definition and its value are removed together, so the packet stays consistent
        // with itself. The refusal can then only come from its field set not matching the
        // dataset's declared fields.
        missing.fields.erase(missing.fields.begin() + 1);
        missing.rows[0].values.erase(missing.rows[0].values.begin() + 1);
        // After the throw, the row count, the first value and the field count must all be
        // unchanged, so a refused packet may not be applied in part.
        EXPECT_THROW(ds.SetData(missing), PacketError) << ds.Name();
        EXPECT_EQ(ds.RecordCount(), 1) << ds.Name();
        EXPECT_EQ(ds.FieldAt(0).AsString(), first) << ds.Name();
        EXPECT_EQ(ds.FieldCount(), d.fields) << ds.Name();
    }
}

TEST_F(PostingDataSets, EveryBoundControlAndGridColumnNamesADeclaredField) {
    // The participant lookups have their fields once open.
    for (db::TADOIBQuery* q : {&form->lookups.qryFornecedor, &form->lookups.qryCliente,
                               &form->lookups.qryFiliEmit, &form->lookups.qryInscrEstad})
        q->Open();
    // A control without a source, without a dataset or with an empty field name is skipped rather
    // than failed. It is still counted in bound below.
    auto check = [](const std::string& control, DataSource* source, const std::string& field) {
        if (!source || !source->GetDataSet() || field.empty()) return;
        EXPECT_NE(source->GetDataSet()->FindField(field), nullptr)
            << control << " shows " << source->GetDataSet()->Name() << "." << field;
    };
    int bound = 0;
    // Each data-aware type exposes its binding through its own getters, hence one branch per type.
    // Any other component reaches continue and is not counted.
    for (Component* c : form->Components()) {
        if (auto* e = dynamic_cast<DBEdit*>(c))
            check(c->Name(), e->GetDataSource(), e->DataField());
        else if (auto* d = dynamic_cast<DBDateEdit*>(c))
            check(c->Name(), d->GetDataSource(), d->DataField());
        else if (auto* r = dynamic_cast<DBRichEdit*>(c))
            check(c->Name(), r->GetDataSource(), r->DataField());
        else if (auto* b = dynamic_cast<DBComboBox*>(c))
            check(c->Name(), b->GetDataSource(), b->DataField());
        else if (auto* g = dynamic_cast<DBRadioGroup*>(c))
            check(c->Name(), g->GetDataSource(), g->DataField());
        else if (auto* t = dynamic_cast<DBText*>(c))
            check(c->Name(), t->GetDataSource(), t->DataField());
        else if (auto* grid = dynamic_cast<DBGrid*>(c)) {
            // A grid checks every column against its one data source, but it adds only one to
            // bound, whatever its column count.
            for (int i = 0; i < grid->ColumnCount(); ++i)
                check(c->Name(), grid->GetDataSource(), grid->Column(i).FieldName());
        } else {
            continue;
        }
        ++bound;
    }
    // The lower bound makes sure the type checks actually matched controls, rather than passing
    // because nothing was found.
    EXPECT_GT(bound, 50);
}

TEST_F(PostingDataSets, MarkColumnsStayHiddenUntilAPostingIsLoaded) {
    struct Hidden {
        DBGrid* grid;
        int column;
        const char* field;
    };
    const Hidden hidden[] = {{form->ui.dbgItemProImpos, 3, "IDIMAGEM"},
                             {form->ui.dbgImposNFTot, 2, "IDIMAGEM"},
                             {form->ui.dbgItemProduto, 10, "IDAVISOSITEM"}};
    for (const Hidden& h : hidden) {
        EXPECT_EQ(h.grid->Column(h.column).FieldName(), h.field);
        EXPECT_FALSE(h.grid->Column(h.column).Visible()) << h.grid->Name();
    }
    // The first column of these item grids must show no ellipsis or list button.
    for (DBGrid* grid : {form->ui.dbgItemProduto, form->ui.dbgItemNotaFisc, form->ui.dbgItemSemNF})
        EXPECT_EQ(grid->Column(0).ButtonStyle(), ColumnButton::None) << grid->Name();
    // After ShowLoadedColumns, the same three mark columns that started hidden must be visible.
    form->Loader().ShowLoadedColumns();
    for (const Hidden& h : hidden)
        EXPECT_TRUE(h.grid->Column(h.column).Visible()) << h.grid->Name();
    EXPECT_EQ(form->ui.dbgContaPagar->Column(5).Title(), "Cód. C. P.");
}

// The discount column sits after the item's total in both item grids, whichever field it shows.
TEST_F(PostingDataSets, TheDiscountColumnIsBoundAfterTheItemsTotal) {
    // BindDiscountColumn is called twice in a row with different fields. After each call, each
    // grid must hold exactly one column for the current field, placed right after VRTOTAITEM.
    for (const char* field : {"VRDESPERITEM", "VRDESCITEM"}) {
        form->Loader().BindDiscountColumn(field);
        for (DBGrid* grid : {form->ui.dbgItemProduto, form->ui.dbgItemsNFForn}) {
            int bound = 0;
            for (int i = 0; i < grid->ColumnCount(); ++i) {
                if (grid->Column(i).FieldName() != field) continue;
                ++bound;
                // This guards the i - 1 below: a discount column in position 0 fails here instead
                // of reading Column(-1).
                ASSERT_GT(i, 0);
                EXPECT_EQ(grid->Column(i - 1).FieldName(), "VRTOTAITEM") << grid->Name() << " " << field;
            }
            EXPECT_EQ(bound, 1) << grid->Name() << " " << field;
        }
    }
}

} // namespace
} // namespace dfe::dfe11000
