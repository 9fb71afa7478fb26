/*
 * Shows Qt's file dialogs and message boxes and turns their answers into plain C++ values. The
 * open and save calls build the caption list, join it with ;; for Qt and map an empty path, Qt's
 * sign of a cancel, to nullopt. Messages and questions share one box helper and differ in the
 * buttons. The calls block until the user answers, and no state is kept between them.
 */
#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "chart_qt/qt_text.h"

namespace kelvora {
namespace {

int ShowBox(QWidget* parent, std::u16string_view text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvora"), ToQString(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);  // file names and lines from the user's files, shown as is
  return box.exec();
}

QStringList Captions(std::span<const FileFilter> filters) {
  QStringList captions;
  for (const FileFilter& filter : filters) captions.append(ToQString(filter.caption));
  return captions;
}

}  // namespace

std::optional<std::u16string> QtDialogs::OpenFile(QWidget* parent, std::u16string_view startFile,
                                                  std::span<const FileFilter> filters,
                                                  std::size_t preselected) {
  const QStringList captions = Captions(filters);
  // An index past the list gives an empty string here instead of an out-of-range access.
  QString chosenFilter = captions.value(static_cast<qsizetype>(preselected));
  QString file = QFileDialog::getOpenFileName(parent, QString(), ToQString(startFile),
                                              captions.join(QStringLiteral(";;")), &chosenFilter);
  if (file.isEmpty()) return std::nullopt;
  return file.toStdU16String();
}

std::optional<SaveChoice> QtDialogs::SaveFile(QWidget* parent, std::u16string_view startFile,
                                              std::span<const FileFilter> filters,
                                              std::size_t preselected) {
  const QStringList captions = Captions(filters);
  QString chosenFilter = captions.value(static_cast<qsizetype>(preselected));
  QString file = QFileDialog::getSaveFileName(parent, QString(), ToQString(startFile),
                                              captions.join(QStringLiteral(";;")), &chosenFilter);
  if (file.isEmpty()) return std::nullopt;
  // Qt hands back the caption the user picked, and its position is the filter index: the second of
  // three gives 1. A caption not in the list gives -1 and falls back to preselected; of two equal
  // captions the first counts.
  const qsizetype chosen = captions.indexOf(chosenFilter);
  return SaveChoice{file.toStdU16String(), chosen < 0 ? preselected : std::size_t(chosen)};
}

void QtDialogs::Message(QWidget* parent, std::u16string_view text) {
  ShowBox(parent, text, QMessageBox::Ok);
}

bool QtDialogs::Question(QWidget* parent, std::u16string_view text) {
  return ShowBox(parent, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace kelvora
