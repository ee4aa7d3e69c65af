/*
 * Implements the toolkit's dialog services with Qt: message and error boxes, questions with free
 * button captions, a checklist, a record pick list, a find dialog, and the busy indicator. Each
 * dialog is modal and returns a plain answer code, a choice or a success flag. While the renderer
 * is quitting, nothing is shown and each method returns the answer a dismissed dialog would give.
 * Dialogs are parented to the active window, except the busy indicator's own window.
 */
#include "qtui/qt_dialogs.h"

#include "qtui/busy_indicator.h"
#include "qtui/qt_renderer.h"

#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace dfe::qtui {
namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Links a bit of the mb flags to the mr answer it returns, the caption shown, and the role Qt uses
// to place the button.
struct StandardButton {
    int flag;
    int result;
    const char* caption;
    QMessageBox::ButtonRole role;
};

// Buttons are added in this order, and the first one added becomes the default: Yes|No makes Yes
// the default.
constexpr std::array<StandardButton, 7> kButtons{{
    {mb::Yes, mr::Yes, "&Sim", QMessageBox::YesRole},
    {mb::No, mr::No, "&Não", QMessageBox::NoRole},
    {mb::Ok, mr::Ok, "OK", QMessageBox::AcceptRole},
    {mb::Cancel, mr::Cancel, "&Cancelar", QMessageBox::RejectRole},
    {mb::Abort, mr::Abort, "&Abortar", QMessageBox::RejectRole},
    {mb::Retry, mr::Retry, "&Repetir", QMessageBox::AcceptRole},
    {mb::Ignore, mr::Ignore, "&Ignorar", QMessageBox::AcceptRole},
}};

// The final return covers values outside the enum.
QMessageBox::Icon IconOf(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return QMessageBox::Warning;
    case DialogType::Error:
        return QMessageBox::Critical;
    case DialogType::Confirmation:
        return QMessageBox::Question;
    case DialogType::Information:
        return QMessageBox::Information;
    case DialogType::Custom:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// A non-empty caption always wins. Information, Custom and any value outside the enum fall through
// to the information title.
QString TitleOf(DialogType type, const std::string& caption) {
    if (!caption.empty()) return Q(caption);
    switch (type) {
    case DialogType::Warning:
        return QStringLiteral("Aviso");
    case DialogType::Error:
        return QStringLiteral("Erro");
    case DialogType::Confirmation:
        return QStringLiteral("Confirmação");
    case DialogType::Information:
    case DialogType::Custom:
        break;
    }
    return QStringLiteral("Informação");
}

// The answer of a button that dismisses: what Esc or closing the box gives.
int CancelAnswer(int buttons) {
    // Cancel wins over No, No over Abort, and Abort over Ok: Yes|No|Cancel gives Cancel, Yes|No
    // gives No. Yes alone gives Cancel, although no such button is offered.
    if (buttons & mb::Cancel) return mr::Cancel;
    if (buttons & mb::No) return mr::No;
    if (buttons & mb::Abort) return mr::Abort;
    if (buttons & mb::Ok) return mr::Ok;
    return mr::Cancel;
}

} // namespace

// The busy indicator is owned here and lives as long as the dialogs object.
QtDialogs::QtDialogs(QtRenderer& renderer) : renderer_(renderer), busy_(std::make_unique<BusyIndicator>()) {}

QtDialogs::~QtDialogs() = default;

// The busy indicator's window is never used as a parent. When it is the active window, or when
// nothing is active, the dialog gets no parent and opens as a top-level window.
QWidget* QtDialogs::DialogParent() const {
    QWidget* active = QApplication::activeWindow();
    if (active && busy_->Window() == active) active = nullptr;
    return active;
}

void QtDialogs::ShowError(const ErrorRequest& error) {
    // During quit the error is dropped. The detail, when present, goes into the box's expandable
    // detail area.
    if (renderer_.Quitting()) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erro"), Q(error.text), QMessageBox::NoButton,
                    DialogParent());
    box.setObjectName(QStringLiteral("errorBox"));
    if (!error.detail.empty()) box.setDetailedText(Q(error.detail));
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

