/*
 * Loads one department's budget analysis from an Excel workbook into BuhAnIspBud.
 * ImportAnalysisFromExcel asks for the file, then the form opens the workbook, checks the header
 * on the first sheet and shows it. The workbook stays loaded in FBook until the window closes,
 * because its lines are read only when SaveRecord runs. SaveRecord hands the first visible sheet
 * to ImportSheet together with the Header checked earlier, so OpenWorkbook has to succeed first.
 * Header supplies the department, year and period that are written into the new rows and that
 * select the rows they replace.
 */
#include "CbcImport.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CheckQuarterPeriod.h"
#include "DateTexts.h"
#include "PrAnIspBud.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "XLWorkbook.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "WindowActions.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <memory>

// Spaces and units fall away: "1 234,50 руб." is collected as "1234.50." and loses its final
// point, giving 1234.50. "1.234,50" becomes "1.234.50", has two points and raises. Text with no
// usable character, an empty cell included, counts as zero and raises only with NonZero.
Currency ParseImportNumber(const QString& Text, bool NonZero) {
  QString s;
  for (QChar c : Text.trimmed())
    if (c.isDigit() || c == QLatin1Char('-')) s += c;
    else if (c == QLatin1Char(',') || c == QLatin1Char('.')) s += QLatin1Char('.');
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  Currency v;
  if (s.isEmpty()) v = Currency();
  else if (s.count(QLatin1Char('.')) > 1 || !Currency::TryParse(s, v, TRoundMode::HalfAway))
    throw EAmbError(QStringLiteral("Недопустимое значение: ") + Text);
  if (NonZero && v.IsZero()) throw EAmbError(QStringLiteral("Нулевое значение"));
  return v;
}

TImportSheet::TImportSheet(TXLWorkbook& Book, int Index) {
  for (pugi::xml_node row : Book.SheetXml(Index).child("worksheet").child("sheetData").children("row")) {
    const int number = row.attribute("r").as_int(FLastRow + 1);
    int next = 1;
    for (pugi::xml_node c : row.children("c")) {
      // A cell without a usable reference takes the column after the previous cell: after B2 next
      // is 3, so it lands in column C. The row number comes from the row element; the r split out
      // of the reference is not used.
      int col = 0, r = 0;
      if (!SplitCellRef(QString::fromLatin1(c.attribute("r").value()), col, r)) col = next;
      next = col + 1;
      const QString text = Book.CellText(c).trimmed();
      if (!text.isEmpty()) {
        FCells.insert({number, col}, text);
        // Only cells with text move FLastRow, so formatted but empty rows at the bottom do not
        // lengthen the loop in ImportSheet.
        FLastRow = qMax(FLastRow, number);
      }
    }
  }
}

// A cell that was not stored gives an empty string, the same as a blank one, so callers need only
// isEmpty().
QString TImportSheet::Cell(int Row, int Column) const { return FCells.value({Row, Column}); }

namespace {

// Takes one capital letter: 'A' is 1, 'H' is 8.
int Col(char Letter) { return Letter - 'A' + 1; }

// A cell that must hold an integer; the framework's message names the text.
int IntCell(const TImportSheet& S, const char* Ref) {
  // Ref is one letter and a row, so "J2" reads column 10 of row 2. A blank cell gives 0, as does a
  // typed 0, and ReadImportHeader reports both as missing.
  const QString t = S.Cell(QString::fromLatin1(Ref + 1).toInt(), Col(Ref[0]));
  if (t.isEmpty()) return 0;
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' не является целым числом").arg(t));
  return n;
}

}  // namespace

