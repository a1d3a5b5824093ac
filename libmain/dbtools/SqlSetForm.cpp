/*
 * Loads, edits and saves the look of the SQL editor. Settings go from the per-user ini file into
 * an editor when it opens, and from that editor into a modal form that has a preview editor of its
 * own. The form's controls write straight into the preview, which thus holds the working copy; on
 * OK the preview is saved to the file and copied to the calling editor, while on cancel both stay
 * as they were. Loading starts from built-in defaults and saving passes the same defaults along,
 * so the two sides must agree on key names and default values.
 */
#include "SqlSetForm.h"
#include "SqlEditor.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "FormEditStrings.h"
#include "Prompter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("SQLHLSets");
// The custom colours have a section of their own, so erasing kSection on a save leaves them alone.
const QString kCustomColors = QStringLiteral("SqlSetForm_CustomColors");

// Bold with underline gives "FSBOLD,FSUNDERLINE"; no style gives an empty text. The words must
// stay the ones StyleOf looks for, as the ini file carries them from one to the other.
QString StyleText(TFontStyles Style) {
  QStringList words;
  if (Style & fsBold) words << QStringLiteral("FSBOLD");
  if (Style & fsItalic) words << QStringLiteral("FSITALIC");
  if (Style & fsUnderline) words << QStringLiteral("FSUNDERLINE");
  if (Style & fsStrikeOut) words << QStringLiteral("FSSTRIKEOUT");
  return words.join(QLatin1Char(','));
}

// Looks for each word anywhere in the text, so case, order and separators do not matter and
// unknown words are ignored. "fsItalic, fsBold" gives bold and italic; a text with none of the
// words gives 0.
TFontStyles StyleOf(const QString& Text) {
  const QString t = Text.toUpper();
  TFontStyles s = 0;
  if (t.contains(QLatin1String("FSBOLD"))) s |= fsBold;
  if (t.contains(QLatin1String("FSITALIC"))) s |= fsItalic;
  if (t.contains(QLatin1String("FSUNDERLINE"))) s |= fsUnderline;
  if (t.contains(QLatin1String("FSSTRIKEOUT"))) s |= fsStrikeOut;
  return s;
}

// The colour dialog's custom colours, kept as the platform's numbers in hexadecimal.
void ReadCustomColors(TAmbIniFile& Ini) {
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    // Slots are lettered from A, so slot 2 is read from "ColorC". A missing key reads as
    // "FFFFFFFF", the mark of an unused slot.
    const QString v = Ini.ReadString(kCustomColors, QStringLiteral("Color") + QChar(u'A' + i), QStringLiteral("FFFFFFFF"));
    bool ok = false;
    const uint c = v.toUInt(&ok, 16);
    // "FFFFFFFF" is itself a valid hexadecimal number, so ok alone would not catch it and the text
    // is compared too. An unused slot and an unreadable text both become white. The slots belong
    // to QColorDialog and are shared by the whole program.
    QColorDialog::setCustomColor(i, ok && v.compare(QLatin1String("FFFFFFFF"), Qt::CaseInsensitive) != 0
                                        ? ColorToQColor(TColor(c))
                                        : QColor(Qt::white));
  }
}

void WriteCustomColors(TAmbIniFile& Ini) {
  // Slots that are white now are not written below, so without the erase their earlier colours
  // would stay in the file and come back on the next read.
  Ini.EraseSection(kCustomColors);
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    const QColor c = QColorDialog::customColor(i);
    // White is what the dialog holds in an unused slot.
    if (!c.isValid() || c.rgb() == QColor(Qt::white).rgb()) continue;
    // At least six digits, with leading zeros: the number 255 is written as "0000FF", which
    // ReadCustomColors parses back to 255.
    Ini.WriteString(kCustomColors, QStringLiteral("Color") + QChar(u'A' + i),
                    QString::asprintf("%06X", unsigned(QColorToColor(c))));
  }
}

