/*
 * Drives a real ChartWindow through its widgets and checks what it shows, copies and saves. Each
 * test builds its own window on the shared FakeDialogs and gives it a table with SetTable before
 * using the controls. The dialogs answer from queues, so a test must queue an answer before the
 * click or key that opens a save box. The clipboard belongs to the whole process and keeps its
 * content from one test to the next.
 */
#include "ui/chart_window.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <new>

#include "chart/chart_files.h"
#include "support/chart_tables.h"
#include "ui/chart_view.h"
#include "ui/fake_dialogs.h"

namespace kelvora {

// Qt Test runs the private slots as tests, apart from init, which it calls before each of them.
// Helpers therefore stay outside that section.
class ChartWindowTest : public QObject {
  Q_OBJECT

 private:
  // Gives the characters' indexes in the table, in the order the chart draws its series, not their
  // rows in the list.
  static std::vector<std::size_t> Shown(const ChartWindow& window) {
    std::vector<std::size_t> shown;
    for (const ChartSeries& series : window.View->Layout().series) {
      shown.push_back(series.character);
    }
    return shown;
  }

  FakeDialogs dialogs;
  NativeChartFiles files;

 private slots:
  // A fresh object drops both the unused answers and the recorded questions of the test before.
  void init() { dialogs = FakeDialogs(); }

  void topCountAndTicksChooseTheCharacters() {
    ChartWindow window(dialogs, files);
    window.SetTable(testing::Twelve(), QString());
    QCOMPARE(window.TopCount->value(), 10);
    QCOMPARE(window.TopCount->maximum(), 12);
    QCOMPARE(window.Characters->item(0)->text(), QStringLiteral("1位 B (50票)"));
    // The third row still has rank 2, so a row's number does not tell its rank.
    QCOMPARE(window.Characters->item(2)->text(), QStringLiteral("2位 D (30票)"));
    QCOMPARE(Shown(window).size(), std::size_t{10});

    window.TopCount->setValue(3);
    // The list is sorted by rank while these are table indexes: the leader B, in row 0, is
    // character 1.
    QCOMPARE(Shown(window), (std::vector<std::size_t>{1, 2, 3}));
    // Unticking the leader shows the others; the count stays, as the ticks are no longer a top.
    window.Characters->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(Shown(window), (std::vector<std::size_t>{2, 3}));
    QCOMPARE(window.TopCount->value(), 3);
    window.Characters->item(11)->setCheckState(Qt::Checked);
    QCOMPARE(Shown(window), (std::vector<std::size_t>{2, 3, 11}));
    // These ticks are no top three, so the options must carry an explicit list; a top count could
    // not describe them.
    QCOMPARE(*window.SavedOptions().characters, (std::vector<std::size_t>{2, 3, 11}));
    // Ticks that are exactly the top ones set the count.
    window.Characters->item(11)->setCheckState(Qt::Unchecked);
    window.Characters->item(0)->setCheckState(Qt::Checked);
    // Rows 0 to 3 are now ticked without a gap, so the count moves from 3 to 4.
    window.Characters->item(3)->setCheckState(Qt::Checked);
    QCOMPARE(window.TopCount->value(), 4);
  }

  void copiesThePictureAndTheRanking() {
    ChartWindow window(dialogs, files);
    window.SetTable(testing::SampleTable(), QString());
    QTest::mouseClick(window.CopyRankingButton, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("1位 29票 夏目ひなた\n2位 28票 冬木ゆき\n3位 27票 秋月かえで\n"
                            "4位 15票 春野さくら\n"));
    QTest::mouseClick(window.CopyButton, Qt::LeftButton);
    // The window is not shown in this test, and the picture still has its full size.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1200, 800));
  }

  void savingFailsWithAMessageOrIsCancelled() {
    ChartWindow window(dialogs, files);
    window.SetTable(testing::SampleTable(), QStringLiteral("/start/goutput.png"));
    QTemporaryDir dir;
    const QString nowhere = dir.filePath(QStringLiteral("no-such-folder/chart.png"));
    // One answer per click: the first cancels, the second names a file in a folder that does not
    // exist.
    dialogs.saveAnswers = {std::nullopt, FakeDialogs::Saved(nowhere, 0)};
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    // Cancelling is not an error, so nothing is shown.
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(dialogs.saves.at(0).startFile, QStringLiteral("/start/goutput.png"));
    QCOMPARE(dialogs.saves.at(0).filters,
             (QStringList{QStringLiteral("PNG 画像 (*.png)"), QStringLiteral("SVG 画像 (*.svg)")}));
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QCOMPARE(dialogs.messages,
             QStringList{QStringLiteral("グラフを書き込めません\nファイル: ") + nowhere +
                         QStringLiteral("\n理由: No such file or directory")});
  }

  // The exception barrier: a failure inside a handler is a message, and the window goes on.
  void throwingHandlerShowsAMessage() {
    struct ThrowingFiles : ChartFiles {
      // Throws in place of writing, so the path answered below is never touched.
      FileResult Replace(std::u16string_view, std::string_view) override { throw std::bad_alloc(); }
    } throwing;
    ChartWindow window(dialogs, throwing);
    window.SetTable(testing::SampleTable(), QString());
    // Type 1 is SVG, the second filter offered.
    dialogs.saveAnswers = {FakeDialogs::Saved(QStringLiteral("/tmp/chart.svg"), 1)};
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("メモリが足りないため実行できません")});
    window.TopCount->setValue(2);  // still working
    QCOMPARE(window.View->Layout().series.size(), std::size_t{2});
  }

  // Ctrl+S and Ctrl+C besides the buttons' Alt keys, as in the Win32 window.
  void ctrlSSavesAndCtrlCCopies() {
    ChartWindow window(dialogs, files);
    window.SetTable(testing::SampleTable(), QString());
    window.show();
    window.activateWindow();
    // Qt matches a window's shortcuts only while that window is active, so the keys have to wait
    // for this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.SaveButton->text(), QStringLiteral("画像を保存(&S)…"));
    dialogs.saveAnswers = {std::nullopt};
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs.saves.size(), std::size_t{1});
    // Replaces any picture left by an earlier copy, so the image found afterwards can only come
    // from Ctrl+C.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1200, 800));
  }

  void resizesWithTheWindow() {
    ChartWindow window(dialogs, files);
    window.SetTable(testing::SampleTable(), QString());
    window.resize(1300, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int wide = window.View->width();
    window.resize(800, 560);
    // The new size may arrive with a later event, so this keeps the event loop going until the
    // view has shrunk or the wait runs out.
    QTRY_VERIFY(window.View->width() < wide);
    QCOMPARE(window.View->Layout().display.width, window.View->width());
  }
};

}  // namespace kelvora

// Supplies a main with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(kelvora::ChartWindowTest)
#include "chart_window_test.moc"