// H is filled as the checks proceed, so after false it may hold only part of the header. Text that
// is not an integer in J2 or E2 leaves by an exception instead of a message.
bool ReadImportHeader(TXLWorkbook& Book, TCbcImportHeader& H) {
  const TImportSheet s(Book, 0);
  if (s.Cell(1, Col('B')).compare(QStringLiteral("Анализ использования бюджета"), Qt::CaseInsensitive) != 0) {
    ShowMessage(QStringLiteral("Файл не является отчетом"));
    return false;
  }
  H.Reg = IntCell(s, "J2");
  if (H.Reg == 0) {
    ShowMessage(QStringLiteral("Нет номера отдела"));
    return false;
  }
  H.RegName = s.Cell(2, Col('K'));
  if (H.RegName.isEmpty()) {
    ShowMessage(QStringLiteral("Нет названия отдела"));
    return false;
  }
  H.Year = IntCell(s, "E2");
  if (H.Year == 0) {
    ShowMessage(QStringLiteral("Нет года отчета"));
    return false;
  }
  // This text is only displayed and put into the replacement question; the period stored with the
  // rows is H.Period.
  H.PeriodText = s.Cell(2, Col('H'));
  H.DateBeg = ParseSheetDate(s.Cell(3, Col('G')), true);
  H.DateEnd = ParseSheetDate(s.Cell(3, Col('H')), true);
  if (!CheckQuarterPeriod(H.DateBeg, H.DateEnd, H.Year, H.Period)) {
    ShowMessage(QStringLiteral("Неверный период"));
    return false;
  }
  return true;
}

int FindVisibleSheet(TXLWorkbook& Book) {
  for (int i = 0; i < Book.SheetCount(); ++i)
    if (Book.SheetVisible(i)) return i;
  return -1;
}