QStringList SampleScript(const QStringList& Tables) {
  const QString box = QStringLiteral("/*") + QString(36, QLatin1Char('*')) + QStringLiteral("*/");
  QStringList lines{box,
                    QStringLiteral("/*     Скрипт, просто скрипт        */"),
                    box,
                    QString(),
                    QStringLiteral("DECLARE @Переменная INT"),
                    QStringLiteral("SELECT @Переменная = :Параметр"),
                    QString(),
                    QStringLiteral("CREATE TABLE #Временная_Таблица("),
                    QStringLiteral("  I INT NULL,"),
                    QStringLiteral("  Name VARCHAR(30) NULL)"),
                    QString(),
                    QStringLiteral("INSERT #Временная_Таблица(I,Name)"),
                    QStringLiteral("SELECT Code, Shifr + ' строка ' + Name"),
                    QStringLiteral("FROM Reference"),
                    QStringLiteral("WHERE Code > @Переменная AND Code <> 0")};
  // The table names are added to the sample so that the preview has words to show their colouring
  // on. With no names the heading is left out as well.
  if (!Tables.isEmpty()) {
    lines << QString() << QStringLiteral("Table names words:");
    for (const QString& t : Tables) lines << QStringLiteral("  ") + t;
  }
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void ApplySqlEditorSettings(TSqlEditor* Editor) {
  // Without an editor or a settings file nothing is touched, not even by the defaults below.
  if (!Editor) return;
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  TSqlHighlighter* hl = Editor->Highlighter();
  hl->SetTableNames(ini->ReadString(kSection, QStringLiteral("TableNamesList"), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts));
  try {
    // Starts from the defaults and passes each value as the fallback of its own key, so a key that
    // is absent from the file leaves the default in place. Keys are the kind's name plus a suffix;
    // renaming a kind cuts it off from its saved settings.
    std::vector<TSqlTokenKind> kinds = DefaultSqlTokenKinds();
    for (TSqlTokenKind& k : kinds) {
      k.Foreground = ini->ReadInteger(kSection, k.Name + QStringLiteral("_Foreground"), k.Foreground);
      k.Background = ini->ReadInteger(kSection, k.Name + QStringLiteral("_Background"), k.Background);
      k.Style = StyleOf(ini->ReadString(kSection, k.Name + QStringLiteral("_Style"), StyleText(k.Style)));
    }
    // The kinds are handed over in one go after the loop. An exception halfway drops the local
    // copy, and the gutter, edge and font are still read after it.
    hl->SetKinds(kinds);
  } catch (...) {
    // A token kind that cannot be read leaves the highlighter as it was.
  }
  // The fallbacks 30, clBtnFace and 80 must equal the defaults that SaveSqlEditorSettings passes;
  // otherwise a value left out as default would be read back as a different one.
  Editor->SetGutterWidth(ini->ReadInteger(kSection, QStringLiteral("Gutter"), 30));
  Editor->SetGutterColor(ini->ReadInteger(kSection, QStringLiteral("GutterColor"), clBtnFace));
  Editor->SetRightEdge(ini->ReadInteger(kSection, QStringLiteral("Edge"), 80));
  TFont font = Editor->EditorFont();
  // The font starts as the editor's own, which is kept when IniReadFont answers false.
  if (IniReadFont(*ini, font, QStringLiteral("Font"), QStringLiteral("SQLEdit"))) Editor->SetEditorFont(font);
}

void SaveSqlEditorSettings(TAmbIniFile& Ini, const TSqlEditor& Editor) {
  // Erased first, so that a setting that has gone back to its default leaves no old entry behind
  // to override it.
  Ini.EraseSection(kSection);
  Ini.WriteString(kSection, QStringLiteral("TableNamesList"), Editor.Highlighter()->TableNames().join(QLatin1Char(';')));
  const std::vector<TSqlTokenKind> defaults = DefaultSqlTokenKinds();
  for (const TSqlTokenKind& k : Editor.Highlighter()->Kinds()) {
    // The defaults are matched by name, not by position. A kind whose name is not among them is
    // compared with a freshly constructed TSqlTokenKind.
    TSqlTokenKind d;
    for (const TSqlTokenKind& x : defaults)
      if (x.Name == k.Name) d = x;
    Ini.WriteIntegerUnlessDefault(kSection, k.Name + QStringLiteral("_Foreground"), k.Foreground, d.Foreground);
    Ini.WriteIntegerUnlessDefault(kSection, k.Name + QStringLiteral("_Background"), k.Background, d.Background);
    Ini.WriteStringUnlessDefault(kSection, k.Name + QStringLiteral("_Style"), StyleText(k.Style), StyleText(d.Style));
  }
  IniWriteFont(Ini, Editor.EditorFont(), QStringLiteral("Font"), QStringLiteral("SQLEdit"));
  Ini.WriteIntegerUnlessDefault(kSection, QStringLiteral("Gutter"), Editor.GutterWidth(), 30);
  Ini.WriteIntegerUnlessDefault(kSection, QStringLiteral("Edge"), Editor.RightEdge(), 80);
  Ini.WriteIntegerUnlessDefault(kSection, QStringLiteral("GutterColor"), Editor.GutterColor(), clBtnFace);
}

bool EditSqlEditorSettings(TSqlEditor* Editor) {
  if (!Editor) return false;
  TSqlSetForm form(Editor->window());
  // Done before the dialog opens, as the colour chooser shows the slots held by QColorDialog.
  // Reading again on each opening also replaces slots changed in a cancelled session with the
  // stored ones.
  if (TAmbIniFile* ini = UserSettingsFile()) ReadCustomColors(*ini);
  form.LoadFrom(*Editor);
  if (form.ShowModal() != mrOk) return false;
  // What is saved is the preview, since Editor takes the new settings further down. Without a
  // settings file the choice still reaches Editor but is not stored.
  if (TAmbIniFile* ini = UserSettingsFile()) {
    SaveSqlEditorSettings(*ini, *form.eSql);
    WriteCustomColors(*ini);
  }
  form.ApplyTo(*Editor);
  Editor->viewport()->update();
  return true;
}

// ---------------------------------------------------------------------------------------------

TUpDownEdit::TUpDownEdit(QWidget* Parent) : QSpinBox(Parent) {
  // One typed change can raise both signals, so a receiver of Changed must cope with getting the
  // same number twice.
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] { emit Changed(Value()); });
  // A value set by code does not pass through the text's signal.
  connect(this, &QSpinBox::valueChanged, this, [this] { emit Changed(Value()); });
}

