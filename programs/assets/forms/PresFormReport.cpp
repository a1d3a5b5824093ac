/*
 * Builds, shows and prints the statement of fixed assets on hand, from MFCard or, in mode 1, from
 * MFLoss. ShowAvailabilityReport keeps one settings window and sets its mode; ValidateRecord
 * passes control to RunStatement, which builds SQL from the filters, runs it and shows the result
 * grid. The button added to that grid leads to PrintStatement, which prints the same open dataset
 * through TPrPresMF. Grid and print form share Query, so it has to stay open until the grid has
 * closed.
 */
#include "PresFormReport.h"

#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FltConfig.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FramedLabel.h"
#include "GridPrintParms.h"
#include "MfRefs.h"
#include "PrinterPreview.h"
#include "MfSection.h"
#include "PreviewForm.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

// Without a Form the function creates a window and owns it, so it is destroyed on return or on an
// exception; a Form passed in stays with the caller. The handler is copied into the connection,
// which ends with the window because Form is its context object.
void ShowQueryGridWithAction(TDataSet* Query, const QString& Caption, const QString& ButtonCaption, TShowQueryForm* Form,
                             const std::function<void(TShowQueryForm* Window)>& OnClick) {
  std::unique_ptr<TShowQueryForm> own;
  if (!Form) {
    own.reset(ShowQueryWindow(Query, Caption));
    Form = own.get();
  }
  auto* action = new QAction(ButtonCaption, Form);
  action->setObjectName(QStringLiteral("nAction"));
  QObject::connect(action, &QAction::triggered, Form, [Form, OnClick] {
    if (OnClick) OnClick(Form);
  });
  if (Form->ButtonBar) Form->ButtonBar->addAction(action);
  if (Form->nPrints) Form->nPrints->addAction(action);
  ShowQueryGrid(Query, Caption, Form);
}

// ---- the printed statement ----

namespace {

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
              TAlignment Align = taLeftJustify) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, true);
}

// Money with the currency decimals and symbol, zero included.
QString Money(double Value) {
  // Two currency decimals give the format #,##0.00; a zero or negative setting gives #,##0. The
  // symbol follows the number with no space added.
  const TFormatSettings& fs = FormatSettings();
  const int decimals = fs.CurrencyDecimals > 0 ? fs.CurrencyDecimals : 0;
  const QString format = decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("#,##0");
  return FormatCurr(format, Currency::FromDouble(Value)) + fs.CurrencyString;
}

// One column of the printed table. Field is looked up by name in the dataset; Summed aligns the
// cell to the right and gives the column a total in the closing footer.
struct TPresColumn {
  const char* Head;
  int Width;
  const char* Field;
  bool Summed;
};

// The order here is the order on paper, and the widths add up to 915, the width of the bands. A
// column marked as summed also needs its field in the constructor's SetSumFields call, since the
// footer asks GetSum for it.
const TPresColumn kColumns[] = {
    {"Наименование", 200, "name", false},
    {"Балансовая\nстоимость", 95, "Cost", true},
    {"Инвентарный\nномер", 75, "InvNum", false},
    // The C is Latin, as on the printed forms.
    {"Cчет,\nсубсчет,\nстатья", 65, "Account", false},
    {"Шифр\nнормы\nамортизации", 75, "AmrCode", false},
    {"Норма", 50, "Norm", false},
    {"Сумма", 85, "LastSum", true},
    {"Дата\nввода в\nэксплуатацию", 80, "ActMY", false},
    {"Износ\nна дату\nэксплуатации", 95, "Loss", true},
    {"Остаточная\nстоимость", 95, "OstCost", true},
};

