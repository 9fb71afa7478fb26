#pragma once

// Qt's own Japanese texts (the buttons of its message boxes, its file dialogs, the menus of its
// text boxes), from the translations Debian installs with qt6-translations-l10n.

class QCoreApplication;

namespace kelvora {

// Installs qtbase_ja into the application; false when the system has no such file (the
// standard dialogs then stay in English, the rest of the window is Japanese anyway).
bool LoadQtJapanese(QCoreApplication& app);

}  // namespace kelvora