// Works from the text rather than value(), so a half-typed entry already counts: "-" gives 0 and
// "12" gives 12. A text that toInt cannot read falls back to the spin box's last value.
int TUpDownEdit::Value() const {
  const QString t = lineEdit()->text().trimmed();
  if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+")) return 0;
  bool ok = false;
  const int v = t.toInt(&ok);
  return ok ? v : value();
}

QValidator::State TUpDownEdit::validate(QString& Text, int& Pos) const {
  const QString t = Text.trimmed();
  // QSpinBox itself treats these texts as unfinished and would put the previous number back when
  // editing ends. As Acceptable they go on to valueFromText, which makes them 0; the form's ranges
  // both start at -1 and so include it.
  if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+")) return QValidator::Acceptable;
  return QSpinBox::validate(Text, Pos);
}

// Must treat the same texts as validate and Value do, or the spin box's number and the one sent by
// Changed would differ.
int TUpDownEdit::valueFromText(const QString& Text) const {
  const QString t = Text.trimmed();
  if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+")) return 0;
  return QSpinBox::valueFromText(Text);
}

std::function<bool(TColor&, QWidget*)> TSqlSetForm::ChooseColor = [](TColor& Color, QWidget* Parent) {
  QColor start = ColorToQColor(Color);
  // A colour with no valid QColor opens the dialog on white. Cancelling returns an invalid colour,
  // and then Color keeps its value.
  const QColor c = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), Parent);
  if (!c.isValid()) return false;
  Color = QColorToColor(c);
  return true;
};

