#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kelvora {
namespace {

int ShowBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvora"), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);  // file names and lines from the user's files, shown as is
  return box.exec();
}

}  // namespace

std::optional<QString> QtDialogs::OpenFile(QWidget* parent, const QString& startFile,
                                           const QStringList& filters,
                                           const QString& selectedFilter) {
  QString chosenFilter = selectedFilter;
  QString file = QFileDialog::getOpenFileName(parent, QString(), startFile,
                                              filters.join(QStringLiteral(";;")), &chosenFilter);
  if (file.isEmpty()) return std::nullopt;
  return file;
}

std::optional<QString> QtDialogs::SaveFile(QWidget* parent, const QString& startFile,
                                           const QStringList& filters) {
  QString file = QFileDialog::getSaveFileName(parent, QString(), startFile,
                                              filters.join(QStringLiteral(";;")));
  if (file.isEmpty()) return std::nullopt;
  return file;
}

void QtDialogs::Message(QWidget* parent, const QString& text) {
  ShowBox(parent, text, QMessageBox::Ok);
}

bool QtDialogs::Question(QWidget* parent, const QString& text) {
  return ShowBox(parent, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace kelvora
