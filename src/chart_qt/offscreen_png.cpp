#include "chart_qt/offscreen_png.h"

#include <QGuiApplication>
#include <memory>

#include "chart_qt/chart_painter.h"

namespace kelvora {
namespace {

// Without a desktop session (a cron job, a CI runner) Qt warns that it has no runtime folder;
// fonts and pictures need none, so that one warning is not passed on to the user's stderr.
QtMessageHandler previousHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths: "))) return;
  if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

std::optional<std::string> OffscreenPng(const DisplayList& list) {
  if (QGuiApplication::instance()) return EncodePng(RenderChart(list));
  int argc = 1;
  char name[] = "kelvora-cli";
  char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  previousHandler = qInstallMessageHandler(QuietHandler);
  std::optional<std::string> png;
  {
    // Lives only while the picture is drawn: gone again before the program ends.
    QGuiApplication app(argc, argv);
    png = EncodePng(RenderChart(list));
  }
  qInstallMessageHandler(previousHandler);
  return png;
}

}  // namespace kelvora
