#include "qtui/grid_view.h"

#include "qtui/form_view.h"
#include "qtui/qt_canvas.h"
#include "qtui/qt_palette.h"

#include "platform/ui/property_names.h"

#include "platform/core/decimal.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace dfe::qtui {

QRect EllipsisRect(const QRect& cell) {
    const int side = std::min(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top(), side, cell.height());
}

namespace {

// The widest value a display format is expected to show: amounts into the millions, a full date.
constexpr double kLargestAmount = 9999999.99;
// A column never grows past this many characters for a text field (long remarks scroll in their cell).
constexpr int kWidestText = 100;

// How wide the widest value of a field is in its display format; 0 when the field says nothing about it.
// A text counts as many average characters as it holds.
int WidestValueWidth(const Field& field, const QFontMetrics& metrics) {
    const std::string& format = field.DisplayFormat();
    const auto width = [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
    };
    switch (field.DataType()) {
    case FieldType::Float:
        return width(format.empty() ? decimal::ToDisplay(kLargestAmount)
                                    : decimal::Format(format, kLargestAmount));
    case FieldType::Integer:
        return width(format.empty() ? std::string(7, '9') : decimal::Format(format, kLargestAmount));
    case FieldType::DateTime:
        return width(DateTime::FromDate(2026, 12, 28).Format(format.empty() ? "dd/mm/yyyy" : format));
    case FieldType::String:
        return std::min(field.Size(), kWidestText) * metrics.averageCharWidth();
    default:
        return 0;
    }
}

// Paints nothing: remembers where each text of a cell would be drawn and how wide it is in the grid's font.
class MeasuringCanvas : public Canvas {
public:
    struct Text {
        int x;
        int width;
        std::string text;
    };
    explicit MeasuringCanvas(const QFont& font) : font_(font) {}
    void FillRect(const Rect&) override {}
    void TextOut(int x, int, const std::string& text) override {
        texts.push_back({x, TextWidth(text), text});
    }
    int TextWidth(const std::string& text) const override {
        QFont font = font_;
        font.setBold(fontBold);
        return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
    }
    void DrawImage(int, int, const std::string&, Color) override {}
    void DrawFocusRect(const Rect&) override {}

    std::vector<Text> texts;

private:
    QFont font_;
};

// Rows are the dataset's view, columns the grid's visible columns; values are read only when Qt asks for
// the cells it shows.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DBGrid& grid) : grid_(grid) { Remap(); }

    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid()) return 0;
        DataSet* ds = grid_.GetDataSet();
        return ds && ds->Active() ? ds->RecordCount() : 0;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return QString::fromStdString(grid_.CellText(index.row() + 1, GridColumnOf(index.column())));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= columnCount({})) return {};
        GridColumn& column = grid_.Column(GridColumnOf(section));
        std::string title = column.Title();
        if (title.empty())
            if (Field* field = column.GetField()) title = field->DisplayLabel();
        return QString::fromStdString(title);
    }

    int GridColumnOf(int viewColumn) const { return columns_.at(static_cast<size_t>(viewColumn)); }
    int ViewColumnOf(int gridColumn) const {
        auto it = std::find(columns_.begin(), columns_.end(), gridColumn);
        return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
    }
    void Reset() {
        beginResetModel();
        Remap();
        endResetModel();
    }
    // The row count may have changed; otherwise only the values did and the scroll position stays.
    void Refresh(int knownRows) {
        if (rowCount({}) != knownRows) {
            Reset();
            return;
        }
        if (knownRows > 0 && !columns_.empty())
            emit dataChanged(index(0, 0), index(knownRows - 1, static_cast<int>(columns_.size()) - 1));
    }

