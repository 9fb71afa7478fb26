#pragma once

// The modal boxes the window shows, behind one small interface so that tests can answer them
// without blocking. QtDialogs is the real thing: the platform's open-file and save-file dialogs
// (native where there are) and message boxes titled "Kelvora" without an icon.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace kelvora {

// A file chosen in a save dialog, with the filter that was selected when it was chosen.
struct SaveChoice {
  QString file;
  QString filter;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen file's full path, or nothing when the dialog was cancelled. `filters` are the
  // choices in order; `selectedFilter` is the one preselected.
  virtual std::optional<QString> OpenFile(QWidget* parent, const QString& startFile,
                                          const QStringList& filters,
                                          const QString& selectedFilter) = 0;
  // Where to save, or nothing when cancelled; the dialog itself asks before replacing a file.
  virtual std::optional<SaveChoice> SaveFile(QWidget* parent, const QString& startFile,
                                             const QStringList& filters,
                                             const QString& selectedFilter) = 0;
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // True for OK; false for Cancel or a closed box.
  virtual bool Question(QWidget* parent, const QString& text) = 0;
};

class QtDialogs : public Dialogs {
 public:
  std::optional<QString> OpenFile(QWidget* parent, const QString& startFile,
                                  const QStringList& filters,
                                  const QString& selectedFilter) override;
  std::optional<SaveChoice> SaveFile(QWidget* parent, const QString& startFile,
                                     const QStringList& filters,
                                     const QString& selectedFilter) override;
  void Message(QWidget* parent, const QString& text) override;
  bool Question(QWidget* parent, const QString& text) override;
};

}  // namespace kelvora