// A closed dataset, an unknown field or a null value gives an empty cell rather than an error.
// Dates and money types get fixed formats; the rest prints as trimmed text.
QString CellText(TDataSet* D, const QString& Name) {
  TField* f = D && D->Active() ? D->FindField(Name) : nullptr;
  if (!f || f->IsNull()) return QString();
  if (f->DataType() == ftDateTime || f->DataType() == ftDate) {
    const TDateTime d = f->AsDateTime();
    return DateToStrDmy(d);
  }
  if (f->DataType() == ftCurrency || f->DataType() == ftBCD || f->DataType() == ftFMTBcd)
    return FormatCurr(QStringLiteral("#,##0.00"), f->AsCurrency());
  return f->AsString().trimmed();
}

}  // namespace

// Builds the bands from kColumns. The texts that depend on the filters come later through
// SetTexts, and the rows from the dataset that PrintAvailability attaches to DetailPP.
TPrPresMF::TPrPresMF() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(14);
  int width = 0;
  for (const TPresColumn& c : kColumns) width += c.Width;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  LMargin = 1000;
  // Ten columns of figures need the width of the sheet.
  Orientation = 1;

  auto* title = Lbl(TitlePP, 0, 0, width, 22, QStringLiteral("Ведомость наличия основных средств"), 0, taCenter);
  title->setFont(bold);
  LOrg = Lbl(TitlePP, 0, 24, width, 16, MfOrgName(), 0, taCenter);
  LDate = Lbl(TitlePP, 0, 42, width, 16, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), 0, taRightJustify);
  LOnDate = Lbl(TitlePP, 0, 42, width, 16, QString(), 0, taCenter);
  LSbdAcc = Lbl(TitlePP, 0, 60, width, 16, QString());
  TitlePP->resize(width, 80);

  const int headH = 44, rowH = 18;
  int x = 0;
  for (const TPresColumn& c : kColumns) {
    const QString field = QLatin1String(c.Field);
    // Norm and LastSum share a heading 18 units high, with their own captions in the 26 units
    // below. The 85 is the width of LastSum, making the heading 50 + 85 = 135 wide; a change of
    // that width in kColumns has to be made here too, and LastSum has to stay right after Norm.
    if (field == QLatin1String("Norm")) {
      // The norm and the charge under one heading.
      Lbl(PageHeaderPP, x, 0, c.Width + 85, 18, QStringLiteral("Амортиз. отчисления"), kBox, taCenter);
      Lbl(PageHeaderPP, x, 18, c.Width, headH - 18, QString::fromUtf8(c.Head), kBox, taCenter);
    } else if (field == QLatin1String("LastSum")) {
      Lbl(PageHeaderPP, x, 18, c.Width, headH - 18, QString::fromUtf8(c.Head), kBox, taCenter);
    } else {
      Lbl(PageHeaderPP, x, 0, c.Width, headH, QString::fromUtf8(c.Head), kBox, taCenter);
    }
    TprLabel* cell = Lbl(DetailPP, x, 0, c.Width, rowH, QString(), kBox, c.Summed ? taRightJustify : taLeftJustify);
    FCells.emplace_back(cell, field);
    // Of the columns without a total, just the first gets a footer box, for the word "Итого"; this
    // needs a first column that isn't summed.
    if (c.Summed) FTotals.emplace_back(Lbl(FooterPP, x, 0, c.Width, 18, QString(), kBox, taRightJustify), field);
    else if (x == 0) Lbl(FooterPP, 0, 0, c.Width, 18, QStringLiteral("Итого :"), kBox);
    x += c.Width;
  }
  PageHeaderPP->resize(width, headH);
  DetailPP->resize(width, rowH);
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillRow(); };
  FooterPP->resize(width, 22);
  FooterPP->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
  PageFooterPP->resize(width, 0);
  PageFooterPP->hide();
  SetSumFields({QStringLiteral("Cost"), QStringLiteral("LastSum"), QStringLiteral("Loss"), QStringLiteral("OstCost")});
  KeepLastRowWithFooter = true;
}

TPrPresMF::~TPrPresMF() = default;

