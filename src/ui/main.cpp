#include <QApplication>
#include <QIcon>

#include "kelvora_version.h"
#include "platform/native_text_files.h"
#include "ui/dialogs.h"
#include "ui/form1.h"

#ifndef _WIN32
#include "platform/posix_temp_file.h"
#endif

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
  kelvora::QtDialogs dialogs;
  kelvora::NativeTextFiles files;
  kelvora::Form1 form(dialogs, files);
  form.show();
  return app.exec();
}