TSqlSetForm::TSqlSetForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("SqlSetForm"));
  setWindowTitle(QStringLiteral("Настройка редактора"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);

  auto* gParams = new QGroupBox(QStringLiteral(" Параметры "), this);
  auto* lp = new QVBoxLayout(gParams);
  eParams = new QListWidget(gParams);
  eParams->setObjectName(QStringLiteral("eParams"));
  lp->addWidget(eParams);
  top->addWidget(gParams, 1);

  auto* right = new QVBoxLayout;
  top->addLayout(right);
  auto* gColor = new QGroupBox(QStringLiteral(" Цвет "), this);
  auto* lc = new QGridLayout(gColor);
  auto makeSwatch = [this](const char* Name) {
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(Name));
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    f->setMinimumSize(40, 20);
    // Needed for Paint, which sets the palette's Window colour: without the fill a plain frame
    // would not draw it.
    f->setAutoFillBackground(true);
    return f;
  };
  auto makeButton = [this](const char* Name, const QString& Text) {
    auto* b = new QPushButton(Text, this);
    b->setObjectName(QString::fromLatin1(Name));
    // In a Qt dialog Enter presses an auto-default button; turning this off keeps Enter in a
    // number field from setting off one of these.
    b->setAutoDefault(false);
    return b;
  };
  sForeColor = makeSwatch("sForeColor");
  sBackColor = makeSwatch("sBackColor");
  BtnForeColor = makeButton("BtnForeColor", QStringLiteral("Выбрать"));
  BtnBackColor = makeButton("BtnBackColor", QStringLiteral("Выбрать"));
  lc->addWidget(new QLabel(QStringLiteral("Тон:"), gColor), 0, 0);
  lc->addWidget(sForeColor, 0, 1);
  lc->addWidget(BtnForeColor, 0, 2);
  lc->addWidget(new QLabel(QStringLiteral("Фон:"), gColor), 1, 0);
  lc->addWidget(sBackColor, 1, 1);
  lc->addWidget(BtnBackColor, 1, 2);
  right->addWidget(gColor);

  auto* gStyle = new QGroupBox(QStringLiteral(" Стиль "), this);
  auto* ls = new QHBoxLayout(gStyle);
  // Each box shows its caption in the style it switches on.
  auto makeCheck = [gStyle, ls](const char* Name, const QString& Text, bool Bold, bool Italic, bool Under, bool Strike) {
    auto* c = new QCheckBox(Text, gStyle);
    c->setObjectName(QString::fromLatin1(Name));
    QFont f = c->font();
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Under);
    f.setStrikeOut(Strike);
    c->setFont(f);
    ls->addWidget(c);
    return c;
  };
  cbBold = makeCheck("cbBold", QStringLiteral("Ж"), true, false, false, false);
  cbItalic = makeCheck("cbItalic", QStringLiteral("К"), false, true, false, false);
  cbUnder = makeCheck("cbUnder", QStringLiteral("Ч"), false, false, true, false);
  cbStrike = makeCheck("cbStrike", QStringLiteral("П"), false, false, false, true);
  right->addWidget(gStyle);

  auto* gBounds = new QGroupBox(QStringLiteral(" Границы "), this);
  auto* lb = new QGridLayout(gBounds);
  eGutter = new TUpDownEdit(gBounds);
  eGutter->setObjectName(QStringLiteral("eGutter"));
  // LoadFrom tests against the same limits, -1 to 200 here and -1 to 300 for the edge; change them
  // together.
  eGutter->setRange(-1, 200);
  eEdge = new TUpDownEdit(gBounds);
  eEdge->setObjectName(QStringLiteral("eEdge"));
  eEdge->setRange(-1, 300);
  sGuteColor = makeSwatch("sGuteColor");
  BtnGuteColor = makeButton("BtnGuteColor", QStringLiteral("Выбрать"));
  lb->addWidget(new QLabel(QStringLiteral("Левая"), gBounds), 0, 0);
  lb->addWidget(eGutter, 0, 1);
  lb->addWidget(new QLabel(QStringLiteral("Правая"), gBounds), 0, 2);
  lb->addWidget(eEdge, 0, 3);
  lb->addWidget(new QLabel(QStringLiteral("Цвет границ"), gBounds), 1, 0);
  lb->addWidget(sGuteColor, 1, 1);
  lb->addWidget(BtnGuteColor, 1, 2, 1, 2);
  right->addWidget(gBounds);

  auto* lButtons = new QHBoxLayout;
  BtnTables = makeButton("BtnTables", QStringLiteral("Table names words"));
  BtnEdit = makeButton("BtnEdit", QStringLiteral("Шрифт редактора"));
  lButtons->addWidget(BtnTables);
  lButtons->addWidget(BtnEdit);
  right->addLayout(lButtons);
  right->addStretch(1);

  eSql = new TSqlEditor(this);
  eSql->setObjectName(QStringLiteral("eSql"));
  eSql->setMinimumHeight(230);
  root->addWidget(eSql, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  BtnOk = makeButton("BtnOk", QStringLiteral("Применить"));
  BtnCancel = makeButton("BtnCancel", QStringLiteral("Отказ"));
  bottom->addWidget(BtnOk);
  bottom->addWidget(BtnCancel);
  root->addLayout(bottom);
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);

  // Connected after all the widgets exist, because the handlers use several of them. Changes go
  // into eSql at once, so OK has nothing left to collect from the controls.
  connect(eParams, &QListWidget::currentRowChanged, this, [this] { ShowKind(); });
  connect(BtnForeColor, &QPushButton::clicked, this, [this] { PickColor(true); });
  connect(BtnBackColor, &QPushButton::clicked, this, [this] { PickColor(false); });
  for (QCheckBox* c : {cbBold, cbItalic, cbUnder, cbStrike}) connect(c, &QCheckBox::toggled, this, [this] { StyleChanged(); });
  connect(BtnTables, &QPushButton::clicked, this, [this] { EditTables(); });
  connect(eGutter, &TUpDownEdit::Changed, this, [this](int v) { eSql->SetGutterWidth(v); });
  connect(eEdge, &TUpDownEdit::Changed, this, [this](int v) { eSql->SetRightEdge(v); });
  connect(BtnGuteColor, &QPushButton::clicked, this, [this] { PickGutterColor(); });
  connect(BtnEdit, &QPushButton::clicked, this, [this] { EditFont(); });
  resize(620, 560);
}

