#pragma once

#include <QIcon>

#include <string_view>

namespace dfe::qtui {

// The icon of a standard command button of this system's screens (by its name: "sbtIncluir", "nbNext"...)
// from the desktop's icon theme; a null icon for other buttons, which keep their caption.
QIcon CommandIcon(std::string_view buttonName);

} // namespace dfe::qtui