// Has to be called before printing, since these labels start empty. An empty subdivision or
// account drops its part of the line; both parts bring a leading space, so they don't run
// together.
void TPrPresMF::SetTexts(const QString& DateText, const QString& SubdivisionText, const QString& AccountText) {
  LOnDate->SetCaption(DateText.trimmed().isEmpty() ? QString() : QStringLiteral("на ") + DateText);
  QString line;
  if (!SubdivisionText.isEmpty()) line += QStringLiteral(" Подразделение: ") + SubdivisionText;
  if (!AccountText.isEmpty()) line += QStringLiteral(" Счет: ") + AccountText;
  LSbdAcc->SetCaption(line);
}

void TPrPresMF::FillRow() {
  TDataSet* d = DetailPP->Query();
  for (auto& [cell, field] : FCells) cell->SetCaption(CellText(d, field));
}

void TPrPresMF::FillFooter() {
  for (auto& [cell, field] : FTotals) cell->SetCaption(Money(GetSum(field)));
}

// The form is created by FormClass and destroyed on return, while Query stays with the caller.
// Parms decides about the preview; without it the preview printer's current mode counts, and
// without a printer there is no preview.
void PrintAvailability(const TPrPresMFClass& FormClass, TDataSet* Query, const QString& DateText, const TGridPrintParms* Parms,
                       const QString& AccountText, const QString& SubdivisionText) {
  TPrinterPreview* printer = PreviewPrinter();
  // The band printing sets the cursor and the preview switch for the run and restores both.
  const bool preview = Parms ? Parms->IsShowPreview : (printer && printer->PreviewMode);
  std::unique_ptr<TPrPresMF> form = FormClass();
  form->SetTexts(DateText, SubdivisionText, AccountText);
  form->DetailPP->SetQuery(Query);
  TPrForm::RunPrintMode(nullptr, preview, form.get());
}

// ---- the settings window ----

namespace {

// The one settings window, or null. QPointer clears itself when the window is deleted, so
// ShowAvailabilityReport then creates a new one instead of using a dead pointer.
QPointer<TPresFormReport>& PresWindow() {
  static QPointer<TPresFormReport> w;
  return w;
}

QString ModeWord(int Mode) { return Mode == 1 ? QStringLiteral("архиву") : QStringLiteral("картотеке"); }

// The month's long name with a capital letter, for the month number in Column.
QString MonthNameCaseSql(const QString& Column) {
  // Gives one CASE with a branch per month number. There is no ELSE: a null month gives null, and
  // text joined to it with || becomes null as well.
  QString sql = QStringLiteral("CASE ") + Column;
  for (int m = 1; m <= 12; ++m) {
    QString n = MonthNameNominative(m);
    if (!n.isEmpty()) n[0] = n[0].toUpper();
    sql += QStringLiteral(" WHEN %1 THEN ").arg(m) + SqlStrLiteral(n);
  }
  return sql + QStringLiteral(" END");
}

}  // namespace