bool ImportSheet(TXLWorkbook& Book, int Sheet, const TCbcImportHeader& H) {
  if (Sheet < 0) return false;
  const TImportSheet s(Book, Sheet);
  QStringList rows;
  for (int r = 6; r <= s.LastRow(); ++r) {
    if (s.Cell(r, Col('B')).isEmpty()) continue;
    // The order must match the column list passed to ReplaceAnalysisRows: seven values here, with
    // B to E joined into CBC, then the ten amounts of H to Q for DT to KTend. Texts are cut to a
    // fixed length before they go into the SQL.
    QStringList v{SqlIntLiteral(H.Reg), SqlStrLiteral(H.RegName.left(50)), SqlIntLiteral(H.Year), SqlIntLiteral(H.Period),
                  SqlStrLiteral((s.Cell(r, Col('B')) + s.Cell(r, Col('C')) + s.Cell(r, Col('D')) + s.Cell(r, Col('E'))).left(20)),
                  SqlStrLiteral(s.Cell(r, Col('F')).left(3)), SqlStrLiteral(s.Cell(r, Col('G')).left(255))};
    Currency total;
    for (char c = 'H'; c <= 'Q'; ++c) {
      const Currency a = ParseImportNumber(s.Cell(r, Col(c)), false);
      // Absolute values are summed so that opposite amounts do not cancel: 100 and -100 give 200
      // and the line is kept. Only a line whose amounts are all zero is left out.
      total += a.Raw() < 0 ? -a : a;
      v << SqlCurrExactLiteral(a);
    }
    if (!total.IsZero()) rows << QLatin1Char('(') + v.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  if (rows.isEmpty()) return false;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // The same condition counts the earlier rows and selects those to replace, so the question is
  // about exactly the rows at stake. The department is matched by number; its name plays no part.
  const QString where = QStringLiteral(" WHERE CYear=") + SqlIntLiteral(H.Year) + QStringLiteral(" AND CMonth=") + SqlIntLiteral(H.Period) +
                        QStringLiteral(" AND Reg=") + SqlIntLiteral(H.Reg);
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT COUNT(ID) FROM BuhAnIspBud") + where});
  const int count = q->Fields(0)->AsInteger();
  q->Close();
  if (count > 0 && !AskYesNo(QStringLiteral("По ") + H.RegName + QStringLiteral(" есть записи за  ") + H.PeriodText + QStringLiteral(". Заменить?"),
                             QStringLiteral("Импорт отчета"), true))
    return false;
  ReplaceAnalysisRows(q.get(), where,
                      QStringLiteral("Reg,RegName,CYear,CMonth,CBC,COSGU,Acc,DT,KT,Kt304,S401,Otklon,Izvesh,VPer,DT210KT304,DTend,KTend"), rows);
  return true;
}

// ==== TFormCbcImport ====

TFormCbcImport::TFormCbcImport(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCbcImport"));
  DesignCaption = QStringLiteral("Импорт отчета из Excel");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  auto* p = new QWidget(this);
  p->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(p);
  const auto edit = [p](const char* Name, int Width) {
    auto* e = new QLineEdit(p);
    e->setObjectName(QLatin1String(Name));
    e->setReadOnly(true);
    if (Width) e->setFixedWidth(Width);
    return e;
  };
  EFile = edit("EFile", 0);
  EFile->setMinimumWidth(360);
  EDateBeg = edit("EDateBeg", 90);
  EDateEnd = edit("EDateEnd", 90);
  EYear = edit("EYear", 60);
  EPeriod = edit("EPeriod", 120);
  EReg = edit("EReg", 60);
  ERegName = edit("ERegName", 0);
  g->addWidget(new QLabel(QStringLiteral("Файл"), p), 0, 0);
  g->addWidget(EFile, 0, 1, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("За период c"), p), 1, 0);
  g->addWidget(EDateBeg, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("по"), p), 1, 2);
  g->addWidget(EDateEnd, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Год"), p), 2, 0);
  g->addWidget(EYear, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Период"), p), 2, 2);
  g->addWidget(EPeriod, 2, 3);
  g->addWidget(new QLabel(QStringLiteral("Отдел"), p), 3, 0);
  g->addWidget(EReg, 3, 1);
  g->addWidget(ERegName, 3, 2, 1, 3);
  g->setColumnStretch(4, 1);
  AddControl(p);
  SetMode(actChange);
  BtnOk->setText(QStringLiteral("Импорт"));
}

// Defined here because the header only forward-declares TXLWorkbook, and the unique_ptr needs the
// complete type to delete it.
TFormCbcImport::~TFormCbcImport() = default;

bool TFormCbcImport::OpenWorkbook() {
  FBook = std::make_unique<TXLWorkbook>();
  FBook->LoadFromFile(EFile->text());
  if (!ReadImportHeader(*FBook, Header)) return false;
  FormShow();
  return true;
}

void TFormCbcImport::CloseExcel() { FBook.reset(); }

void TFormCbcImport::FormShow() {
  EDateBeg->setText(Header.DateBeg.ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  EDateEnd->setText(Header.DateEnd.ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  EYear->setText(QString::number(Header.Year));
  EPeriod->setText(Header.PeriodText);
  EReg->setText(QString::number(Header.Reg));
  ERegName->setText(Header.RegName);
}

bool TFormCbcImport::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  (void)Rec;
  // With no visible sheet FindVisibleSheet gives -1, which ImportSheet answers with false. A
  // refusal to replace the earlier rows ends in the same message.
  if (!FBook || !ImportSheet(*FBook, FindVisibleSheet(*FBook), Header)) {
    ShowMessage(QStringLiteral("Импорт не удался"));
    return false;
  }
  ShowMessage(QStringLiteral("Отчет записан в базу данных"));
  return true;
}

void TFormCbcImport::DoClosed() {
  CloseExcel();
  TChildFormAvto::DoClosed();
}

bool ImportAnalysisFromExcel(int& Reg, QString& RegName, TDateTime& DateBeg, TDateTime& DateEnd) {
  TAmbIniFile* ini = UserSettingsFile();
  QString file = ini ? ini->ReadString(QStringLiteral("Excell"), QStringLiteral("CbcFile"), QString()) : QString();
  if (!Prompter()->SelectFileName(file, QString(), file.isEmpty() ? QString() : QFileInfo(file).absolutePath(), QStringLiteral("xls"),
                                  QStringLiteral("Файлы Excell|*.xls;*.xlsx"), true))
    return false;
  // The path is stored before the workbook is opened, so the next run offers it even when this
  // file fails the header check.
  if (ini) ini->WriteStringUnlessDefault(QStringLiteral("Excell"), QStringLiteral("CbcFile"), file, QString());
  TFormCbcImport form;
  form.EFile->setText(file);
  if (!form.OpenWorkbook()) {
    form.CloseExcel();
    return false;
  }
  form.CheckModeOrAbort();
  if (form.ShowModal() != mrOk) return false;
  // The four results are assigned only after a finished import; on false the caller's variables
  // keep their values.
  Reg = form.Header.Reg;
  RegName = form.Header.RegName;
  DateBeg = form.Header.DateBeg;
  DateEnd = form.Header.DateEnd;
  return true;
}