// Shows the colour and also stores its raw number in the "AmbColor" property, from which
// StyleChanged and PickColor read it back. A colour without a valid QColor is drawn as the
// parent's background, yet its number survives in the property.
void TSqlSetForm::Paint(QFrame* Swatch, TColor Color) {
  QPalette p = Swatch->palette();
  const QColor c = ColorToQColor(Color);
  p.setColor(QPalette::Window, c.isValid() ? c : Swatch->parentWidget()->palette().color(QPalette::Window));
  Swatch->setPalette(p);
  Swatch->setProperty("AmbColor", Color);
}

void TSqlSetForm::LoadFrom(const TSqlEditor& Editor) {
  TSqlHighlighter* hl = eSql->Highlighter();
  hl->SetKinds(Editor.Highlighter()->Kinds());
  hl->SetTableNames(Editor.Highlighter()->TableNames());
  // Comes after SetTableNames, since the sample lists the names held by the preview's highlighter.
  BuildSample();
  eSql->SetEditorFont(Editor.EditorFont());
  eSql->SetGutterColor(Editor.GutterColor());
  Paint(sGuteColor, Editor.GutterColor());
  // A width outside the field's range is replaced by the default, not cut to the nearest limit:
  // 250 becomes 30, not 200. An edge of 400 likewise becomes 80.
  const int gutter = Editor.GutterWidth() < -1 || Editor.GutterWidth() > 200 ? 30 : Editor.GutterWidth();
  const int edge = Editor.RightEdge() < -1 || Editor.RightEdge() > 300 ? 80 : Editor.RightEdge();
  eGutter->setValue(gutter);
  eEdge->setValue(edge);
  // Set directly as well, because setValue sends no signal when the number stays the same. A new
  // field already stands at 0, so loading a gutter of 0 would otherwise never reach the preview.
  eSql->SetGutterWidth(gutter);
  eSql->SetRightEdge(edge);
  eParams->clear();
  // Row i of the list stands for Kinds()[i]; ShowKind and StyleChanged index by the row, so the
  // list must keep this order and must not be sorted.
  for (const TSqlTokenKind& k : hl->Kinds()) eParams->addItem(k.Name);
  SelectKind(0);
}

