// The posting's grids and their columns, in the order the clerk sees them.
#include "dfe11000/posting/posting_grids.h"

#include "dfe11000/items/item_controls.h"
#include "dfe11000/posting/posting_loader.h"

#include "platform/core/text.h"

#include <algorithm>
#include <span>

namespace dfe::dfe11000 {
namespace {

// One column of a grid as built by AddColumns: the field it shows, whether the clerk may edit it,
// its title and its width in pixels.
struct ColumnRow {
    const char* field;
    bool readOnly;
    const char* title; // empty: the field's caption
    int width;         // 0: wide enough for the title and a typical value
};

// An editable column; the title and width default to the field's caption and a width from
// DefaultWidth.
constexpr ColumnRow Col(const char* field, const char* title = "", int width = 0) {
    return {field, false, title, width};
}
// A read-only column, with the same defaults as Col.
constexpr ColumnRow Shown(const char* field, const char* title = "", int width = 0) {
    return {field, true, title, width};
}

// The list grid over cdsRomaneioNF, the only table with fixed pixel widths.
constexpr ColumnRow kPadrao[] = {Col("NRINSJURNF", "", 114), Col("NMRAZSOCFORN", "", 176),
                                 Col("NRNOTAFISC", "", 70),  Col("CDSERIEENTR", "", 40),
                                 Col("DTEMISSAO", "", 84),   Col("DTENTRSAID", "", 84),
                                 Col("VRNOTAFISC", "", 70)};
// kItemNotaFisc and kItemSemNF both go over cdsItemNotaFisc. The second drops the series and the
// number, so only the posting text stays editable.
constexpr ColumnRow kItemNotaFisc[] = {Col("LANCAMENTO"), Shown("CDSERIEENTR"), Shown("NRNOTAFISC"),
                                       Shown("NMRAZSOCFORN"), Shown("VRNOTAFISC")};
constexpr ColumnRow kItemSemNF[] = {Col("LANCAMENTO"), Shown("NMRAZSOCFORN"), Shown("VRNOTAFISC")};
constexpr ColumnRow kItemEncargo[] = {Shown("NMENCARGO"), Col("VRITEMENCA")};
constexpr ColumnRow kContaPagar[] = {Col("QTDIASVENPAG"), Col("DTORIGVENPAG"),
                                     Col("VRORIGPAG"),    Shown("IDSTATPAG"),
                                     Col("DSCONTAPAG"),   Col("CDTPCTPAGAR", "Cód. C. P."),
                                     Col("CDBARRAPAG")};
constexpr ColumnRow kDadosAdic[] = {Col("DSDADOADIC")};
// The positions here are fixed: VRDESCITEM is column 9 (kItemProdutoDiscount) and IDAVISOSITEM is
// column 10 (kItemProdutoWarnings). Moving a row means changing those constants too.
constexpr ColumnRow kItemProduto[] = {
    Shown("CDARVPROD"),  Shown("NMPRODUTO"),    Col("CDSITUTRIBPR"),
    Col("CDFISOPEITEM"), Shown("SGUNIDADE"),    Col("QTITEMORIG", "Qt. Origem"),
    Col("QTITEMPROD"),   Col("VRUNITITEM"),     Col("VRTOTAITEM"),
    Col("VRDESCITEM"),   Shown("IDAVISOSITEM"), Col("IDPRODBONIF", "Bonif.")};
// Same dataset as kItemProduto, but with no product-code column, so every index is one less. The
// discount is column 8 (kItemsNFFornDiscount), and the original quantity, unit price and total are
// read-only here.
constexpr ColumnRow kItemsNFForn[] = {Shown("NMPRODUTO"),
                                      Shown("CDSITUTRIBPR"),
                                      Col("CDFISOPEITEM"),
                                      Shown("SGUNIDADE"),
                                      Shown("QTITEMORIG", "Qt. Origem"),
                                      Col("QTITEMPROD"),
                                      Shown("VRUNITITEM"),
                                      Shown("VRTOTAITEM"),
                                      Col("VRDESCITEM"),
                                      Shown("IDAVISOSITEM"),
                                      Col("IDPRODBONIF", "Bonif.")};
// IDIMAGEM is column 3 here and column 2 in kImposNFTot, the indexes the mark constants below use.
constexpr ColumnRow kItemProImpos[] = {Shown("SGIMPOSTO"), Col("VRALIQIMPOIT"),   Col("VRIMPOSVISUIT"),
                                       Col("IDIMAGEM"),    Col("VRADICALIQFECP"), Col("VRADICFECP")};
constexpr ColumnRow kImposNFTot[] = {Shown("SGIMPOSTO"), Col("VRIMPOSTOT"), Col("IDIMAGEM")};

// The columns hidden until a posting is loaded: the warning marks of taxes and items.
constexpr int kItemProImposMarks = 3;
constexpr int kImposNFTotMarks = 2;
// Index of IDAVISOSITEM in kItemProduto.
constexpr int kItemProdutoWarnings = 10;
// The discount column of the item grids, bound to the amount or the percentage by the branch's parameters.
constexpr int kItemProdutoDiscount = 9;
// One less than kItemProdutoDiscount, because kItemsNFForn has no CDARVPROD column.
constexpr int kItemsNFFornDiscount = 8;

constexpr int kPixelsPerChar = 7;
constexpr int kWidestTypicalValue = 25; // characters

// Width from the field's size in characters, floored at 3 and capped at 25 for strings and 10 for
// anything else, then widened to fit the title. For example, a 40-character string titled "Qt.
// Origem" gives 25 characters, 25 * 7 + 8 = 183 pixels. A numeric field titled "Bonif." gives 10
// characters, 78 pixels.
int DefaultWidth(const Field* field, const std::string& title) {
    int chars = 10;
    if (field && field->DataType() == FieldType::String)
        chars = std::clamp(field->Size(), 3, kWidestTypicalValue);
    chars = std::max(chars, static_cast<int>(text::Length(title)));
    return chars * kPixelsPerChar + 8;
}

// The grid is cleared first, so calling this again rebuilds the columns instead of appending to
// them. A field the dataset lacks still gets a column, titled with the field name and sized as a
// 10-character value.
void AddColumns(DBGrid& grid, const DataSet& dataSet, std::span<const ColumnRow> rows) {
    grid.ClearColumns();
    for (const ColumnRow& row : rows) {
        const Field* field = dataSet.FindField(row.field);
        std::string title = row.title;
        if (title.empty()) title = field ? field->DisplayLabel() : row.field;
        const int width = row.width > 0 ? row.width : DefaultWidth(field, title);
        GridColumn& column = grid.AddColumn(row.field, std::move(title));
        column.SetReadOnly(row.readOnly);
        column.SetWidth(width);
    }
}

} // namespace

// Both item grids and the two posting grids share a dataset each, so one dataset feeds two
// layouts.
void BuildPostingGrids(PostingControls& ui, PostingDataSets& data) {
    AddColumns(*ui.dbgPadrao, data.cdsRomaneioNF, kPadrao);
    AddColumns(*ui.dbgItemNotaFisc, data.cdsItemNotaFisc, kItemNotaFisc);
    AddColumns(*ui.dbgItemSemNF, data.cdsItemNotaFisc, kItemSemNF);
    AddColumns(*ui.dbgItemEncargo, data.cdsItemEncargo, kItemEncargo);
    AddColumns(*ui.dbgContaPagar, data.cdsContaPagar, kContaPagar);
    AddColumns(*ui.dbgDadosAdic, data.cdsDadosAdic, kDadosAdic);
    AddColumns(*ui.dbgItemProduto, data.cdsItemProduto, kItemProduto);
    AddColumns(*ui.dbgItemsNFForn, data.cdsItemProduto, kItemsNFForn);
    AddColumns(*ui.dbgItemProImpos, data.cdsTrabItProImpos, kItemProImpos);
    AddColumns(*ui.dbgImposNFTot, data.cdsTrabImposNFTot, kImposNFTot);
    // The ellipsis buttons sit on the product-tree code and the additional-data text, the first
    // column of each of those grids.
    ui.dbgItemProduto->Column(0).SetButtonStyle(ColumnButton::Ellipsis);
    ui.dbgDadosAdic->Column(0).SetButtonStyle(ColumnButton::Ellipsis);
}

// Takes the buttons off the first columns and hides the mark columns at the indexes fixed by the
// column tables.
void PostingLoader::HideUnloadedColumns() {
    for (DBGrid* grid : {ui_.items.dbgItemProduto, ui_.items.dbgItemNotaFisc, ui_.transport.dbgItemSemNF})
        grid->Column(0).SetButtonStyle(ColumnButton::None);
    ui_.items.dbgItemProImpos->Column(kItemProImposMarks).SetVisible(false);
    ui_.items.dbgImposNFTot->Column(kImposNFTotMarks).SetVisible(false);
    ui_.items.dbgItemProduto->Column(kItemProdutoWarnings).SetVisible(false);
}

// Brings back only the mark columns; the first-column buttons HideUnloadedColumns removed are not
// restored here.
void PostingLoader::ShowLoadedColumns() {
    ui_.items.dbgItemProImpos->Column(kItemProImposMarks).SetVisible(true);
    ui_.items.dbgImposNFTot->Column(kImposNFTotMarks).SetVisible(true);
    ui_.items.dbgItemProduto->Column(kItemProdutoWarnings).SetVisible(true);
}

// Only the bound field changes; the column keeps the title and width it was built with.
void PostingLoader::BindDiscountColumn(const std::string& field) {
    ui_.items.dbgItemProduto->Column(kItemProdutoDiscount).SetFieldName(field);
    ui_.items.dbgItemsNFForn->Column(kItemsNFFornDiscount).SetFieldName(field);
}

} // namespace dfe::dfe11000