private:
    void Remap() {
        columns_.clear();
        for (int i = 0; i < grid_.ColumnCount(); ++i)
            if (grid_.Column(i).Visible()) columns_.push_back(i);
    }

    DBGrid& grid_;
    std::vector<int> columns_;
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DBGrid& grid, GridModel& model) : grid_(grid), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect cell = option.rect;
        const int column = model_.GridColumnOf(index.column());
        painter->save();
        painter->setClipRect(cell);
        QtCanvas canvas(*painter);
        canvas.fontBold = false;
        grid_.PaintCell(canvas, index.row() + 1, column,
                        Rect{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
        if (ShowsEllipsis(index)) {
            const QRect button = EllipsisRect(cell);
            painter->fillRect(button, ToQColor(Color::clBtnFace));
            painter->setPen(QColor(160, 160, 160));
            painter->drawRect(button.adjusted(0, 0, -1, -1));
            painter->setPen(Qt::black);
            painter->drawText(button, Qt::AlignCenter, QStringLiteral("..."));
        }
        painter->restore();
    }

    // The current cell of an editable column with an ellipsis button shows it.
    bool ShowsEllipsis(const QModelIndex& index) const {
        DataSet* ds = grid_.GetDataSet();
        if (!ds || index.row() + 1 != ds->RecNo()) return false;
        const int column = model_.GridColumnOf(index.column());
        return column == grid_.SelectedIndex() &&
               grid_.Column(column).ButtonStyle() == ColumnButton::Ellipsis;
    }

private:
    DBGrid& grid_;
    GridModel& model_;
};

class GridView : public ControlView {
public:
    GridView(FormView& form, DBGrid& grid) : ControlView(form, grid), grid_(grid) {
        table_ = new QTableView;
        model_ = new GridModel(grid);
        model_->setParent(table_);
        delegate_ = new GridDelegate(grid, *model_);
        delegate_->setParent(table_);
        table_->setModel(model_);
        table_->setItemDelegate(delegate_);
        table_->setSelectionMode(QAbstractItemView::NoSelection);   // the grid paints its own selection
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers); // typing goes to the grid
        table_->verticalHeader()->setDefaultSectionSize(20);
        table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table_->verticalHeader()->setFixedWidth(12);
        table_->horizontalHeader()->setHighlightSections(false);
        table_->viewport()->setFocusPolicy(Qt::NoFocus);
        table_->horizontalHeader()->setFocusPolicy(Qt::NoFocus);
        QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, table_,
                         [this](int section) {
                             const int column = model_->GridColumnOf(section);
                             if (Dispatch([this, column] { grid_.ClickTitle(column); })) ShowCurrent();
                         });
        SetWidget(table_);
    }

    void Sync(std::string_view property) override {
        ControlView::Sync(property);
        if (property.empty() || property == prop::kColumns || property == prop::kOptions) {
            model_->Reset();
            ApplyColumns();
        }
        if (property == prop::kData) {
            model_->Refresh(rows_);
            // A load may bring the fields anew, with their formats.
            ApplyColumnWidths();
        }
        // A reset model forgets where it was scrolled: the current cell is brought back into view.
        if (property.empty() || property == prop::kData || property == prop::kColumns ||
            property == prop::kOptions || property == prop::kSelectedIndex || property == prop::kInplaceText)
            ShowCurrent();
    }
    void Refresh() override { ShowCurrent(); }

    // Titles wider than their column and the texts of the rows on screen that leave their cell, as each
    // cell is painted.
    void CutTexts(std::vector<std::string>& faults) const {
        const std::string name = grid_.Name();
        QHeaderView* header = table_->horizontalHeader();
        for (int column = 0; column < model_->columnCount({}); ++column) {
            const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            if (!header->isHidden() && header->sectionSizeHint(column) > table_->columnWidth(column))
                faults.push_back(name + ": title \"" + title.toStdString() + "\" does not fit");
        }
        const int rows = model_->rowCount({});
        if (rows == 0) return;
        const int first = std::max(table_->rowAt(0), 0);
        int last = table_->rowAt(table_->viewport()->height() - 1);
        if (last < 0) last = rows - 1;
        for (int row = first; row <= last; ++row)
            for (int column = 0; column < model_->columnCount({}); ++column) {
                const int left = table_->columnViewportPosition(column);
                const int top = table_->rowViewportPosition(row);
                const Rect cell{left, top, left + table_->columnWidth(column), top + table_->rowHeight(row)};
                MeasuringCanvas canvas(table_->font());
                grid_.PaintCell(canvas, row + 1, model_->GridColumnOf(column), cell);
                for (const auto& text : canvas.texts) {
                    const std::string fault = name + ": \"" + text.text + "\" does not fit its cell";
                    if ((text.x < cell.left || text.x + text.width > cell.right) &&
                        std::find(faults.begin(), faults.end(), fault) == faults.end())
                        faults.push_back(fault);
                }
            }
    }

    bool MousePress(QWidget* target, QMouseEvent& event) override {
        if (target != table_->viewport()) return ControlView::MousePress(target, event);
        if (event.button() != Qt::LeftButton) return true;
        const QModelIndex index = table_->indexAt(event.position().toPoint());
        if (!index.isValid()) return ControlView::MousePress(target, event);
        const bool onButton = delegate_->ShowsEllipsis(index) &&
                              EllipsisRect(table_->visualRect(index)).contains(event.position().toPoint());
        const int recNo = index.row() + 1;
        const int column = model_->GridColumnOf(index.column());
        if (Dispatch([this, recNo, column, onButton] {
                if (onButton)
                    grid_.ClickEditButton();
                else
                    grid_.ClickCell(recNo, column);
            }))
            ShowCurrent();
        return true;
    }

