#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "form/event_guard.h"
#include "kelvora_version.h"
#include "platform/native_text_files.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/translation.h"

#ifndef _WIN32
#include "platform/posix_temp_file.h"
#endif

namespace {

// The last barrier: what no window's handler caught ends the program with a message, not a
// silent crash. The windows' own barriers keep this for the window's creation.
struct LastBox {
  void Message(std::u16string_view text) { kelvora::QtDialogs().Message(nullptr, text); }
};

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
  kelvora::RemoveTempFilesOnSignals();
#endif
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvora"));
  QApplication::setApplicationVersion(QStringLiteral(KELVORA_VERSION));
  // Ties the window to kelvora.desktop and its icon, where the desktop installed them.
  QApplication::setDesktopFileName(QStringLiteral("kelvora"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kelvora")));
  kelvora::LoadQtJapanese(app);
  int status = 1;
  LastBox box;
  kelvora::Guard(box, [&] {
    kelvora::QtDialogs dialogs;
    kelvora::NativeTextFiles files;
    kelvora::Form1 form(dialogs, files);
    form.show();
    status = app.exec();
  });
  return status;
}
