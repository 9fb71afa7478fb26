/*
 * Builds the extraction form and carries text between its widgets and the presenter. The
 * constructor lays out one row per field, then the summary and the buttons, and connects the
 * clicks to presenter calls. The presenter answers through the view overrides below, which read
 * and write the boxes, append to the summary or open a modal box with this dialog as parent.
 */
#include "ui/extract_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart_qt/qt_text.h"
#include "form/captions.h"
#include "ui/dialogs.h"

namespace kelvora {
namespace {

// Object names, indexed by ExtractField like kExtractFieldCaptions and kHints, so all three must
// keep the order of the enum: the constructor walks them with one index.
constexpr const char* kFieldNames[] = {"Skeleton", "Output",  "PollDate", "Open",
                                       "Close",    "PerPost", "Markers"};
// Stops the build when a field is added without a name; it checks the count, not the order.
static_assert(std::size(kFieldNames) == kExtractFieldCount);

// What a box takes, beside the short ones.
constexpr std::u16string_view kHints[] = {u"",
                                          u"",
                                          u"YYYY/MM/DD (空欄なら書き込みの多い日)",
                                          u"H:MM:SS",
                                          u"H:MM:SS (この秒まで)",
                                          u"名前の数 (予選なら 10 など)",
                                          u"始め,終わり"};
static_assert(std::size(kHints) == kExtractFieldCount);

}  // namespace

// presenter_ is given this dialog as its view while fields_ still holds null pointers; the boxes
// are made in the body.
ExtractDialog::ExtractDialog(Dialogs& dialogs, TextFiles& files,
                             ExtractPresenter::Extraction extraction, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), presenter_(*this, files, std::move(extraction)) {
  setObjectName(QStringLiteral("ExtractDialog"));
  setWindowTitle(QStringLiteral("票の抽出"));
  auto* grid = new QGridLayout;
  for (std::size_t f = 0; f < kExtractFieldCount; ++f) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(kFieldNames[f]));
    auto* label = new QLabel(ToQString(kExtractFieldCaptions[f]), this);
    label->setBuddy(box);
    fields_[f] = box;
    const int row = static_cast<int>(f);
    grid->addWidget(label, row, 0);
    // The path rows let the box span columns 1 and 2 and leave column 3 for the browse button. The
    // other rows put a short box in column 1 and its hint in column 2.
    if (f <= std::size_t(ExtractField::kOutput)) {
      grid->addWidget(box, row, 1, 1, 2);
    } else {
      // Twice the width of a date in the current font, so the limit follows the font size.
      box->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) * 2);
      grid->addWidget(box, row, 1);
      grid->addWidget(new QLabel(ToQString(kHints[f]), this), row, 2);
    }
  }
  SkeletonButton = new QPushButton(ToQString(captions::kBrowse), this);
  SkeletonButton->setObjectName(QStringLiteral("SkeletonButton"));
  OutputButton = new QPushButton(ToQString(captions::kBrowse), this);
  OutputButton->setObjectName(QStringLiteral("OutputButton"));
  grid->addWidget(SkeletonButton, 0, 3);
  grid->addWidget(OutputButton, 1, 3);
  // Extra width goes to column 2, which widens the path boxes spanning it while the short boxes
  // keep to their maximum.
  grid->setColumnStretch(2, 1);

  Summary = new QPlainTextEdit(this);
  Summary->setObjectName(QStringLiteral("Summary"));
  Summary->setReadOnly(true);
  Summary->setAccessibleName(ToQString(captions::kSummary));
  auto* buttons = new QDialogButtonBox(this);
  // ActionRole neither accepts nor rejects, so a click runs the presenter and leaves the dialog
  // open. RejectRole on the close button is what raises the rejected signal connected below.
  RunButton = buttons->addButton(ToQString(captions::kRunExtraction), QDialogButtonBox::ActionRole);
  RunButton->setObjectName(QStringLiteral("RunButton"));
  RunButton->setDefault(true);
  CloseButton = buttons->addButton(ToQString(captions::kClose), QDialogButtonBox::RejectRole);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(ToQString(captions::kSummary), this));
  layout->addWidget(Summary, 1);
  layout->addWidget(buttons);
  resize(640, 560);  // room for the whole summary of an extraction

  connect(SkeletonButton, &QPushButton::clicked, this, [this] { presenter_.PickSkeleton(); });
  connect(OutputButton, &QPushButton::clicked, this, [this] { presenter_.PickOutput(); });
  connect(RunButton, &QPushButton::clicked, this, [this] { presenter_.Run(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Members are destroyed before the child widgets, which the QWidget base deletes: presenter_
// first, then waitCursor_, which takes off a cursor still on.
ExtractDialog::~ExtractDialog() = default;

std::u16string ExtractDialog::FieldText(ExtractField field) const {
  return Field(field)->text().toStdU16String();
}

void ExtractDialog::SetFieldText(ExtractField field, std::u16string_view text) {
  Field(field)->setText(ToQString(text));
}

// Selecting the whole text lets the next keystroke replace the value.
void ExtractDialog::FocusField(ExtractField field) {
  Field(field)->setFocus();
  Field(field)->selectAll();
}

void ExtractDialog::ClearStatus() {
  Summary->clear();
}

// Each call adds its own paragraph, so the text needs no line break at its end.
void ExtractDialog::PrintLine(std::u16string_view text) {
  Summary->appendPlainText(ToQString(text));
}

std::optional<std::u16string> ExtractDialog::OpenFile(std::u16string_view startFile,
                                                      std::span<const FileFilter> filters,
                                                      std::size_t preselected) {
  return dialogs_.OpenFile(this, startFile, filters, preselected);
}

std::optional<SaveChoice> ExtractDialog::SaveFile(std::u16string_view startFile,
                                                  std::span<const FileFilter> filters,
                                                  std::size_t preselected) {
  return dialogs_.SaveFile(this, startFile, filters, preselected);
}

void ExtractDialog::Message(std::u16string_view text) {
  dialogs_.Message(this, text);
}

bool ExtractDialog::Question(std::u16string_view text) {
  return dialogs_.Question(this, text);
}

// Repeating a value changes nothing: true, true, false sets one override cursor and takes that one
// off.
void ExtractDialog::SetBusy(bool busy) {
  waitCursor_.Set(busy);
}

}  // namespace kelvora