int QtDialogs::ShowMessage(const MessageRequest& message) {
    // Zero flags means a single OK button.
    int buttons = message.buttons == 0 ? mb::Ok : message.buttons;
    if (renderer_.Quitting()) return CancelAnswer(buttons);
    QMessageBox box(IconOf(message.type), TitleOf(message.type, message.caption), Q(message.text),
                    QMessageBox::NoButton, DialogParent());
    box.setObjectName(QStringLiteral("messageBox"));
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (const auto& b : kButtons) {
        if (!(buttons & b.flag)) continue;
        QPushButton* button = box.addButton(QString::fromUtf8(b.caption), b.role);
        answers.emplace_back(button, b.result);
        // Esc and closing the box trigger this button, so they give the same answer as
        // CancelAnswer.
        if (b.result == CancelAnswer(buttons)) box.setEscapeButton(button);
    }
    // kButtons order decides the default button, not the caller.
    if (!answers.empty()) box.setDefaultButton(static_cast<QPushButton*>(answers.front().first));
    box.exec();
    // When no listed button was clicked (for example Yes alone, where no escape button is set),
    // the dismiss answer from CancelAnswer is returned.
    for (const auto& [button, result] : answers)
        if (box.clickedButton() == button) return result;
    return CancelAnswer(buttons);
}

// Answers are kFirstCustomAnswer plus the button's index. The last button is the escape button and
// is also the answer on quit. For three labels, the answers run from kFirstCustomAnswer to
// kFirstCustomAnswer+2, and Esc gives +2.
int QtDialogs::AskCustom(const CustomQuestion& question) {
    const int count = static_cast<int>(question.buttons.size());
    // With no labels, max keeps last at kFirstCustomAnswer, which is the answer of the lone OK
    // button added below.
    const int last = kFirstCustomAnswer + std::max(count - 1, 0);
    if (renderer_.Quitting()) return last;
    QMessageBox box(IconOf(question.type), TitleOf(question.type, question.caption), Q(question.text),
                    QMessageBox::NoButton, DialogParent());
    box.setObjectName(QStringLiteral("customQuestion"));
    std::vector<QPushButton*> buttons;
    for (const auto& label : question.buttons)
        buttons.push_back(box.addButton(Q(label), QMessageBox::ActionRole));
    if (buttons.empty()) buttons.push_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons.back());
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return kFirstCustomAnswer + static_cast<int>(i);
    return last;
}

