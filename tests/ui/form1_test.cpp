/*
 * Drives the main window and the windows it opens through simulated clicks and menu actions, then
 * checks the visible texts, the recorded dialog calls and the files written. Tests that need a
 * poll work in a temporary folder that is made the current directory, usually a copy of the
 * bundled sample. Answers for the fake dialogs are queued before the action that asks for them,
 * and what the dialogs were told is compared afterwards. The tests share one set of fakes, which
 * is reset before each of them. Modal windows block their caller, so a zero timer set beforehand
 * operates them from inside their own event loop.
 */
#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <filesystem>

#include "kelvora_version.h"
#include "platform/cp932.h"
#include "platform/posix_text_files.h"
#include "ui/chart_view.h"
#include "ui/chart_window.h"
#include "ui/check_window.h"
#include "ui/dialogs.h"
#include "ui/extract_dialog.h"
#include "ui/fake_dialogs.h"
#include "ui/status_box.h"
#include "ui/translation.h"

namespace kelvora {
namespace {

// A file that can't be opened reads as "<missing>", which keeps it apart from an empty file when
// contents are compared.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces whatever the file held. The bytes are on disk on return, because the QFile closes as it
// goes out of scope. QVERIFY leaves only this helper on failure, so the calling test carries on
// with the failure recorded.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

// QtTest runs the private slots without parameters as tests, in the order declared. init and the
// slot ending in _data are hooks it calls itself, and members outside the slots section are plain
// helpers.
class Form1Test : public QObject {
  Q_OBJECT

 private:
  // A copy of the bundled sample, without a table, with the window's paths pointing into it.
  // The sample names its log folder relative to the current directory, so the test works there.
  struct Sample {
    Sample() : previous(QDir::currentPath()) {}
    // The destructor body runs before the members are destroyed, so the current directory has
    // already left the temporary folder when QTemporaryDir deletes it.
    ~Sample() { QDir::setCurrent(previous); }
    QString previous;
    QTemporaryDir dir;
    QString input() const { return dir.filePath(QStringLiteral("graphbase.txt")); }
    QString output() const { return dir.filePath(QStringLiteral("goutput.txt")); }
  };
  // Call this after the form is built and before the click that runs it: it overwrites the default
  // paths the form chose at construction. The current directory stays changed until the Sample is
  // destroyed.
  void Load(Sample& sample, Form1& form) {
    std::filesystem::copy(KELVORA_EXAMPLES_DIR, sample.dir.path().toStdString(),
                          std::filesystem::copy_options::recursive);
    // With no table in place the first run asks no question. Tests that want one put it there
    // after Load.
    QFile::remove(sample.output());
    QDir::setCurrent(sample.dir.path());
    form.TextInput->setText(sample.input());
    form.TextOutput->setText(sample.output());
  }

  // Finds the action by its object name, so tests that use this don't depend on where the entry
  // stands in its menu.
  static void Trigger(Form1& form, const char* action) {
    QAction* found = form.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY(found);
    found->trigger();
  }

  // The forms report to this very object, so a test can queue answers and read the recorded calls
  // while its form is alive.
  FakeDialogs dialogs;
  PosixTextFiles files;

 private slots:
  // QtTest calls this before each test and each data row. Assigning a fresh value drops messages,
  // picks and queued answers left by the test before; within one test they accumulate.
  void init() { dialogs = FakeDialogs(); }

  void defaultsArePathsInTheCurrentDirectory() {
    Form1 form(dialogs, files);
    QCOMPARE(form.TextInput->text(), QDir::currentPath() + QStringLiteral("/graphbase.txt"));
    QCOMPARE(form.TextOutput->text(), QDir::currentPath() + QStringLiteral("/goutput.txt"));
    QVERIFY(form.Picture1->Lines().isEmpty());
    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  }

