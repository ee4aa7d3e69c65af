/*
 * Asks for the operator's code and password in a modal Qt dialog, creating a QApplication only
 * when none exists and destroying it again on return. The last refusal, when given, is shown in
 * red above the fields, and focus starts on whichever field is still to be filled.
 */
#include "qtui/login_dialog.h"

#include "qtui/qt_application.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace dfe::qtui {

std::optional<std::pair<std::string, std::string>>
AskLogin(int& argc, char** argv, const std::string& operatorCode, const std::string& refusal) {
    // The caller gets the same nullopt as on a cancel, so it cannot tell the two apart.
    if (NeedsOffscreen()) return std::nullopt;
    std::unique_ptr<QApplication> own;
    // own is declared before the dialog, so it is destroyed after it: the QApplication outlives
    // every widget made here.
    if (!QApplication::instance()) own = CreateQtApplication(argc, argv);

    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8("Entrar"));
    auto* layout = new QVBoxLayout(&dialog);
    if (!refusal.empty()) {
        auto* why = new QLabel(QString::fromStdString(refusal), &dialog);
        why->setWordWrap(true);
        why->setStyleSheet("color: #a00000");
        layout->addWidget(why);
    }
    auto* form = new QFormLayout;
    auto* op = new QLineEdit(QString::fromStdString(operatorCode), &dialog);
    // The operator's code is limited to 12 characters, including the one passed in.
    op->setMaxLength(12);
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QString::fromUtf8("Operador:"), op);
    form->addRow(QString::fromUtf8("Senha:"), password);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("Entrar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Cancelar"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    (op->text().isEmpty() ? op : password)->setFocus();

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::pair<std::string, std::string> given{op->text().toStdString(), password->text().toStdString()};
    // The returned pair already holds the password; the field is emptied before the dialog goes.
    password->clear();
    return given;
}

} // namespace dfe::qtui
