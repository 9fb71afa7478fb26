#pragma once

// Answers a window's boxes from a script and records what they were asked.

#include <deque>
#include <optional>
#include <vector>

#include "ui/dialogs.h"

namespace kelvora {

class FakeDialogs : public Dialogs {
 public:
  struct Pick {
    QString startFile;
    QStringList filters;
    QString selectedFilter;
  };

  std::optional<QString> OpenFile(QWidget*, const QString& startFile, const QStringList& filters,
                                  const QString& selectedFilter) override {
    picks.push_back({startFile, filters, selectedFilter});
    std::optional<QString> answer = pickAnswers.front();
    pickAnswers.pop_front();
    return answer;
  }
  std::optional<SaveChoice> SaveFile(QWidget*, const QString& startFile, const QStringList& filters,
                                     const QString& selectedFilter) override {
    saves.push_back({startFile, filters, selectedFilter});
    std::optional<SaveChoice> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  void Message(QWidget*, const QString& text) override { messages.append(text); }
  bool Question(QWidget*, const QString& text) override {
    questions.append(text);
    return answerOk;
  }

  std::deque<std::optional<QString>> pickAnswers;
  std::deque<std::optional<SaveChoice>> saveAnswers;
  bool answerOk = true;
  std::vector<Pick> picks;
  std::vector<Pick> saves;
  QStringList messages;
  QStringList questions;
};

}  // namespace kelvora
