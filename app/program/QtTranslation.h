#pragma once
// Qt's own texts in the window's language.

class QCoreApplication;

namespace skribel {

// Installs Qt's Russian translation (Debian's qt6-translations-l10n) into application, whatever the
// user's locale: the window is Russian, so the menus, dialogs and buttons that Qt draws (the list's
// context menu, the file dialog, the message box's buttons) are too. Returns false when the
// translation is not installed; Qt's texts then stay English.
bool installQtRussian(QCoreApplication& application);

} // namespace skribel
