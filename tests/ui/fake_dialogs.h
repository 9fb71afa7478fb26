/*
 * Plays the user's part in a window's boxes: each call records what was asked and returns at once,
 * with nothing shown. OpenFile and SaveFile take their answers from the front of separate queues,
 * in the order of the calls, and nullopt means the box was cancelled. Messages need no answer, and
 * every Question gets the same answerOk.
 */
#pragma once

// Answers a window's boxes from a script and records what they were asked.

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "chart_qt/qt_text.h"
#include "ui/dialogs.h"

namespace kelvora {

class FakeDialogs : public Dialogs {
 public:
  struct Pick {
    QString startFile;
    QStringList filters;
    QString selectedFilter;
  };

  std::optional<std::u16string> OpenFile(QWidget*, std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override {
    picks.push_back(Asked(startFile, filters, preselected));
    // The queue must hold an answer by now, as front on an empty deque is undefined; SaveFile
    // needs the same of saveAnswers.
    std::optional<QString> answer = pickAnswers.front();
    pickAnswers.pop_front();
    if (!answer) return std::nullopt;
    return answer->toStdU16String();
  }
  std::optional<SaveChoice> SaveFile(QWidget*, std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override {
    saves.push_back(Asked(startFile, filters, preselected));
    std::optional<SaveChoice> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  void Message(QWidget*, std::u16string_view text) override { messages.append(ToQString(text)); }
  bool Question(QWidget*, std::u16string_view text) override {
    questions.append(ToQString(text));
    return answerOk;
  }

  // A save dialog's answer: `file`, chosen with the `filter`-th type.
  static SaveChoice Saved(const QString& file, std::size_t filter = 0) {
    // The type counts from 0 in the order the filters are offered.
    return SaveChoice{file.toStdU16String(), filter};
  }

  std::deque<std::optional<QString>> pickAnswers;
  std::deque<std::optional<SaveChoice>> saveAnswers;
  bool answerOk = true;
  std::vector<Pick> picks;
  std::vector<Pick> saves;
  QStringList messages;
  QStringList questions;

 private:
  static Pick Asked(std::u16string_view startFile, std::span<const FileFilter> filters,
                    std::size_t preselected) {
    Pick pick{ToQString(startFile), {}, {}};
    for (const FileFilter& filter : filters) pick.filters.append(ToQString(filter.caption));
    // value gives an empty string for an index outside the list, where operator[] would not allow
    // one.
    pick.selectedFilter = pick.filters.value(static_cast<qsizetype>(preselected));
    return pick;
  }
};

}  // namespace kelvora