  // Feeds the test of the same name without _data, once per row. The column names must match its
  // QFETCH names, and each row name is also the object name of the control to look up.
  void controlsHaveTheirNamesCaptionsAndPlaces_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    // The rectangles are in twips, 1440 to the inch, which makes 15 to a pixel at 96 DPI.
    // TextInput at (120, 360), 3495 by 270, is therefore expected at (8, 24), 233 by 18 pixels.
    auto row = [](const char* name, const char* caption, QRect twips) {
      QTest::newRow(name) << QString::fromUtf8(caption) << twips;
    };
    row("Label1", "Input file", QRect(120, 120, 1695, 255));
    row("TextInput", "", QRect(120, 360, 3495, 270));
    row("Command1", "選択", QRect(3720, 360, 855, 255));
    row("Label2", "Output file", QRect(120, 840, 1815, 255));
    row("TextOutput", "", QRect(120, 1080, 3495, 270));
    row("Command2", "選択", QRect(3720, 1080, 855, 255));
    row("CommandExecute", "実行", QRect(480, 1560, 1575, 375));
    row("Command3", "終了", QRect(2520, 1560, 1575, 375));
    row("Picture1", "", QRect(120, 2280, 4455, 2175));
  }

  void controlsHaveTheirNamesCaptionsAndPlaces() {
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Form1 form(dialogs, files);
    QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // Only labels and buttons have a caption to compare; for the text boxes and Picture1 the empty
    // caption in the row goes unused.
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), caption);
    // The skip comes after the caption checks, so those count on a screen of any resolution.
    if (form.logicalDpiX() != 96 || form.logicalDpiY() != 96) QSKIP("the screen is not 96 DPI");
    QCOMPARE(control->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
  }