// Creates the filter once; SetStatementMode adapts it to the mode. The fields use the alias ML,
// which stands for MFLoss in mode 1 and for MFCard otherwise, and BuildStatement rebinds those
// whose column differs.
TPresFormReport::TPresFormReport(QWidget* Parent) : TChildFormAvto(Parent), Query(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("PresFormReport"));
  WritesRecord = false;
  Query->SetName(QStringLiteral("Query"));
  Query->SetDatabaseName(CurrentDatabaseName());
  PanelFlt = new QWidget(this);
  PanelFlt->setObjectName(QStringLiteral("PanelFlt"));
  AddControl(PanelFlt, 1);

  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  FltCalcMY = CreateFltField(QStringLiteral("TFltPeriod"), Flt, nullptr, QStringLiteral("CalcMY"), QStringLiteral("ML"),
                             QStringLiteral("Период отчета"), QStringLiteral("FltCalcMY"), 0);
  const TDateTime calc = CalcPeriod();
  // The cast relies on TFltPeriod being a TFltNumeric, as do those in ResultCaption and
  // PrintStatement, so another field class here would affect them too.
  if (calc.Value() > 0) static_cast<TFltNumeric*>(FltCalcMY)->SetMinValue(MfMonthStart(calc).Value());
  AddMfCardLook(Flt, F, 1, QStringLiteral("ML"), QStringLiteral("FltOfcKey"), QStringLiteral("FltOfcCode"), QStringLiteral("FltName"),
                QStringLiteral("Номер"));
  AddMfAttrFields(Flt, F, -1, QStringLiteral("ml."));
  F.FltAnl->Title = QStringLiteral("Шифр аналитического учета");
  F.FltAmr->Title = QStringLiteral("Шифр нормы амортизации");
  FltFlgExit = AddMfFlgExitFilter(Flt, -1, QStringLiteral("ML.FlgExit"));
  F.FltPlace = AddPlaceFilter(Flt, QStringLiteral("ML.Place"));
  if (F.FltPlace) {
    F.FltPlace->setObjectName(QStringLiteral("FltWrp"));
    F.FltPlace->SetIsOn(false);
  }
  AddMfCouFilter(Flt, F, QStringLiteral("ML.Reg"));
  AddMfCbcFilter(Flt, F, QStringLiteral("ml.CBC"));
  InstallMfCardChooser(F.FltOfcCode, F.FltCou);
  FFltForm = new TFltForm(nullptr);
  FFltForm->Embed(PanelFlt);
  resize(600, 480);
}

// Flt is a child of this window and is deleted with it after this body, so the filter form has to
// let go of it first.
TPresFormReport::~TPresFormReport() {
  if (FFltForm) FFltForm->SetFilter(nullptr);
}

void TPresFormReport::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  // Set after the base class has dealt with the buttons, so the one that runs the statement stays
  // visible whatever was decided there.
  BtnOk->setVisible(true);
}

void TPresFormReport::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }
void TPresFormReport::GetModeName(QString& Text) { Text.clear(); }

// The OK button runs the statement instead of accepting a record, so the result is false even
// after a successful run. A failed check in the base class skips the run.
bool TPresFormReport::ValidateRecord() {
  if (TChildFormAvto::ValidateRecord()) RunStatement();
  return false;
}

// Called at each opening, as one window serves both modes. The filter form is detached while the
// fields change and attached again at the end. The ident, the mode number, is set before the
// restore that follows it.
void TPresFormReport::SetStatementMode(int Mode) {
  FMode = Mode;
  QString title = QStringLiteral("Ведомость наличия ОС по ") + ModeWord(Mode);
  if (CurrentBudCode() != 0) title += QStringLiteral("\r(") + CurrentBudName() + QLatin1Char(')');
  SetRecordTitle(title);
  FltCalcMY->SetUsrEdit(Mode == 1);
  FltCalcMY->ToSQL = Mode == 1;
  FFltForm->SetFilter(nullptr);
  Flt->SetIdent(QString::number(Mode));
  RestoreFilterConfig(Flt);
  // Comes after the restore, which could bring back another state: mode 1 starts with the period
  // on, the other with it off. If it is switched off later in mode 1, BuildStatement lists the
  // months.
  FltCalcMY->SetIsOn(Mode == 1);
  FFltForm->SetFilter(Flt);
}

// If the chooser returns false, the filter keeps its value.
void TPresFormReport::OfcCodeSelect() {
  if (!F.FltOfcCode || !F.FltOfcCode->OnSelect) return;
  Variant code;
  QString text;
  if (F.FltOfcCode->OnSelect(F.FltOfcCode, true, code, text)) F.FltOfcCode->SetValueWithText(code, text);
}

bool TPresFormReport::PeriodOn() const { return FMode == 1 && FltCalcMY->GetIsOn(); }

