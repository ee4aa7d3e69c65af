/*
 * Maps standard command-button names to freedesktop icon names by a linear search of a fixed
 * table, and loads the icon from the desktop's current theme.
 */
#include "qtui/command_icons.h"

#include <QString>

#include <array>
#include <utility>

namespace dfe::qtui {

QIcon CommandIcon(std::string_view buttonName) {
    // Standard freedesktop icon names, found in the Adwaita theme's full-colour set.
    static constexpr std::array<std::pair<std::string_view, const char*>, 21> kIcons{{
        {"sbtIncluir", "document-new"},
        {"sbtAlterar", "accessories-text-editor"},
        {"sbtExcluir", "edit-delete"},
        {"sbtProcurar", "edit-find"},
        {"sbtVerificar", "view-refresh"},
        {"sbtConfirmar", "document-save"},
        {"sbtCancelar", "edit-undo"},
        {"sbtImprimir", "document-print"},
        {"sbtFechar", "window-close"},
        {"sbtFiltro", "edit-find-replace"},
        {"sbtReplicDoc", "edit-copy"},
        {"sbtAlmoLocal", "system-file-manager"},
        {"sbtImportaAF", "insert-object"},
        {"sbtImportaNFe", "document-open"},
        {"sbtConsisteAF", "tools-check-spelling"},
        {"sbtRateio", "format-justify-fill"},
        {"sbtNFProdRural", "emblem-documents"},
        {"sbtErros", "dialog-warning"},
        {"nbFirst", "go-first"},
        {"nbPrior", "go-previous"},
        {"nbNext", "go-next"},
    }};
    // nbLast is matched before the table, which holds the other names.
    if (buttonName == "nbLast") return QIcon::fromTheme(QStringLiteral("go-last"));
    for (const auto& [name, icon] : kIcons)
        if (name == buttonName) return QIcon::fromTheme(QString::fromLatin1(icon));
    // Unknown names give a null icon.
    return {};
}

} // namespace dfe::qtui
