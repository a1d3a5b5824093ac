/*
 * Lets the user try highlighter colours, styles and a font on a sample text.
 * EditHighlighterSettings fills the window from the memo's highlighter, shows it modally, and only
 * after OK saves the result and copies it back. Inside the window the sample highlighter's
 * Attributes are the working state, and the current list row is the index into them. The editing
 * handlers copy that vector, change one entry and hand the whole set back through SetAttributes.
 * Cancelling drops the window with its changes, so the memo and the stored settings stay as they
 * were.
 */
#include "FormEdtSet.h"

#include "AmbIniFile.h"
#include "FormulaPage.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "SmHintData.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {

QString ColorsSection() { return QStringLiteral("SetEditForm_CustomColors"); }
// Slot numbers become letters: 0 gives ColorA and 15 gives ColorP.
QString ColorKey(int I) { return QStringLiteral("Color") + QChar(QLatin1Char('A').unicode() + I); }

}  // namespace

TSetEditForm::TSetEditForm(const QString& Section, QWidget* Parent) : TAmbForm(Parent), Section(Section) {
  setObjectName(QStringLiteral("SetEditForm"));
  setWindowTitle(QStringLiteral("Настройка редактора"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* params = new QGroupBox(QStringLiteral("Параметры"), this);
  auto* pv = new QVBoxLayout(params);
  eParams = new QListWidget(params);
  eParams->setObjectName(QStringLiteral("eParams"));
  pv->addWidget(eParams);
  top->addWidget(params, 1);

  auto* right = new QGridLayout;
  auto swatch = [this](QLabel*& Label, QPushButton*& Button, const char* Caption, int Row, QGridLayout* Grid) {
    Grid->addWidget(new QLabel(QString::fromUtf8(Caption), this), Row, 0);
    Label = new QLabel(this);
    Label->setFixedSize(40, 18);
    Label->setFrameShape(QFrame::Box);
    Label->setAutoFillBackground(true);
    Grid->addWidget(Label, Row, 1);
    Button = new QPushButton(QStringLiteral("Выбрать"), this);
    Grid->addWidget(Button, Row, 2);
  };
  swatch(ForeSwatch, BtnFore, "Тон:", 0, right);
  swatch(BackSwatch, BtnBack, "Фон:", 1, right);
  BtnFore->setObjectName(QStringLiteral("BtnFore"));
  BtnBack->setObjectName(QStringLiteral("BtnBack"));
  auto* styles = new QHBoxLayout;
  cbBold = new QCheckBox(QStringLiteral("Ж"), this);
  cbItalic = new QCheckBox(QStringLiteral("К"), this);
  cbUnderline = new QCheckBox(QStringLiteral("Ч"), this);
  cbStrikeOut = new QCheckBox(QStringLiteral("П"), this);
  for (QCheckBox* c : {cbBold, cbItalic, cbUnderline, cbStrikeOut}) {
    styles->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this] { TakeAttribute(); });
  }
  right->addLayout(styles, 2, 0, 1, 3);
  BtnFont = new QPushButton(QStringLiteral("Шрифт"), this);
  BtnFont->setObjectName(QStringLiteral("BtnFont"));
  right->addWidget(BtnFont, 3, 0, 1, 3);
  cbHint = new QCheckBox(QStringLiteral("Подсказка на щелчок"), this);
  cbHint->setObjectName(QStringLiteral("cbHint"));
  right->addWidget(cbHint, 4, 0, 1, 3);
  right->setRowStretch(5, 1);
  top->addLayout(right);
  v->addLayout(top);

  Sample = new QPlainTextEdit(this);
  Sample->setObjectName(QStringLiteral("Sample"));
  Sample->setReadOnly(true);
  SampleHL = new TSynZrplSyn(Sample->document());
  Sample->setPlainText(QStringLiteral("// пример раскраски\nпеременная_;\n{\n  если аргумент == 0 то\n    СуммаВсего =  СумРазд(аргумент);\n"
                                      "  иначе\n    СуммаВсего = СуммаБазовая + СуммаЗарплаты;\n\n  Печать('печать сообщения');\n"
                                      "  Печать(СуммаВсего);\n}"));
  v->addWidget(Sample, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnOk = new QPushButton(QStringLiteral("Применить"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnCancel = new QPushButton(QStringLiteral("Отказ"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  v->addLayout(buttons);
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);

  // Rows are added in the order of Attributes and must stay unsorted, as the row number is used
  // directly as the index.
  for (const TZrplAttr& a : SampleHL->Attributes) eParams->addItem(a.Name);
  connect(eParams, &QListWidget::currentRowChanged, this, [this] { ShowAttribute(); });
  connect(BtnFore, &QPushButton::clicked, this, [this] { ChooseColor(true); });
  connect(BtnBack, &QPushButton::clicked, this, [this] { ChooseColor(false); });
  connect(BtnFont, &QPushButton::clicked, this, [this] {
    // The font changes on the sample alone; WriteSettings and the memo take it from there after
    // OK.
    QFont f = Sample->font();
    if (Prompter()->ChooseFont(f)) Sample->setFont(f);
  });

  TAmbIniFile* ini = ShellUserSettingsFile();
  // The list gets sixteen entries even without a settings file, FFFFFFFF standing for a slot with
  // no stored colour.
  for (int i = 0; i < 16; ++i)
    CustomColors << (ini ? ini->ReadString(ColorsSection(), ColorKey(i), QStringLiteral("FFFFFFFF")) : QStringLiteral("FFFFFFFF"));
  resize(520, 460);
}

void TSetEditForm::PaintSwatches() {
  const int row = eParams->currentRow();
  if (row < 0) return;
  const TZrplAttr& a = SampleHL->Attributes.at(size_t(row));
  for (auto [label, color] : {std::pair{ForeSwatch, a.Foreground}, std::pair{BackSwatch, a.Background}}) {
    QPalette p = label->palette();
    // An invalid colour means the attribute sets none: the swatch takes the form's own background
    // and says so in words.
    p.setColor(QPalette::Window, color.isValid() ? color : palette().color(QPalette::Window));
    label->setPalette(p);
    label->setText(color.isValid() ? QString() : QStringLiteral("нет"));
  }
}

void TSetEditForm::ShowAttribute() {
  const int row = eParams->currentRow();
  if (row < 0) return;
  const TZrplAttr& a = SampleHL->Attributes.at(size_t(row));
  // setChecked emits toggled, which runs TakeAttribute. Without the flag, going from a bold italic
  // row to a plain one would clear Bold first, and TakeAttribute would then store the old italic
  // tick in the new row.
  FShowing = true;
  cbBold->setChecked(a.Bold);
  cbItalic->setChecked(a.Italic);
  cbUnderline->setChecked(a.Underline);
  cbStrikeOut->setChecked(a.StrikeOut);
  FShowing = false;
  PaintSwatches();
}

void TSetEditForm::TakeAttribute() {
  const int row = eParams->currentRow();
  if (FShowing || row < 0) return;
  std::vector<TZrplAttr> attrs = SampleHL->Attributes;
  TZrplAttr& a = attrs[size_t(row)];
  a.Bold = cbBold->isChecked();
  a.Italic = cbItalic->isChecked();
  a.Underline = cbUnderline->isChecked();
  a.StrikeOut = cbStrikeOut->isChecked();
  SampleHL->SetAttributes(attrs);
}

void TSetEditForm::ChooseColor(bool Foreground) {
  const int row = eParams->currentRow();
  if (row < 0) return;
  std::vector<TZrplAttr> attrs = SampleHL->Attributes;
  TZrplAttr& a = attrs[size_t(row)];
  QColorDialog dlg(Foreground ? a.Foreground : a.Background, this);
  // Custom colours are static in QColorDialog, shared by its instances across the program, so the
  // user's slots are put in before the dialog opens.
  for (int i = 0; i < CustomColors.size() && i < QColorDialog::customCount(); ++i) {
    bool ok = false;
    const uint v = CustomColors.at(i).toUInt(&ok, 16);
    // FFFFFFFF parses without error as an unsigned 32-bit number, so ok alone would let it
    // through; the upper bound drops it, while FF (255) passes.
    if (ok && v <= 0xFFFFFF) QColorDialog::setCustomColor(i, IntToColor(int(v)));
  }
  if (dlg.exec() != QDialog::Accepted) return;
  (Foreground ? a.Foreground : a.Background) = dlg.selectedColor();
  for (int i = 0; i < CustomColors.size() && i < QColorDialog::customCount(); ++i) {
    const QColor c = QColorDialog::customColor(i);
    // Qt fills unused slots with white, so a white slot counts as empty and leaves the entry
    // alone. The hex text has no leading zeros, which toUInt does not need.
    if (c.isValid() && c != QColor(Qt::white)) CustomColors[i] = QString::number(ColorToInt(c), 16).toUpper();
  }
  SampleHL->SetAttributes(attrs);
  PaintSwatches();
}

void TSetEditForm::WriteSettings() {
  TAmbIniFile* ini = ShellUserSettingsFile();
  // Without the per-user file nothing is saved, yet EditHighlighterSettings still applies the
  // choices to the memo.
  if (!ini) return;
  // Erased first so that a value put back to its default leaves no old key. Any further key kept
  // in this section must be written again below, or OK loses it.
  ini->EraseSection(Section);
  const std::vector<TZrplAttr> defaults = TSynZrplSyn::DefaultAttributes();
  for (size_t i = 0; i < defaults.size(); ++i) {
    // Attributes and defaults are paired by position, so both need the same order; at() throws if
    // the highlighter has fewer entries than the defaults.
    const TZrplAttr& a = SampleHL->Attributes.at(i);
    const TZrplAttr& d = defaults.at(i);
    ini->WriteIntegerUnlessDefault(Section, a.Name + QStringLiteral("_Foreground"), ColorToInt(a.Foreground), ColorToInt(d.Foreground));
    ini->WriteIntegerUnlessDefault(Section, a.Name + QStringLiteral("_Background"), ColorToInt(a.Background), ColorToInt(d.Background));
    ini->WriteStringUnlessDefault(Section, a.Name + QStringLiteral("_Style"), StyleText(a), StyleText(d));
  }
  const QFont f = Sample->font();
  ini->WriteStringUnlessDefault(Section, QStringLiteral("Font.Name"), f.family(), QStringLiteral("Courier New"));
  ini->WriteIntegerUnlessDefault(Section, QStringLiteral("Font.CharSet"), FontCharSet, 204);
  ini->WriteIntegerUnlessDefault(Section, QStringLiteral("Font.Size"), f.pointSize(), 10);
  ini->WriteBoolUnlessDefault(Section, QStringLiteral("Hint"), cbHint->isChecked(), true);
  // The custom colours have a section of their own, not tied to Section, so editors with different
  // sections share one palette.
  ini->EraseSection(ColorsSection());
  for (int i = 0; i < CustomColors.size(); ++i)
    ini->WriteStringUnlessDefault(ColorsSection(), ColorKey(i), CustomColors.at(i), QStringLiteral("FFFFFFFF"));
}

void EditHighlighterSettings(QPlainTextEdit* Memo, const QString& Section) {
  auto* hl = Memo ? Memo->document()->findChild<TSynZrplSyn*>() : nullptr;
  if (!hl) return;
  TSetEditForm form(Section, Memo->window());
  form.SampleHL->SetAttributes(hl->Attributes);
  // The sample colours the words as the memo does.
  form.SampleHL->SetProcWords(hl->ProcWords());
  form.SampleHL->SetVarWords(hl->VarWords());
  form.SampleHL->SetExtWords(hl->ExtWords());
  form.Sample->setFont(Memo->font());
  // A disabled box still shows the stored value and WriteSettings saves it again, so the setting
  // survives while the box is unavailable.
  form.cbHint->setEnabled(SmHintData().LoadComments());
  TAmbIniFile* ini = ShellUserSettingsFile();
  form.cbHint->setChecked(ini ? ini->ReadBool(Section, QStringLiteral("Hint"), true) : true);
  // Selecting the row runs ShowAttribute, which reads SampleHL, so the memo's attributes must be
  // in place by now.
  form.eParams->setCurrentRow(0);
  if (form.ShowModal() != mrOk) return;
  form.WriteSettings();
  hl->SetAttributes(form.SampleHL->Attributes);
  Memo->setFont(form.Sample->font());
  Memo->viewport()->update();
}