// Binds the place filter first, so that GetSqlWhere already uses the right column. Budget and plan
// conditions are added to the user's filter with AND. The result carries the word WHERE itself or
// is empty, so it can be inserted as a line of its own.
QString TPresFormReport::BuildAvailabilityWhere(const QString& PlacePrefix, const QString& Alias, const QString& PlanField) {
  BindMfColumn(F.FltPlace, PlacePrefix + QStringLiteral(".Place"));
  QString where = Flt->GetSqlWhere();
  AppendAndCond(where, MfBudgetCond(Alias + QStringLiteral(".BudCode")));
  AppendAndCond(where, PlanIdCondSql(PlanField));
  return where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

// Mode 1 collects MFLoss rows in a temporary table and selects from that; the other mode reads
// MFCard directly. Both selects give the same field names, on which the grid labels and kColumns
// rely; LastPer is extra and comes in mode 1 without a period.
void TPresFormReport::BuildStatement() {
  // FlgNorm 0 takes AmrNormCur, 1 takes AmrNorm; other values and null give 0.
  const QString norm = QStringLiteral("CASE ML.FlgNorm WHEN 0 THEN ML.AmrNormCur WHEN 1 THEN ML.AmrNorm ELSE 0 END");
  // Nulls count as zero: a cost of 1000 leaves 1000 with a null wear and 700 with a wear of 300.
  const QString ost = QStringLiteral("COALESCE(ML.Cost,0)-COALESCE(ML.Loss,0)");
  // The tables name the card key differently: MFLoss.OfcCode refers to MFCard.OfcKey, as the join
  // below shows.
  if (F.FltOfcCode) F.FltOfcCode->FieldName = FMode == 1 ? QStringLiteral("OfcCode") : QStringLiteral("OfcKey");
  QStringList sql;
  if (FMode == 1) {
    // Without a period one asset can have rows for several months, so the month is written out and
    // used for sorting.
    const bool perMonth = !PeriodOn();
    TMfSection* s = SectionAssets();
    const int inv = s && s->InvNumWidth() > 0 ? s->InvNumWidth() : 20;
    const bool place = s && s->HasPlaceColumns();
    BindMfColumn(F.FltCou, QStringLiteral("MF.Reg"));
    // Dropped first, because a table left in the same session would make CREATE fail. The INSERT
    // list and its SELECT match by position, so a new column has to go into both at the same
    // place. LastYear, LastMonth and LastPer stay null here.
    sql << QStringLiteral("DROP TABLE IF EXISTS tmp_TmpLos;")
        << QStringLiteral("CREATE TEMP TABLE tmp_TmpLos (Name VARCHAR(60) NULL, Reg SMALLINT NULL, InvNum VARCHAR(%1) NULL,"
                          " Account VARCHAR(30) NULL, Cbc VARCHAR(25) NULL, AmrCode INT NULL, GrpName VARCHAR(80) NULL,"
                          " Norm NUMERIC(28,3) NULL, ActMY TIMESTAMP(0) NULL, CalcMY TIMESTAMP(0) NULL, LastYear SMALLINT NULL,"
                          " LastMonth SMALLINT NULL, LastPer VARCHAR(20) NULL, Cost NUMERIC(19,4) NULL, Loss NUMERIC(19,4) NULL,"
                          " LastSum NUMERIC(19,4) NULL, OstCost NUMERIC(19,4) NULL)")
               .arg(inv)
        << QStringLiteral("GO")
        << QStringLiteral("INSERT INTO tmp_TmpLos (Name,Cost,InvNum,Account,AmrCode,CalcMY,Norm,LastSum,Loss,Reg,Cbc,OstCost,ActMY,GrpName)")
        << QStringLiteral("SELECT MF.Name,ML.Cost,MF.InvNum,ML.Account,ML.AmrCode,ML.CalcMY,") + norm +
               QStringLiteral(",ML.LastSum,ML.Loss,MF.Reg,COALESCE(ML.Cbc,''),") + ost + QStringLiteral(",MF.ActMY,Grp.Name")
        << QStringLiteral("FROM MFLoss ML LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id=ML.AmrGroup")
        << QStringLiteral("LEFT OUTER JOIN MFCard MF ON MF.OfcKey=ML.OfcCode")
        << BuildAvailabilityWhere(place ? QStringLiteral("ML") : QStringLiteral("MF"), QStringLiteral("MF"), QStringLiteral("MF.Plan_Id"))
        << QStringLiteral("GO");
    // Two updates, because the second reads the year and month stored by the first; a single one
    // would still see the nulls. A CalcMY in March 2004 gives 2004 and 3, then the month's name
    // followed by " 2004г.".
    if (perMonth)
      sql << QStringLiteral("UPDATE tmp_TmpLos SET LastYear=EXTRACT(YEAR FROM CalcMY),LastMonth=EXTRACT(MONTH FROM CalcMY)")
          << QStringLiteral("GO")
          << QStringLiteral("UPDATE tmp_TmpLos SET LastPer=") + MonthNameCaseSql(QStringLiteral("LastMonth")) +
                 QStringLiteral("||' '||CAST(LastYear AS VARCHAR)||'г.'")
          << QStringLiteral("GO");
    // From here ML is the temporary table, not MFLoss. The outer join keeps assets that have no
    // matching AmbReg row.
    sql << QStringLiteral("SELECT Reg.Name AS RegName,ML.Cbc,ML.Name,ML.Cost,ML.InvNum,ML.Account,ML.AmrCode,ML.Norm,ML.LastSum,"
                          "ML.ActMY,") + (perMonth ? QStringLiteral("ML.LastPer,") : QString()) +
               QStringLiteral("ML.Loss,ML.OstCost,ML.GrpName")
        << QStringLiteral("FROM tmp_TmpLos ML LEFT OUTER JOIN AmbReg Reg ON Reg.Id=ML.Reg")
        << (perMonth ? QStringLiteral("ORDER BY ML.Name,ML.CalcMY") : QStringLiteral("ORDER BY ML.Name"));
  } else {
    // Sets back the binding that an earlier run in mode 1 may have left on MF.Reg, an alias this
    // query doesn't have.
    BindMfColumn(F.FltCou, QStringLiteral("ML.Reg"));
    sql << QStringLiteral("SELECT Reg.Name AS RegName,ML.Cbc,ML.Name,ML.Cost,ML.InvNum,ML.Account,ML.AmrCode,") + norm +
               QStringLiteral(" AS Norm,ML.LastSum,ML.ActMY,ML.Loss,") + ost + QStringLiteral(" AS OstCost,Grp.Name AS GrpName")
        << QStringLiteral("FROM MFCard ML LEFT OUTER JOIN AmbReg Reg ON Reg.Id=ML.Reg")
        << QStringLiteral("LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id=ML.AmrGroup")
        << BuildAvailabilityWhere(QStringLiteral("ML"), QStringLiteral("ML"), QStringLiteral("ML.Plan_Id"))
        << QStringLiteral("ORDER BY ML.Name");
  }
  Query->SQL().Assign(sql);
}

// The date comes from the lower bound of the period; the upper bound isn't mentioned.
QString TPresFormReport::ResultCaption() const {
  QString caption = DesignCaption;
  if (PeriodOn())
    caption += QStringLiteral("\rНа ") + DateTextLong(MfMonthStart(TDateTime(static_cast<TFltNumeric*>(FltCalcMY)->MinValue())));
  if (F.FltAccount && F.FltAccount->GetIsOn()) caption += QStringLiteral("\rСчет: ") + F.FltAccount->GetValueText(0);
  if (F.FltCBC && F.FltCBC->GetIsOn()) caption += QStringLiteral("\rКБК: ") + F.FltCBC->GetValueText(0);
  if (F.FltSbd && F.FltSbd->GetIsOn()) caption += QStringLiteral("\rПодразделение: ") + F.FltSbd->GetValueText(0);
  return caption;
}

// The result lives for the length of this call. Query is closed after the grid returns, since both
// the grid and its print button read it; an error goes through the same clean-up and is then
// passed on.
void TPresFormReport::RunStatement() {
  CloseDataSet(Query.get());
  BuildStatement();
  const QString db = Query->DatabaseName();
  try {
    if (FMode == 1) RunQueryScript(Query.get(), true);
    else RunQuery(Query.get(), true);
    static const char* const labels[][2] = {{"RegName", "ЦОУ"},
                                            {"Cbc", "КВК"},
                                            {"Name", "Наименование"},
                                            {"Cost", "Балансовая стоимость"},
                                            {"InvNum", "Инвентарный номер"},
                                            {"Account", "Cчет, субсчет, статья"},
                                            {"AmrCode", "Шифр нормы амортизации"},
                                            {"Norm", "Норма амортиз. отчисления"},
                                            {"LastSum", "Сумма амортиз. отчисления"},
                                            {"ActMY", "Дата ввода в эксплуатацию"},
                                            {"LastPer", "Период расчета износа"},
                                            {"Loss", "Износ на дату эксплуатации"},
                                            {"OstCost", "Остаточная стоимость"},
                                            {"GrpName", "Группа амортизации"}};
    // Fields are looked up by name and skipped if absent, as LastPer is when a period is set.
    for (const auto& l : labels)
      if (TField* f = Query->FindField(QLatin1String(l[0]))) f->SetDisplayLabel(QString::fromUtf8(l[1]));
    if (TField* f = Query->FindField(QStringLiteral("ActMY"))) f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    ShowQueryPrintName = QStringLiteral("Ведомость_наличия_ОС_") + QString::number(FMode);
    ShowQueryGridWithAction(Query.get(), ResultCaption(), QStringLiteral("Печать ведомости"), nullptr,
                            [this](TShowQueryForm* Window) { PrintStatement(Window); });
  } catch (...) {
    if (FMode == 1) DropMfTable(db, QStringLiteral("#TmpLos"));
    CloseDataSet(Query.get());
    throw;
  }
  if (FMode == 1) DropMfTable(db, QStringLiteral("#TmpLos"));
  CloseDataSet(Query.get());
}

void TPresFormReport::PrintStatement(TShowQueryForm* Window) {
  const QString date =
      PeriodOn() ? DateTextLong(MfMonthStart(TDateTime(static_cast<TFltNumeric*>(FltCalcMY)->MinValue()))) : QString();
  const QString account = F.FltAccount && F.FltAccount->GetIsOn() ? F.FltAccount->GetValueText(0) : QString();
  const QString sbd = F.FltSbd && F.FltSbd->GetIsOn() ? F.FltSbd->GetValueText(0) : QString();
  // Printing moves through the same dataset the grid shows, so the record number is kept and put
  // back, also after an error.
  const int position = Query->RecNo();
  // Null without a window or with parameters of another type; PrintAvailability then falls back to
  // the printer's mode.
  const auto* parms = Window ? dynamic_cast<const TGridPrintParms*>(Window->PrintParms) : nullptr;
  try {
    PrintAvailability([] { return std::make_unique<TPrPresMF>(); }, Query.get(), date, parms, account, sbd);
  } catch (...) {
    Query->SetRecNo(position);
    throw;
  }
  Query->SetRecNo(position);
}

void ShowAvailabilityReport(int Mode) {
  QPointer<TPresFormReport>& w = PresWindow();
  if (!w) {
    w = new TPresFormReport();
    w->SetModeAndRecord(actView, nullptr);
    // Assets whose accounting has ended stay out until the clerk says otherwise.
    if (auto* exit = qobject_cast<TFltBoolean*>(w->FltFlgExit)) {
      // Set once, when the window is created, and before SetStatementMode, so settings restored
      // there are applied after this default.
      exit->Value = false;
      exit->IsNull = false;
      exit->SetIsOn(true);
    }
    // Kept for the next opening; gone with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [] { FreeAvailabilityReport(); });
  }
  w->SetStatementMode(Mode);
  w->ShowModal();
}

// Deleting null does nothing and the QPointer clears itself, so a second call has no effect and a
// later opening creates the window anew.
void FreeAvailabilityReport() { delete PresWindow().data(); }
