#include "GridStyleFrame.h"

#include "AmbIniFile.h"
#include "CustomGridStyle.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
const char* const kModeNames[] = {"Нет", "Цветом", "Шрифтом", "Цветом и шрифтом"};

QString ColorKey(int I) { return QStringLiteral("Color") + QChar(QLatin1Char('A').unicode() + I); }
}  // namespace

TGridStyleFrame::TGridStyleFrame(QWidget* Parent) : QFrame(Parent) {
  setObjectName(QStringLiteral("GridStyleFrame"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  pMain = new QFrame(this);
  pMain->setObjectName(QStringLiteral("pMain"));
  pMain->setFrameShape(QFrame::StyledPanel);
  outer->addWidget(pMain);
  auto* layout = new QVBoxLayout(pMain);
  lCaption = new QLabel(pMain);
  lCaption->setObjectName(QStringLiteral("lCaption"));
  layout->addWidget(lCaption);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);

  GroupType = new QGroupBox(QStringLiteral(" Тип "), pMain);
  auto* typeLayout = new QHBoxLayout(GroupType);
  cbType = new QComboBox(GroupType);
  cbType->setObjectName(QStringLiteral("cbType"));
  for (const char* n : kModeNames) cbType->addItem(QString::fromUtf8(n));
  typeLayout->addWidget(cbType);
  row->addWidget(GroupType);

  GroupColor = new QGroupBox(QStringLiteral(" Цвет "), pMain);
  auto* colorLayout = new QHBoxLayout(GroupColor);
  sColor = new QFrame(GroupColor);
  sColor->setObjectName(QStringLiteral("sColor"));
  sColor->setFixedSize(24, 18);
  sColor->setFrameShape(QFrame::Box);
  sColor->setAutoFillBackground(true);
  BtnColor = new QPushButton(QStringLiteral("Выбрать"), GroupColor);
  BtnColor->setObjectName(QStringLiteral("BtnColor"));
  colorLayout->addWidget(sColor);
  colorLayout->addWidget(BtnColor);
  row->addWidget(GroupColor);

  GroupStyle = new QGroupBox(QStringLiteral(" Стиль "), pMain);
  auto* styleLayout = new QHBoxLayout(GroupStyle);
  const auto check = [this, styleLayout](QCheckBox*& Box, const char* Name, const char* Text) {
    Box = new QCheckBox(QString::fromUtf8(Text), GroupStyle);
    Box->setObjectName(QLatin1String(Name));
    styleLayout->addWidget(Box);
    connect(Box, &QCheckBox::toggled, this, [this] { Refresh(); });
  };
  check(cbBold, "cbBold", "Ж");
  check(cbItalic, "cbItalic", "К");
  check(cbUnder, "cbUnder", "Ч");
  check(cbStrike, "cbStrike", "П");
  row->addWidget(GroupStyle);

  connect(cbType, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(BtnColor, &QPushButton::clicked, this, [this] { BtnColorClick(); });
  Refresh();
}

void TGridStyleFrame::SetColor(TColor Value) {
  Color = Value;
  Refresh();
}

void TGridStyleFrame::SetFontStyle(TFontStyles Bits) {
  FUpdating = true;
  cbBold->setChecked(Bits & fsBold);
  cbItalic->setChecked(Bits & fsItalic);
  cbUnder->setChecked(Bits & fsUnderline);
  cbStrike->setChecked(Bits & fsStrikeOut);
  FUpdating = false;
  Refresh();
}

void TGridStyleFrame::SetModes(const QList<int>& Modes) {
  FUpdating = true;
  FModes = Modes;
  cbType->clear();
  for (int m : Modes) cbType->addItem(QString::fromUtf8(kModeNames[m]));
  FUpdating = false;
}

void TGridStyleFrame::SetMode(int Value) {
  const int pos = FModes.indexOf(Value);
  cbType->setCurrentIndex(pos < 0 ? 0 : pos);
  Refresh();
}

void TGridStyleFrame::Refresh() {
  if (FUpdating) return;
  QPalette sample = sColor->palette();
  sample.setColor(QPalette::Window, ColorToQColor(Color, &palette()));
  sColor->setPalette(sample);
  FontStyle = (cbBold->isChecked() ? fsBold : 0) | (cbItalic->isChecked() ? fsItalic : 0) |
              (cbUnder->isChecked() ? fsUnderline : 0) | (cbStrike->isChecked() ? fsStrikeOut : 0);
  const int pos = cbType->currentIndex();
  Mode = pos >= 0 && pos < FModes.size() ? FModes.at(pos) : 0;
  QFont f = font();
  QPalette pal = palette();
  if (Mode == 2 || Mode == 3) {
    f.setBold(FontStyle & fsBold);
    f.setItalic(FontStyle & fsItalic);
    f.setUnderline(FontStyle & fsUnderline);
    f.setStrikeOut(FontStyle & fsStrikeOut);
  }
  if (Mode == 1 || Mode == 3) pal.setColor(QPalette::WindowText, ColorToQColor(Color, &palette()));
  lCaption->setFont(f);
  lCaption->setPalette(pal);
}

void TGridStyleFrame::BtnColorClick() {
  QColorDialog* dialog = ColorDialog;
  QColorDialog own;
  if (!dialog) dialog = &own;
  dialog->setCurrentColor(ColorToQColor(Color, &palette()));
  if (dialog->exec() != QDialog::Accepted) return;
  Color = QColorToColor(dialog->selectedColor());
  Refresh();
}

void AddStyleFrames(QWidget* Parent, QBoxLayout* Layout, QColorDialog* Dialog, const TCustomGridStyle& Style,
                    TGridStyleFrame** Frames, int Count) {
  for (int i = 0; i < Count && i < Style.Count(); ++i) {
    Frames[i] = new TGridStyleFrame(Parent);
    Frames[i]->setObjectName(QStringLiteral("GridStyleFrame") + QString::number(i + 1));
    Frames[i]->lCaption->setText(Style.GetItem(i)->Name);
    Frames[i]->ColorDialog = Dialog;
    Layout->addWidget(Frames[i]);
  }
}

void ShowStyleFrames(const TCustomGridStyle& Style, TGridStyleFrame* const* Frames, int Count) {
  for (int i = 0; i < Count; ++i) {
    TColor color = clWindowText;
    TFontStyles font = 0;
    Style.GetState(i, color, font);
    Frames[i]->SetColor(color);
    Frames[i]->SetFontStyle(font);
    Frames[i]->SetMode(Style.GetMode(i));
  }
}

void TakeStyleFrames(TCustomGridStyle& Style, TGridStyleFrame* const* Frames, int Count) {
  for (int i = 0; i < Count; ++i) {
    Style.SetColor(i, Frames[i]->Color);
    Style.SetStyle(i, Frames[i]->FontStyle);
    Style.SetMode(i, Frames[i]->Mode);
  }
}

void ReadCustomColors(TAmbIniFile* Ini, const QString& Section) {
  if (!Ini) return;
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    bool ok = false;
    const uint rgba = Ini->ReadString(Section, ColorKey(i), QString()).toUInt(&ok, 16);
    if (ok) QColorDialog::setCustomColor(i, QColor::fromRgba(rgba));
  }
}

void WriteCustomColors(TAmbIniFile* Ini, const QString& Section) {
  if (!Ini) return;
  Ini->EraseSection(Section);
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    const QString text = QString::number(QColorDialog::customColor(i).rgba(), 16).toUpper();
    if (text != QLatin1String("FFFFFFFF")) Ini->WriteString(Section, ColorKey(i), text);
  }
}