  void windowAndLineAtNinetySixDpi() {
    Form1 form(dialogs, files);
    if (form.logicalDpiX() != 96 || form.logicalDpiY() != 96) QSKIP("the screen is not 96 DPI");
    // The client area keeps its size; the window grows by the menu bar above it.
    QCOMPARE(form.size(), QSize(311, 305 + form.MenuBar->height()));
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("Client"))->geometry(),
             QRect(0, form.MenuBar->height(), 311, 305));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // not resizable
    QFrame* line = form.findChild<QFrame*>(QStringLiteral("Line1"));
    QVERIFY(line);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->geometry().left(), 8);
    // QRect::right() is left + width - 1, so a line from 8 up to but not including 304 ends at
    // 303.
    QCOMPARE(line->geometry().right(), 303);  // to x = 4560 twips = 304 px, exclusive
    QCOMPARE(line->geometry().center().y(), 144);
  }

  void runPrintsTheCompletionLinesAndWritesTheTable() {
    Form1 form(dialogs, files);
    Sample sample;
    Load(sample, form);
    // Must be gone after the run, which shows that a run clears the box before it prints.
    form.Picture1->Print(QStringLiteral("from before"));
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    // If a dialog did appear, its text becomes the failure message.
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join(QLatin1Char('\n'))));
    // The sample has votes that need a look: a fourth line says how many.
    const QStringList done = {
        QStringLiteral("logs"), QStringLiteral("第3回 学園キャラクター人気投票 (2004/01/01)"),
        QStringLiteral("終了しました"), QStringLiteral("確認が必要な票: 19 票 (表示 → 検票)")};
    QCOMPARE(form.Picture1->Lines(), done);
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(ReadFile(sample.output()),
             ReadFile(QStringLiteral(KELVORA_EXAMPLES_DIR "/expected/goutput.txt")));

    // Again: the table now exists, so the run asks first, then clears the box and prints anew.
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    // The question is recorded once: the first run found no table and so didn't ask. The fake's
    // default answer lets the second run go on.
    QCOMPARE(dialogs.questions,
             QStringList{QStringLiteral("Output file は存在しますが、そのまま実行しますか？")});
    QCOMPARE(form.Picture1->Lines(), done);
    // A wait cursor set during the run must be taken off again; one left on the override stack
    // would stay over the whole application.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void missingInputShowsTheMessageAndLeavesTheBoxEmpty() {
    Form1 form(dialogs, files);
    Sample sample;
    Load(sample, form);
    form.TextInput->setText(sample.dir.filePath(QStringLiteral("none.txt")));
    form.Picture1->Print(QStringLiteral("from before"));
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    QCOMPARE(
        dialogs.messages,
        QStringList{QStringLiteral("Input file が存在しません\nファイル: ") +
                    QDir::toNativeSeparators(sample.dir.filePath(QStringLiteral("none.txt")))});
    // The old line is gone although nothing was run: the box is cleared even when the input check
    // stops the run.
    QVERIFY(form.Picture1->Lines().isEmpty());
    QVERIFY(!QFile::exists(sample.output()));
  }

  void existingTableIsReplacedOnlyOnOk() {
    // Each pass builds its own form and sample, so the accepted pass starts from "OLD" again and
    // an empty box. The Sample also restores the current directory between passes.
    for (bool ok : {false, true}) {
      Form1 form(dialogs, files);
      Sample sample;
      Load(sample, form);
      WriteFile(sample.output(), "OLD");
      dialogs.answerOk = ok;
      QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
      // Checks both directions at once: the old bytes survive exactly when the answer was not OK.
      QCOMPARE(ReadFile(sample.output()) == "OLD", !ok);
      // Four lines is the full output of a sample run (folder, title, completion, votes to check);
      // a refused run prints none.
      QCOMPARE(form.Picture1->Lines().size(), ok ? 4 : 0);
      QVERIFY(dialogs.messages.isEmpty());
    }
  }

  void pickButtonsOpenTheFileDialog() {
    Form1 form(dialogs, files);
    const QString input = form.TextInput->text();
    const QString output = form.TextOutput->text();
    // Taken in order, one per dialog opened; nullopt stands for a cancelled dialog.
    dialogs.pickAnswers = {std::nullopt, QStringLiteral("/data/poll.txt"),
                           QStringLiteral("/data/table.txt")};

    QTest::mouseClick(form.Command1, Qt::LeftButton);  // cancelled
    QCOMPARE(form.TextInput->text(), input);
    QVERIFY(dialogs.messages.isEmpty());

    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QCOMPARE(form.TextInput->text(), QStringLiteral("/data/poll.txt"));
    QCOMPARE(form.TextOutput->text(), output);

    QTest::mouseClick(form.Command2, Qt::LeftButton);
    QCOMPARE(form.TextOutput->text(), QStringLiteral("/data/table.txt"));

    // The cancelled dialog is recorded too, so the indexes below follow the clicks: 0 and 1 are
    // Command1, 2 is Command2.
    QCOMPARE(dialogs.picks.size(), size_t{3});
    const QStringList filters = {QStringLiteral("すべてのファイル (*.*)"),
                                 QStringLiteral("テキスト ファイル (*.txt)")};
    for (const FakeDialogs::Pick& pick : dialogs.picks) {
      QCOMPARE(pick.filters, filters);
      QCOMPARE(pick.selectedFilter, filters[1]);
    }
    // The cancel before it left nothing to start from. The next dialog starts at the file picked
    // last even though it belongs to the other button, so the two buttons share that memory.
    QCOMPARE(dialogs.picks[1].startFile, QString());
    QCOMPARE(dialogs.picks[2].startFile, QStringLiteral("/data/poll.txt"));  // the last pick
  }

  // The column `column` of every row the check window shows, in the order shown.
  static QStringList Column(CheckWindow* window, int column) {
    QStringList cells;
    // Reads the model the view shows, so the kind filter and the sort order in force are reflected
    // in the result.
    QAbstractItemModel* model = window->FindingList->model();
    for (int r = 0; r < model->rowCount(); ++r)
      cells.append(model->index(r, column).data().toString());
    return cells;
  }
  // The filter entries read "kind (count)". Searching for the kind plus " (" finds one without
  // knowing its count, and doesn't stop at a longer kind that merely begins the same. It takes
  // parameters, so QtTest doesn't run it as a test.
  static void ShowKind(CheckWindow* window, const QString& kind) {
    const int index =
        window->KindFilter->findText(kind + QStringLiteral(" ("), Qt::MatchStartsWith);
    QVERIFY2(index >= 0, qPrintable(kind));
    window->KindFilter->setCurrentIndex(index);
  }

  void checkWindowListsTheFindingsOfTheRun() {
    Form1 form(dialogs, files);
    QCOMPARE(form.ViewMenu->actions().at(1), form.MenuCheck);
    QCOMPARE(form.MenuCheck->text(), QStringLiteral("検票(&K)"));
    QVERIFY(!form.MenuCheck->isEnabled());  // nothing to check before a run
    Sample sample;
    Load(sample, form);
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    QVERIFY(form.MenuCheck->isEnabled());
    form.MenuCheck->trigger();
    auto* window = form.findChild<CheckWindow*>(QStringLiteral("CheckWindow"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("検票"));

    QAbstractItemModel* model = window->FindingList->model();
    // The same 19 that the run's fourth line announces for the sample.
    QCOMPARE(model->rowCount(), 19);
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c) {
      header.append(model->headerData(c, Qt::Horizontal).toString());
    }
    QCOMPARE(header, (QStringList{QStringLiteral("種類"), QStringLiteral("キャラクター"),
                                  QStringLiteral("行"), QStringLiteral("票"),
                                  QStringLiteral("キー"), QStringLiteral("番号"),
                                  QStringLiteral("3番目の欄"), QStringLiteral("説明")}));
    QCOMPARE(window->CountLabel->text(), QStringLiteral("19 / 19 件"));
    // 説明 shows right after 種類, in sight without scrolling.
    QHeaderView* shown = window->FindingList->horizontalHeader();
    // Only the display order is changed: 説明 keeps its logical index 7, so Column(window, 7) still
    // addresses it.
    QCOMPARE(shown->visualIndex(7), 1);
    QVERIFY(shown->sectionViewportPosition(7) < window->FindingList->viewport()->width() / 2);

    // Saved as listed, it is the report kelvora-cli writes.
    const QString saved = sample.dir.filePath(QStringLiteral("report.tsv"));
    // Both saves in this test go to the same path; the second, made with a filter on, replaces the
    // full report.
    dialogs.saveAnswers = {FakeDialogs::Saved(saved), FakeDialogs::Saved(saved)};
    QTest::mouseClick(window->SaveButton, Qt::LeftButton);
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join(QLatin1Char('\n'))));
    QVERIFY(ReadFile(saved) ==
            ReadFile(QStringLiteral(KELVORA_EXAMPLES_DIR "/expected/report.tsv")));

    ShowKind(window, QStringLiteral("時刻なし"));
    QCOMPARE(Column(window, 0), QStringList(8, QStringLiteral("時刻なし")));
    QCOMPARE(Column(window, 6), QStringList(8, QStringLiteral("あぼーん")));
    QCOMPARE(window->CountLabel->text(), QStringLiteral("8 / 19 件"));
    QTest::mouseClick(window->SaveButton, Qt::LeftButton);  // only the rows shown
    // The 8 rows shown plus one line more give 9 line ends, so the 11 filtered rows were left out
    // and the earlier report was overwritten.
    QCOMPARE(ReadFile(saved).count("\r\n"), 9);
    ShowKind(window, QStringLiteral("ログの範囲外"));
    QCOMPARE(Column(window, 3), QStringList{QStringLiteral("1073001600-45")});
    ShowKind(window, QStringLiteral("未登録のスレッド"));
    QCOMPARE(Column(window, 3), QStringList{QStringLiteral("1072800000-12")});
    ShowKind(window, QStringLiteral("締切後"));
    QCOMPARE(Column(window, 2),
             (QStringList{QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("13"),
                          QStringLiteral("28"), QStringLiteral("28")}));

    // Sorted by line, as numbers, not as text ("9" after "28"): a click on 行 sorts up, a
    // second one down.
    window->KindFilter->setCurrentIndex(0);
    // A header is a scroll area, so the clicks go to its viewport. The point is the middle of the
    // section, taken from its logical index 2, which holds although 説明 was moved in front and
    // keeps clear of the edges that resize columns.
    QHeaderView* columns = window->FindingList->horizontalHeader();
    for (int click = 0; click < 2; ++click) {
      const QPoint middle(columns->sectionViewportPosition(2) + columns->sectionSize(2) / 2,
                          columns->height() / 2);
      QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, middle);
    }
    QCOMPARE(columns->sortIndicatorSection(), 2);
    QCOMPARE(columns->sortIndicatorOrder(), Qt::DescendingOrder);
    // The two ends tell the orders apart: sorted down as text, "6" would come before "29" and
    // couldn't be last.
    QCOMPARE(Column(window, 2).first(), QStringLiteral("29"));
    QCOMPARE(Column(window, 2).last(), QStringLiteral("6"));

    // The folder "none" doesn't exist, so opening the file fails and the system's reason ends the
    // message. It is the only message expected, as the earlier saves succeeded.
    const QString nowhere = sample.dir.filePath(QStringLiteral("none/report.tsv"));
    dialogs.saveAnswers = {FakeDialogs::Saved(nowhere)};
    QTest::mouseClick(window->SaveButton, Qt::LeftButton);
    QCOMPARE(dialogs.messages,
             QStringList{QStringLiteral("検票の表を書き込めません\nファイル: ") + nowhere +
                         QStringLiteral("\n理由: No such file or directory")});
  }

  // The kinds of a hand-made list's slips are listed and offered in the kind filter like any.
  void slipsOfAHandMadeListAreListedByKind() {
    Form1 form(dialogs, files);
    Sample sample;
    Load(sample, form);
    QList<QByteArray> lines = ReadFile(sample.input()).split('\n');
    lines[5].replace(", \r", "\r");  // line 6 without the ", " after its last vote
    lines = lines.mid(0, 29);        // the closing lines deleted: line 29 is the last
    WriteFile(sample.input(), lines.join('\n') + '\n');
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    QCOMPARE(form.Picture1->Lines().last(), QStringLiteral("確認が必要な票: 24 票 (表示 → 検票)"));
    form.MenuCheck->trigger();
    auto* window = form.findChild<CheckWindow*>(QStringLiteral("CheckWindow"));
    QVERIFY(window);
    // findText matches the whole entry by default, so this also proves that the count is 1.
    QVERIFY(window->KindFilter->findText(QStringLiteral("最終行の票 (1)")) >= 0);
    QVERIFY(window->KindFilter->findText(QStringLiteral("末尾の票 (1)")) >= 0);
    ShowKind(window, QStringLiteral("最終行の票"));
    QCOMPARE(Column(window, 1), QStringList{QStringLiteral("冬木ゆき")});
    QCOMPARE(Column(window, 2), QStringList{QStringLiteral("29")});
    ShowKind(window, QStringLiteral("末尾の票"));
    QCOMPARE(Column(window, 2), QStringList{QStringLiteral("6")});
    QCOMPARE(Column(window, 3), QStringList{QStringLiteral("1072915200-14")});
    QVERIFY(Column(window, 7).first().contains(QStringLiteral("読まれていません")));
  }

  void cleanPollAddsNoLineAndAStopDisablesTheCheck() {
    // Load isn't used here because the sample always has votes to check. This poll has one vote,
    // 1-0, and one log, logs/1.dat, with a single post. The current directory is set by hand since
    // the poll names "logs" relatively.
    Form1 form(dialogs, files);
    Sample sample;
    QDir::setCurrent(sample.dir.path());
    QVERIFY(QDir(sample.dir.path()).mkdir(QStringLiteral("logs")));
    // Converts the text to CP932, so the Japanese literals reach the program as bytes in that
    // encoding. The logs folder must exist before a name under it is written.
    auto write = [&](const QString& name, const QString& text) {
      const std::string bytes = EncodeCp932(text.toStdU16String());
      WriteFile(sample.dir.filePath(name), QByteArray(bytes.data(), qsizetype(bytes.size())));
    };
    write(QStringLiteral("graphbase.txt"),
          QStringLiteral("logs\r\n題\r\n1\r\n■キャラクターＡ\r\n1-0, \r\n以上\r\n"));
    write(QStringLiteral("logs/1.dat"),
          QStringLiteral("名無し<>sage<>2004/01/01(木) 12:00:00 ID:a<>本文<>\r\n"));
    form.TextInput->setText(sample.input());
    form.TextOutput->setText(sample.output());
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    QCOMPARE(form.Picture1->Lines(), (QStringList{QStringLiteral("logs"), QStringLiteral("題"),
                                                  QStringLiteral("終了しました")}));
    // Having finished a run is what enables the entry, not having findings; the window then opens
    // empty with its own label and nothing to save.
    QVERIFY(form.MenuCheck->isEnabled());
    form.MenuCheck->trigger();
    auto* window = form.findChild<CheckWindow*>(QStringLiteral("CheckWindow"));
    QVERIFY(window);
    QCOMPARE(window->FindingList->model()->rowCount(), 0);
    QCOMPARE(window->CountLabel->text(), QStringLiteral("確認が必要な票はありません"));
    QVERIFY(!window->SaveButton->isEnabled());

    // A run that stops early also withdraws the result of the good run before it, so the check
    // can't show findings that don't belong to the latest run.
    form.TextInput->setText(sample.dir.filePath(QStringLiteral("none.txt")));
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    QVERIFY(!form.MenuCheck->isEnabled());
  }

  void exitButtonEndsTheProcess() {
    int exits = 0;
    // The third argument is what the 終了 button calls. Counting here lets the test process live on
    // and shows the call is made once.
    Form1 form(dialogs, files, [&] { ++exits; });
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    QCOMPARE(exits, 1);
  }

  void statusBoxKeepsLinesAndClipsPastTheBottom() {
    Form1 form(dialogs, files);
    for (int i = 0; i < 100; ++i) form.Picture1->Print(QString::number(i));
    QImage image = form.Picture1->grab().toImage();  // painting past the edge is clipped
    // grab() returns device pixels while size() is in logical ones, hence the factor. An equal
    // size means the extra lines didn't stretch the picture.
    QCOMPARE(image.size(), form.Picture1->size() * form.devicePixelRatio());
    QCOMPARE(form.Picture1->Lines().size(), 100);
    form.Picture1->Clear();
    QVERIFY(form.Picture1->Lines().isEmpty());
  }

  // A title longer than the box wraps: its end shows on the next row, not cut at the edge.
  void statusBoxWrapsALongLine() {
    Form1 form(dialogs, files);
    form.Picture1->Print(QString(80, QChar(0x25A0)));  // ■
    const QImage image = form.Picture1->grab().toImage();
    const int row = form.Picture1->fontMetrics().height();
    // Counts the dark pixels in a band one text row high that starts at `top`. Each comparison
    // adds 0 or 1, and the height check keeps the band inside the image.
    auto dark = [&](int top) {
      int count = 0;
      for (int y = top; y < top + row && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 100;
      }
      return count;
    };
    const int inside = form.Picture1->contentsRect().top();
    QVERIFY(dark(inside + row) > 20);            // the second row
    QCOMPARE(dark(inside + 6 * row), 0);         // and no more than the text needs
    QCOMPARE(form.Picture1->Lines().size(), 1);  // still one line
  }

  void menuBarOpensTablesAndCharts() {
    Form1 form(dialogs, files);
    QCOMPARE(form.MenuBar->geometry().top(), 0);
    QCOMPARE(form.FileMenu->title(), QStringLiteral("ファイル(&F)"));
    // Entries are looked up by position here, so adding one in front of these shifts the indexes.
    QCOMPARE(form.FileMenu->actions().at(0)->text(), QStringLiteral("表を開く(&O)…"));
    QCOMPARE(form.FileMenu->actions().at(1)->text(), QStringLiteral("票の抽出(&E)…"));
    QCOMPARE(form.ViewMenu->title(), QStringLiteral("表示(&V)"));
    QCOMPARE(form.ViewMenu->actions().at(0)->text(), QStringLiteral("グラフ(&G)"));
    QCOMPARE(form.HelpMenu->title(), QStringLiteral("ヘルプ(&H)"));
    QCOMPARE(form.HelpMenu->actions().at(0)->text(), QStringLiteral("バージョン情報(&A)"));
  }

  void aboutShowsTheVersion() {
    Form1 form(dialogs, files);
    Trigger(form, "ActionAbout");
    // KELVORA_VERSION is joined to the text by the compiler, so the macro has to be a string
    // literal.
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Kelvora バージョン " KELVORA_VERSION)});
  }

  void chartAfterARunShowsTheRunAndSaves() {
    Form1 form(dialogs, files);
    Sample sample;
    Load(sample, form);
    QTest::mouseClick(form.CommandExecute, Qt::LeftButton);
    // Points the box at a file that doesn't exist. The chart still opens without a message, and
    // its default save name below is still goutput.png, so both come from the run and not from the
    // box.
    form.TextOutput->setText(sample.dir.filePath(QStringLiteral("elsewhere.txt")));
    Trigger(form, "ActionChart");
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(form.Chart && form.Chart->isVisible());
    QCOMPARE(form.Chart->windowTitle(),
             QStringLiteral("グラフ - 第3回 学園キャラクター人気投票 (2004/01/01)"));
    QCOMPARE(form.Chart->Characters->count(), 4);
    QCOMPARE(form.Chart->Characters->item(0)->text(), QStringLiteral("1位 夏目ひなた (29票)"));
    QCOMPARE(form.Chart->TopCount->value(), 4);
    QVERIFY(form.Chart->View->Layout().series.size() == 4);

    // Saved beside the run's table by default; the filter picks the format.
    dialogs.saveAnswers = {FakeDialogs::Saved(sample.dir.filePath(QStringLiteral("chart")), 0),
                           FakeDialogs::Saved(sample.dir.filePath(QStringLiteral("chart.svg")), 1)};
    QTest::mouseClick(form.Chart->SaveButton, Qt::LeftButton);
    QCOMPARE(dialogs.saves.at(0).startFile, sample.dir.filePath(QStringLiteral("goutput.png")));
    QImage png(sample.dir.filePath(QStringLiteral("chart.png")));
    QCOMPARE(png.size(), QSize(1200, 800));
    QTest::mouseClick(form.Chart->SaveButton, Qt::LeftButton);
    QVERIFY(ReadFile(sample.dir.filePath(QStringLiteral("chart.svg"))).startsWith("<?xml"));
    QVERIFY(dialogs.messages.isEmpty());
  }

  void chartWithoutARunReadsTheOutputBox() {
    Form1 form(dialogs, files);
    Sample sample;
    Load(sample, form);
    // Load removed the table and nothing has run, so there is neither a result nor a file. Chart
    // stays null after the message, and the same form can try again.
    Trigger(form, "ActionChart");
    QCOMPARE(dialogs.messages,
             QStringList{QStringLiteral("表ファイルを開けません\nファイル: ") + sample.output()});
    QVERIFY(!form.Chart);

    // QFile::copy refuses to overwrite, so this relies on Load having removed the table.
    QFile::copy(QStringLiteral(KELVORA_EXAMPLES_DIR "/expected/goutput.txt"), sample.output());
    Trigger(form, "ActionChart");
    QVERIFY(form.Chart && form.Chart->isVisible());
    // Without a run the title falls back to the table's file name instead of the poll's title.
    QCOMPARE(form.Chart->windowTitle(), QStringLiteral("グラフ - goutput.txt"));
  }

  void openTableChartsAnyTable() {
    Form1 form(dialogs, files);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    // A header and a single hour: readable as a file, but too short for a table.
    WriteFile(bad, "Charactor\tA\r\n0:00\t1\r\n");
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    QFile::copy(QStringLiteral(KELVORA_EXAMPLES_DIR "/expected/goutput.txt"), good);
    dialogs.pickAnswers = {std::nullopt, bad, good};
    Trigger(form, "ActionOpenTable");
    QVERIFY(dialogs.messages.isEmpty() && !form.Chart);
    Trigger(form, "ActionOpenTable");
    // Exactly one message after two attempts: the cancelled one stayed silent.
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages[0].startsWith(QStringLiteral("表ファイルの行が足りません")));
    Trigger(form, "ActionOpenTable");
    QVERIFY(form.Chart && form.Chart->isVisible());
    QCOMPARE(form.Chart->windowTitle(), QStringLiteral("グラフ - good.txt"));
    QCOMPARE(dialogs.picks.at(0).filters.at(0), QStringLiteral("テキスト ファイル (*.txt)"));
  }

  // ファイル → 票の抽出… opens the dialog over the Input file box's file; its boxes reach the
  // extraction, its summary shows, and once closed the generated file is in the Input file box.
  void extractionFromTheMenuFillsTheInputBox() {
    Form1 form(dialogs, files);
    form.TextInput->setText(QStringLiteral("/poll/graphbase.txt"));
    std::vector<extract::ExtractOptions> given;
    // Replaces the real extraction, so no file under /poll is needed. It records the options
    // handed over and prints one line through the window, which must turn up in the dialog's
    // summary.
    form.Extraction = [&](const extract::ExtractOptions& options, WindowServices& window,
                          TextFiles&) {
      given.push_back(options);
      window.PrintLine(u"ログを読みました");
      extract::ExtractSummary summary;
      summary.outcome = RunOutcome::kFinished;
      return summary;
    };
    QStringList fields;
    QString summary;
    // Set before Trigger, which doesn't return until the dialog is closed. The default fields are
    // read before one is changed, and the summary before the close click, while the dialog is sure
    // to exist.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ExtractDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("票の抽出"));
      for (std::size_t f = 0; f < kExtractFieldCount; ++f)
        fields.append(dialog->Field(ExtractField(f))->text());
      dialog->Field(ExtractField::kPerPost)->setText(QStringLiteral("10"));
      QTest::mouseClick(dialog->RunButton, Qt::LeftButton);
      summary = dialog->Summary->toPlainText();
      QTest::mouseClick(dialog->CloseButton, Qt::LeftButton);
    });
    Trigger(form, "ActionExtract");
    // In the order of ExtractField. The output name is derived from the input by putting _抽出
    // before the extension: graphbase.txt gives graphbase_抽出.txt.
    QCOMPARE(fields, (QStringList{QStringLiteral("/poll/graphbase.txt"),
                                  QStringLiteral("/poll/graphbase_抽出.txt"), QString(),
                                  QStringLiteral("0:00:00"), QStringLiteral("23:00:59"),
                                  QStringLiteral("1"), QStringLiteral("<<,>>")}));
    QCOMPARE(given.size(), std::size_t{1});
    // The typed text "10" replaced the default 1 and arrived as a number.
    QCOMPARE(given[0].perPost, 10);
    QVERIFY(summary.startsWith(QStringLiteral("ログを読みました\n")));
    QCOMPARE(form.TextInput->text(), QStringLiteral("/poll/graphbase_抽出.txt"));
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // Qt's own buttons speak Japanese once its translation is loaded.
  void standardButtonsAreJapanese() {
    // The translation applies to the whole application and so stays loaded for the tests that
    // follow.
    QVERIFY(LoadQtJapanese(*qApp));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvora"), QStringLiteral("q"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
  }

  void realMessageBoxesAreTitledAndAnswered() {
    QtDialogs real;
    struct Seen {
      QString title, text;
      // Starts at a value the real box must not have, so the NoIcon check below can pass only if
      // the box was looked at.
      QMessageBox::Icon icon = QMessageBox::Warning;
      QMessageBox::StandardButtons buttons;
    } seen;
    // Looks at the box once it is up, then presses `button` (or closes the box).
    auto answer = [&](QMessageBox::StandardButton button) {
      // Has to be queued before each Message or Question call, since those block. `button` is
      // captured by value because the lambda that holds it has returned by the time the timer
      // fires; `seen` outlives both.
      QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Recorded before the box is answered, because it may be gone once the call returns.
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        if (button == QMessageBox::NoButton) {
          box->reject();
        } else {
          box->button(button)->click();
        }
      });
    };

    answer(QMessageBox::Ok);
    real.Message(nullptr, u"Input file が存在しません");
    QCOMPARE(seen.title, QStringLiteral("Kelvora"));
    QCOMPARE(seen.text, QStringLiteral("Input file が存在しません"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    answer(QMessageBox::Ok);
    QVERIFY(real.Question(nullptr, u"q"));
    QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    answer(QMessageBox::Cancel);
    QVERIFY(!real.Question(nullptr, u"q"));
    answer(QMessageBox::NoButton);
    QVERIFY(!real.Question(nullptr, u"q"));  // closing the box is Cancel
  }
};

}  // namespace kelvora

// Supplies main with the application object that widgets and qApp need, then runs the class. The
// moc include follows because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same translation unit.
QTEST_MAIN(kelvora::Form1Test)
#include "form1_test.moc"