// Returns the codes of the checked rows in item order: an empty vector when accepted with nothing
// checked, and nullopt on cancel or quit.
std::optional<std::vector<std::string>> QtDialogs::SelectMany(const MultiSelectRequest& request) {
    if (renderer_.Quitting()) return std::nullopt;
    QDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("multiSelect"));
    dialog.setWindowTitle(Q(request.title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (const auto& item : request.items) {
        auto* row = new QListWidgetItem(Q(item.text), list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Preselection matches by code, with one linear search per item.
        const bool chosen = std::find(request.preselected.begin(), request.preselected.end(), item.code) !=
                            request.preselected.end();
        row->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(360, 320);
    // Quitting is checked again after exec, because a quit can arrive while the dialog is open.
    if (dialog.exec() != QDialog::Accepted || renderer_.Quitting()) return std::nullopt;
    std::vector<std::string> codes;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            codes.push_back(request.items[static_cast<size_t>(i)].code);
    return codes;
}

// Shows the source's records in a table, and on OK moves the dataset to the chosen record. It
// returns false on cancel, on quit, or when there is nothing to pick.
bool QtDialogs::PickList(const PickListRequest& request) {
    // The title may carry its empty-list text after a '|': "A|B" gives title "A" and text "B".
    // Without '|', substr(0, npos) keeps the whole title and the default text is used.
    const auto bar = request.title.find('|');
    const std::string title = request.title.substr(0, bar);
    const std::string emptyText = bar == std::string::npos ? std::string("Não há registros para escolher.")
                                                           : request.title.substr(bar + 1);
    DataSet* ds = request.source ? request.source->GetDataSet() : nullptr;
    // When ds is non-null, request.source is too, so the State call is reached only with a source.
    if (!ds || !ds->Active() || ds->IsEmpty() || request.source->State() == DataSetState::Inactive) {
        // An empty or inactive source is reported as an error box, before the quit check.
        ShowError(ErrorRequest{emptyText, {}, {}});
        return false;
    }
    if (renderer_.Quitting()) return false;
    std::vector<Field*> fields;
    for (const auto& name : request.fields)
        if (Field* field = ds->FindField(name)) fields.push_back(field);
    // When none of the requested names exists, every visible field is shown instead.
    if (fields.empty())
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->FieldAt(i).Visible()) fields.push_back(&ds->FieldAt(i));

    QDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("pickList"));
    dialog.setWindowTitle(Q(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* table = new QTableWidget(ds->RecordCount(), static_cast<int>(fields.size()), &dialog);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    for (size_t c = 0; c < fields.size(); ++c)
        table->setHorizontalHeaderItem(static_cast<int>(c),
                                       new QTableWidgetItem(Q(fields[c]->DisplayLabel())));
    // Records are numbered from 1 and table rows from 0, so record row fills table row row-1.
    for (int row = 1; row <= ds->RecordCount(); ++row)
        ds->ReadRecordAt(row, [&] {
            for (size_t c = 0; c < fields.size(); ++c)
                table->setItem(row - 1, static_cast<int>(c),
                               new QTableWidgetItem(Q(fields[c]->DisplayText())));
        });
    // The current record starts selected. max puts a RecNo of 0 or less on the first row.
    table->selectRow(std::max(ds->RecNo() - 1, 0));
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double-click accepts like OK, so the clicked row is the one taken.
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(480, 360);
    if (dialog.exec() != QDialog::Accepted || renderer_.Quitting() || table->currentRow() < 0) return false;
    // Converts back to the dataset's 1-based numbering.
    ds->SetRecNo(table->currentRow() + 1);
    return true;
}

// Lists the visible fields by label, with each field's name as item data. On OK it locates the
// typed text in the chosen field; when no record matches, it shows a message and returns false.
bool QtDialogs::Find(const FindRequest& request) {
    DataSet* ds = request.dataSet;
    if (!ds || !ds->Active() || renderer_.Quitting()) return false;
    QDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("findDialog"));
    dialog.setWindowTitle(request.title.empty() ? QStringLiteral("Localizar") : Q(request.title));
    auto* layout = new QFormLayout(&dialog);
    auto* field = new QComboBox(&dialog);
    field->setObjectName(QStringLiteral("field"));
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->FieldAt(i).Visible())
            field->addItem(Q(ds->FieldAt(i).DisplayLabel()), Q(ds->FieldAt(i).FieldName()));
    auto* value = new QLineEdit(&dialog);
    value->setObjectName(QStringLiteral("value"));
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(QStringLiteral("&Campo:"), field);
    layout->addRow(QStringLiteral("&Valor:"), value);
    layout->addRow(buttons);
    value->setFocus();
    // currentIndex is -1 when the dataset has no visible field.
    if (dialog.exec() != QDialog::Accepted || renderer_.Quitting() || field->currentIndex() < 0) return false;
    const std::string name = field->currentData().toString().toStdString();
    // The typed text is passed as a string Variant, whatever the field's type.
    if (ds->Locate(name, Variant(value->text().toStdString()), LocateOptions{true, true})) return true;
    ShowMessage(MessageRequest{{}, "Registro não encontrado.", DialogType::Information, mb::Ok, {}});
    return false;
}

// Modal forms run in the renderer's own modal loop, not here.
int QtDialogs::RunModal(Form& form) {
    return renderer_.RunModal(form);
}

// The indicator is placed over the same parent a dialog would get.
void QtDialogs::ShowBusy(const std::string& text) {
    busy_->Show(Q(text), DialogParent());
}

void QtDialogs::HideBusy() {
    busy_->Hide();
}

int QtDialogs::BusyDepth() const {
    return busy_->Depth();
}

} // namespace dfe::qtui