// Reads from the preview, as saving does, so the editor receives the same values that were written
// to the file.
void TSqlSetForm::ApplyTo(TSqlEditor& Editor) const {
  Editor.Highlighter()->SetKinds(eSql->Highlighter()->Kinds());
  Editor.Highlighter()->SetTableNames(eSql->Highlighter()->TableNames());
  Editor.SetEditorFont(eSql->EditorFont());
  Editor.SetGutterColor(eSql->GutterColor());
  Editor.SetGutterWidth(eSql->GutterWidth());
  Editor.SetRightEdge(eSql->RightEdge());
}

// Replaces the whole preview text, so anything typed there is lost.
void TSqlSetForm::BuildSample() { eSql->setPlainText(SampleScript(eSql->Highlighter()->TableNames()).join(QLatin1Char('\n'))); }

// The row change calls ShowKind through the list's signal. Choosing the row that is already
// current sends no signal and refreshes nothing.
void TSqlSetForm::SelectKind(int Index) { eParams->setCurrentRow(Index); }

void TSqlSetForm::ShowKind() {
  const int i = eParams->currentRow();
  // Clearing the list in LoadFrom can report row -1, for which there is no kind to show.
  if (i < 0) return;
  const TSqlTokenKind& k = eSql->Highlighter()->Kinds()[size_t(i)];
  // setChecked raises toggled, which calls StyleChanged. Without this flag, going from a bold kind
  // to an italic one would clear the bold box first and store the italic kind with no style, as
  // its box is not ticked yet.
  FShowing = true;
  Paint(sForeColor, k.Foreground);
  Paint(sBackColor, k.Background);
  cbBold->setChecked(k.Style & fsBold);
  cbItalic->setChecked(k.Style & fsItalic);
  cbUnder->setChecked(k.Style & fsUnderline);
  cbStrike->setChecked(k.Style & fsStrikeOut);
  FShowing = false;
}

void TSqlSetForm::StyleChanged() {
  if (FShowing) return;
  const int i = eParams->currentRow();
  if (i < 0) return;
  // Changes a copy of the list and gives it back whole through SetKinds. The kind is rebuilt from
  // the swatches and all four boxes, so these must already show the selected kind, which is
  // ShowKind's work.
  std::vector<TSqlTokenKind> kinds = eSql->Highlighter()->Kinds();
  TSqlTokenKind& k = kinds[size_t(i)];
  k.Foreground = sForeColor->property("AmbColor").toInt();
  k.Background = sBackColor->property("AmbColor").toInt();
  k.Style = (cbBold->isChecked() ? fsBold : 0) | (cbItalic->isChecked() ? fsItalic : 0) |
            (cbUnder->isChecked() ? fsUnderline : 0) | (cbStrike->isChecked() ? fsStrikeOut : 0);
  eSql->Highlighter()->SetKinds(kinds);
}

void TSqlSetForm::PickColor(bool Foreground) {
  QFrame* swatch = Foreground ? sForeColor : sBackColor;
  TColor c = swatch->property("AmbColor").toInt();
  if (!ChooseColor(c, this)) return;
  // The swatch comes first: StyleChanged takes the colour from its property and would store the
  // old one if called before.
  Paint(swatch, c);
  StyleChanged();
}

void TSqlSetForm::PickGutterColor() {
  TColor c = eSql->GutterColor();
  if (!ChooseColor(c, this)) return;
  Paint(sGuteColor, c);
  // The gutter colour belongs to no token kind, so it goes straight to the preview and needs no
  // selected row.
  eSql->SetGutterColor(c);
}

void TSqlSetForm::EditTables() {
  QStringList words = eSql->Highlighter()->TableNames();
  // Edits a copy, so a refused dialog leaves the highlighter's names alone.
  if (!EditStringList(QStringLiteral("Table names words"), words, true)) return;
  const int kind = eParams->currentRow();
  eSql->Highlighter()->SetTableNames(words);
  // The sample is rebuilt after the new names are set, because it prints them. The row remembered
  // above is then selected again, so the user stays on the same kind.
  BuildSample();
  SelectKind(kind);
}

void TSqlSetForm::EditFont() {
  QFont f = FontToQFont(eSql->EditorFont());
  // When the choice is refused the preview keeps its font. An accepted font changes the preview
  // alone until ApplyTo copies it to the calling editor.
  if (!Prompter()->ChooseFont(f)) return;
  eSql->SetEditorFont(QFontToFont(f, eSql->EditorFont()));
}
