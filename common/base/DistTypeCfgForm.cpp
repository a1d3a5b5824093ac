/*
 * Edits a grid style in a dialog with one frame per item. EditGridStyle loads the style if needed,
 * Fill copies its items into frames, and after OK Apply copies the frames back and saves. The
 * frames hold copies, so cancelling leaves the items as they were. The frame's tag property
 * carries the item index that links the two sides. A static initializer installs EditGridStyle as
 * the style's edit hook.
 */
#include "DistTypeCfgForm.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "CustomGridStyle.h"
#include "GridStyleFrame.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtGui/QShortcut>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Runs during static initialization. GridStyleEditHook gets its null as a constant before any such
// code runs, so the order of the source files cannot undo this assignment.
const bool GInstalled = [] {
  GridStyleEditHook = &EditGridStyle;
  return true;
}();

}  // namespace

TDistTypeCfgForm::TDistTypeCfgForm(QWidget* Parent) : TEditForm(Parent) {
  (void)GInstalled;
  setObjectName(QStringLiteral("DistTypeCfgForm"));
  setWindowTitle(QStringLiteral("Выделение"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  ScrollBox = new QScrollArea(ClientArea());
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setWidgetResizable(true);
  auto* inner = new QWidget(ScrollBox);
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  innerLayout->setSpacing(0);
  // The stretch stays last and pushes the frames to the top; Fill inserts in front of it.
  innerLayout->addStretch();
  ScrollBox->setWidget(inner);
  layout->addWidget(ScrollBox);
  ColorDialog = new QColorDialog(this);
  ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
  SpeedButton1 = new QToolButton(PanelBtn);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("По умолчанию"));
  SpeedButton1->setToolTip(QStringLiteral("F10"));
  if (auto* buttons = qobject_cast<QBoxLayout*>(PanelBtn->layout())) buttons->insertWidget(0, SpeedButton1);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, [this] { SpeedButton1Click(); });
  resize(580, 300);
}

QString TDistTypeCfgForm::CustomColorsSection() const {
  return (Style ? Style->GetSection() : QString()) + QStringLiteral("_CustomColors");
}

TGridStyleFrame* TDistTypeCfgForm::Frame(int Index) const {
  return Index >= 0 && Index < FFrames.size() ? FFrames.at(Index) : nullptr;
}

// AStyle must not be null and must outlive its use by the form, which keeps only the pointer. A
// second call would add a second set of frames.
void TDistTypeCfgForm::Fill(TCustomGridStyle* AStyle) {
  Style = AStyle;
  const bool colors = Style->AllowedKinds & 1;
  const bool fonts = Style->AllowedKinds & 2;
  auto* innerLayout = static_cast<QVBoxLayout*>(ScrollBox->widget()->layout());
  for (int i = 0; i < Style->Count(); ++i) {
    TStyleItem* item = Style->GetItem(i);
    auto* frame = new TGridStyleFrame(ScrollBox->widget());
    frame->setObjectName(QStringLiteral("GridStyleFrame") + QString::number(i));
    frame->setProperty("tag", i);
    frame->lCaption->setText(item->Name);
    frame->GroupColor->setVisible(colors);
    frame->GroupStyle->setVisible(fonts);
    frame->ColorDialog = ColorDialog;
    if (colors && fonts) {
      frame->SetColor(item->Color);
      frame->SetFontStyle(item->Style);
      frame->SetMode(item->Kind);
    } else {
      // With one kind allowed, a stored Kind that needs the other is shown as 0: for colours only,
      // Kind 2 or 3 becomes 0, and Apply then stores that 0.
      QList<int> modes{0};
      if (colors) modes << 1;
      if (fonts) modes << 2;
      frame->SetModes(modes);
      if (colors) {
        frame->SetColor(item->Color);
        frame->SetMode(item->Kind == 0 || item->Kind == 1 ? item->Kind : 0);
      }
      if (fonts) {
        frame->SetFontStyle(item->Style);
        frame->SetMode(item->Kind == 0 || item->Kind == 2 ? item->Kind : 0);
      }
    }
    innerLayout->insertWidget(innerLayout->count() - 1, frame);
    FFrames << frame;
  }
  // For up to five frames the form is sized to fit them; beyond that it keeps its height and the
  // box scrolls.
  if (Style->Count() <= 5 && !FFrames.isEmpty())
    resize(width(), Style->Count() * FFrames.first()->sizeHint().height() + PanelBtn->sizeHint().height() + 12);
  ReadCustomColors(UserSettingsFile(), CustomColorsSection());
}

void TDistTypeCfgForm::Apply() {
  if (!Style) return;
  for (TGridStyleFrame* frame : FFrames) {
    const int i = frame->property("tag").toInt();
    if (Style->AllowedKinds & 1) Style->SetColor(i, frame->Color);
    if (Style->AllowedKinds & 2) Style->SetStyle(i, frame->FontStyle);
    Style->SetMode(i, frame->Mode);
  }
  Style->Save();
  WriteCustomColors(UserSettingsFile(), CustomColorsSection());
}

void TDistTypeCfgForm::SpeedButton1Click() {
  if (!Style) return;
  for (int i = 0; i < Style->Count(); ++i) {
    TStyleItem* item = Style->GetItem(i);
    item->Kind = item->DefaultKind;
    item->Color = item->DefaultColor;
    item->Style = item->DefaultStyle;
    // The frames are reset too because closing with mrOk makes EditGridStyle call Apply, which
    // would otherwise copy the old frame values over the defaults.
    for (TGridStyleFrame* frame : FFrames)
      if (frame->property("tag").toInt() == i) {
        frame->SetColor(item->Color);
        frame->SetFontStyle(item->Style);
        frame->SetMode(item->Kind);
      }
  }
  // The items were written directly, past the setters that would note the change.
  Style->Modified = true;
  SetModalResult(mrOk);
}

bool EditGridStyle(TCustomGridStyle* Style) {
  if (!Style) return false;
  if (!Style->Loaded) Style->Load();
  TDistTypeCfgForm form;
  form.Fill(Style);
  if (form.ShowModal() != mrOk) return false;
  form.Apply();
  return true;
}