protected:
    void Resized() override { ApplyColumnWidths(); }
    void ApplyColor() override {
        ControlView::ApplyColor();
        QPalette palette = table_->palette();
        palette.setColor(QPalette::Base, ToQColor(grid_.GetColor()));
        table_->setPalette(palette);
    }

private:
    void ApplyColumns() {
        const bool titles = grid_.HasOption(grid_option::Titles);
        table_->horizontalHeader()->setVisible(titles);
        table_->setShowGrid(grid_.HasOption(grid_option::ColLines) || grid_.HasOption(grid_option::RowLines));
        ApplyColumnWidths();
    }
    // A column is as wide as designed, or as its title and the widest value of its display format when
    // those need more: the grid scrolls sideways rather than cut a value. In a grid the clerk types in, texts
    // grow only into the room the grid has left, so the columns typed in stay in sight.
    void ApplyColumnWidths() {
        const int count = model_->columnCount({});
        const bool typed = grid_.HasOption(grid_option::Editing);
        std::vector<int> widths(static_cast<size_t>(count));
        std::vector<int> wanted(static_cast<size_t>(count));
        int total = 0;
        for (int view = 0; view < count; ++view) {
            GridColumn& column = grid_.Column(model_->GridColumnOf(view));
            const Field* field = column.GetField();
            int width = column.Width();
            if (grid_.HasOption(grid_option::Titles))
                width = std::max(width, table_->horizontalHeader()->sectionSizeHint(view));
            const int widest = field ? WidestValueWidth(*field, table_->fontMetrics()) + kCellMargins : 0;
            const bool text =
                field && field->DataType() == FieldType::String && field->DisplayFormat().empty();
            if (typed && text)
                wanted[static_cast<size_t>(view)] = std::max(0, widest - width);
            else
                width = std::max(width, widest);
            widths[static_cast<size_t>(view)] = width;
            total += width;
        }
        int room = table_->viewport()->width() - total;
        for (int view = 0; view < count && room > 0; ++view) {
            const int grow = std::min(room, wanted[static_cast<size_t>(view)]);
            widths[static_cast<size_t>(view)] += grow;
            room -= grow;
        }
        for (int view = 0; view < count; ++view)
            if (table_->columnWidth(view) != widths[static_cast<size_t>(view)])
                table_->setColumnWidth(view, widths[static_cast<size_t>(view)]);
    }

    // The cell's text starts a pixel or two in from its left edge and ends as far from its right.
    static constexpr int kCellMargins = 8;

    // The current row and column are on screen and painted as such.
    void ShowCurrent() {
        rows_ = model_->rowCount({});
        DataSet* ds = grid_.GetDataSet();
        const int view = model_->ViewColumnOf(grid_.SelectedIndex());
        if (ds && ds->Active() && ds->RecNo() > 0 && view >= 0)
            table_->scrollTo(model_->index(ds->RecNo() - 1, view));
        table_->viewport()->update();
    }

    DBGrid& grid_;
    QTableView* table_;
    GridModel* model_;
    GridDelegate* delegate_;
    int rows_ = 0;
};

} // namespace

std::unique_ptr<ControlView> CreateGridView(FormView& form, DBGrid& grid) {
    return std::make_unique<GridView>(form, grid);
}

void CheckGridTexts(const ControlView& view, std::vector<std::string>& faults) {
    if (const auto* grid = dynamic_cast<const GridView*>(&view)) grid->CutTexts(faults);
}

} // namespace dfe::qtui
