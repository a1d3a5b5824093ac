/*
 * Collects a turnover filter, builds a temporary turnover table from it and shows, totals, breaks
 * down, prints and bills its rows. The filter window moves values between controls, its record and
 * a TOborotFilter, and an accepted filter goes to a copy shared by the whole run. SetFilter on the
 * sheet only marks the table as stale; BuildQuery rebuilds it on the next refresh, then reads the
 * totals and selects from it. The breakdowns, printing and payment requirements work from that
 * same table, so they need a sheet that has been built. The table lives as long as its sheet and
 * is dropped when the sheet closes.
 */
#include "GridBPObor.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "Budget.h"
#include "FieldControls.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CorPayAnalysis.h"
#include "DisplayFormats.h"
#include "FormDate.h"
#include "FormFltBPMy.h"
#include "Firm.h"
#include "PackPrintGridForm.h"
#include "PacketTable.h"
#include "PrOborotForm.h"
#include "PreviewForm.h"
#include "TempTableBuild.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "GridMessage.h"
#include "Prompter.h"
#include "QueryInGrid.h"
#include "QueryUtils.h"
#include "SelectPanel.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "MoneyFields.h"

#include <QtCore/QDate>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// Raised once per sheet, so the first sheet gets suffix 1 and the next 2. Sheets open at the same
// time therefore never build into or drop each other's table.
int gOborotCounter = 0;

// The employees, the inspectors among them.
constexpr int kEmpRef = 3;

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

QDateEdit* DateBox(QWidget* Parent, const char* Name) {
  auto* d = new QDateEdit(Parent);
  d->setObjectName(QLatin1String(Name));
  d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  d->setCalendarPopup(true);
  return d;
}

}  // namespace

// ---- the filter ----

TOborotFilter& TFormFltBPOb::Remembered() {
  // One filter for the whole run: Run starts from it, ValidateRecord replaces it once the values
  // pass, and EditFilter reads it back. The reference returned is writable, so a change by one
  // sheet is seen by the next filter window.
  static TOborotFilter f;
  return f;
}

// The extra fields must be in FRec before the controls are bound to it on the last line. The
// signal of EByDateReg is connected only after its items are in, so filling the box does not run
// ModeChanged on a half-built window.
TFormFltBPOb::TFormFltBPOb(QWidget* Parent) : TFormFltBPMy(Parent) {
  setObjectName(QStringLiteral("FormFltBPOb"));
  DesignCaption = QStringLiteral("Оборотная ведомость. ");
  setWindowTitle(DesignCaption);
  TFormFltBPOb::DeclareFilterFields(FRec);
  // The cast is unchecked: it relies on the base constructor having given FBody a form layout.
  auto* form = static_cast<QFormLayout*>(FBody->layout());
  EByDateReg = new QComboBox(FBody);
  EByDateReg->setObjectName(QStringLiteral("EByDateReg"));
  EByDateReg->addItem(QStringLiteral("По периоду"), 0);
  EByDateReg->addItem(QStringLiteral("По дате регистрации"), 1);
  // Row 1 pushes the base rows from the second on down by one. ModeChanged hides rows 2 and 3 by
  // number, so a row added or moved above them must be matched there.
  form->insertRow(1, QStringLiteral("Фильтр по дате"), EByDateReg);
  PDateReg = new QWidget(FBody);
  PDateReg->setObjectName(QStringLiteral("PDateReg"));
  auto* dr = new QFormLayout(PDateReg);
  dr->setContentsMargins(0, 0, 0, 0);
  EDateRegMin = DateBox(PDateReg, "EDateRegMin");
  EDateRegMax = DateBox(PDateReg, "EDateRegMax");
  dr->addRow(QStringLiteral("Дата регистр. с"), EDateRegMin);
  dr->addRow(QStringLiteral("по"), EDateRegMax);
  form->addRow(PDateReg);
  EZero = new QLineEdit(FBody);
  EZero->setObjectName(QStringLiteral("EZero"));
  form->addRow(QStringLiteral("Не выводить суммы меньше"), EZero);
  EGrp = new QLineEdit(FBody);
  EGrp->setObjectName(QStringLiteral("EGrp"));
  LGrp = new QLabel(QStringLiteral("Тип юридического лица"), FBody);
  form->addRow(LGrp, EGrp);
  PKorr = new TSelectPanel(FBody);
  PKorr->setObjectName(QStringLiteral("PKorr"));
  PKorr->SetWithType(true);
  PKorr->SetWithLabel(true);
  PKorr->setMinimumWidth(360);
  PKorr->TypeList()->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  PKorr->SetSprNumsText(QStringLiteral("-1,1,2,3"));
  form->addRow(QStringLiteral("Плательщик"), PKorr);
  // Builds a code field together with the widget that shows the name for the code. That widget is
  // found by object name, "EEmpCode" giving "EEmpCodeName", and both move into one row widget so
  // that the form treats them as a single field.
  const auto lookup = [&](TAmbFldRefLookup*& E, const char* Name, const char* Field, int Ref, const QString& Caption) {
    E = NewFldRefLookup(FBody, QLatin1String(Name), QLatin1String(Field), 100, 260);
    E->SetSysNo(Ref);
    auto* row = new QWidget(FBody);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    E->setParent(row);
    h->addWidget(E);
    if (auto* name = FBody->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) {
      name->setParent(row);
      h->addWidget(name, 1);
    }
    form->addRow(Caption, row);
  };
  lookup(EEmpCode, "EEmpCode", "EmpCode", kEmpRef, QStringLiteral("Инспектор"));
  EByEmp = new QCheckBox(QStringLiteral("Группировать по инспекторам"), FBody);
  EByEmp->setObjectName(QStringLiteral("EByEmp"));
  form->addRow(EByEmp);
  EByMonth = new QCheckBox(QStringLiteral("Расшифровка по месяцам"), FBody);
  EByMonth->setObjectName(QStringLiteral("EByMonth"));
  form->addRow(EByMonth);
  lookup(EBudCode, "EBudCode", "BudCode", kBudgetRef, QStringLiteral("Бюджет собственника"));
  EAgrStat = new QComboBox(FBody);
  EAgrStat->setObjectName(QStringLiteral("EAgrStat"));
  EAgrStat->addItems({QStringLiteral("Все"), QStringLiteral("Есть приостановленные"), QStringLiteral("Нет приостановленных")});
  form->addRow(QStringLiteral("Тип договоров"), EAgrStat);
  connect(EByDateReg, &QComboBox::currentIndexChanged, this, [this] { ModeChanged(); });
  BindControlsToRecord(FBody, &FRec);
}

void TFormFltBPOb::GetCaptionText(QString& Text) { Text = DesignCaption; }

// Adds to the fields of the base. The two copy methods below reach them by name, so a new filter
// value needs a field here, a line in each copy method and its handling in Show and Post.
void TFormFltBPOb::DeclareFilterFields(TTableRec& Rec) {
  TFormFltBPMy::DeclareFilterFields(Rec);
  Rec.DeclareFields({"ByDateReg INT", "DateRegMin DATETIME", "DateRegMax DATETIME", "Zero NUMERIC(19,4)", "ECode VARCHAR(10)",
                     "PaySpr INT", "PayCode INT", "EmpCode INT", "ByEmp INT", "ByMonth INT", "KM INT", "BudCode INT", "AgrStat INT"});
}

// Overwrites every filter field of the record, so a caller must pass a complete filter.
// PostFilterRecord therefore starts from RecordToFilter and changes only what its controls hold.
void TFormFltBPOb::FilterToRecord(const TOborotFilter& F) {
  const auto set = [this](const char* Name, int Value) { FRec.FieldByName(QLatin1String(Name))->SetAsInteger(Value); };
  set("MinYear", F.MinYear);
  set("MinMonth", F.MinMonth);
  set("MaxYear", F.MaxYear);
  set("MaxMonth", F.MaxMonth);
  FRec.FieldByName(QStringLiteral("Place"))->SetAsString(F.Place.trimmed());
  set("ByDateReg", F.ByDateReg);
  FRec.FieldByName(QStringLiteral("DateRegMin"))->StoreAsDateTime(F.DateRegMin);
  FRec.FieldByName(QStringLiteral("DateRegMax"))->StoreAsDateTime(F.DateRegMax);
  FRec.FieldByName(QStringLiteral("Zero"))->SetAsCurrency(F.Zero);
  FRec.FieldByName(QStringLiteral("ECode"))->SetAsString(F.ECode);
  set("PaySpr", F.PaySpr);
  set("PayCode", F.PayCode);
  set("EmpCode", F.EmpCode);
  set("ByEmp", F.ByEmp);
  set("ByMonth", F.ByMonth);
  set("KM", F.KM);
  set("BudCode", F.BudCode);
  set("AgrStat", F.AgrStat);
}

// The reverse of FilterToRecord. The place is taken through PlaceId and the ECode text is trimmed,
// so stray spaces do not reach the SQL conditions.
void TFormFltBPOb::RecordToFilter(TOborotFilter& F) const {
  F.MinYear = Int("MinYear");
  F.MinMonth = Int("MinMonth");
  F.MaxYear = Int("MaxYear");
  F.MaxMonth = Int("MaxMonth");
  F.Place = PlaceId();
  F.ByDateReg = Int("ByDateReg");
  F.DateRegMin = FRec.FieldByName(QStringLiteral("DateRegMin"))->GetAsDateTime();
  F.DateRegMax = FRec.FieldByName(QStringLiteral("DateRegMax"))->GetAsDateTime();
  F.Zero = FRec.FieldByName(QStringLiteral("Zero"))->GetAsCurrency();
  F.ECode = FRec.FieldByName(QStringLiteral("ECode"))->GetAsString().trimmed();
  F.PaySpr = Int("PaySpr");
  F.PayCode = Int("PayCode");
  F.EmpCode = Int("EmpCode");
  F.ByEmp = Int("ByEmp");
  F.ByMonth = Int("ByMonth");
  F.KM = Int("KM");
  F.BudCode = Int("BudCode");
  F.AgrStat = Int("AgrStat");
}

// The controls are filled first and their visibility settled last. SetPlace has to follow the EGrp
// text, because it clears that text when the place has other payers. ModeChanged is called
// outright since setting an index that is already current sends no signal.
void TFormFltBPOb::ShowFilterRecord() {
  TFormFltBPMy::ShowFilterRecord();
  TOborotFilter f;
  RecordToFilter(f);
  EByDateReg->setCurrentIndex(f.ByDateReg ? 1 : 0);
  EDateRegMin->setDate(f.DateRegMin.ToDate());
  EDateRegMax->setDate(f.DateRegMax.ToDate());
  EZero->setText(f.Zero.IsZero() ? QString() : f.Zero.ToString());
  EGrp->setText(f.ECode);
  // A filter with no payer reference holds 0, while the selector lists -1 for that case. After
  // posting the filter may hold -1 as well, so later code tests for a value above 0.
  const int spr = f.PaySpr == 0 ? -1 : f.PaySpr;
  PKorr->SetValues(spr, QString(), QString(), QString(), f.PayCode);
  if (f.PayCode != 0) ShowRefValue(PKorr->Ref(), spr, f.PayCode, PKorr);
  EEmpCode->ShowFieldValue();
  EByEmp->setChecked(f.ByEmp);
  EByMonth->setChecked(f.ByMonth);
  EBudCode->ShowFieldValue();
  EAgrStat->setCurrentIndex(f.AgrStat);
  SetPlace(PlaceId());
  ModeChanged();
}

// The base fields and the two lookups go into the record first. RecordToFilter then picks them up,
// and FilterToRecord writes the whole filter back; a lookup posted between those two calls would
// be overwritten with its old code.
void TFormFltBPOb::PostFilterRecord() {
  TFormFltBPMy::PostFilterRecord();
  EEmpCode->PostToField();
  EBudCode->PostToField();
  TOborotFilter f;
  RecordToFilter(f);
  f.ByDateReg = EByDateReg->currentIndex() == 1 ? 1 : 0;
  f.DateRegMin = TDateTime::FromDate(EDateRegMin->date());
  f.DateRegMax = TDateTime::FromDate(EDateRegMax->date());
  Currency zero;
  // A decimal comma is accepted: "12,5" is parsed as 12.5. Text that does not parse gives a zero
  // limit and no message.
  f.Zero = Currency::TryParse(EZero->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), zero) ? zero : Currency();
  // isHidden tells whether the label itself was switched off by SetPlace. isVisible would also be
  // false while the window is not on screen, and the text would be lost then.
  f.ECode = !LGrp->isHidden() ? EGrp->text().trimmed() : QString();
  f.PaySpr = PKorr->SprNum();
  f.PayCode = PKorr->SelectedCode();
  f.ByEmp = EByEmp->isChecked() ? 1 : 0;
  f.ByMonth = EByMonth->isChecked() ? 1 : 0;
  f.AgrStat = EAgrStat->currentIndex();
  FilterToRecord(f);
}

// The legal entity type applies only to places whose payer reference is 1. Elsewhere the row
// disappears and its text is cleared, so that an old value cannot come back when the row is shown
// again.
void TFormFltBPOb::SetPlace(const QString& Place) {
  const bool firms = PayerRefOfPlace(Place) == 1;
  LGrp->setVisible(firms);
  EGrp->setVisible(firms);
  if (!firms) EGrp->clear();
}

// Shows either the registration dates or the two month rows, never both. The hidden controls keep
// their values, so switching back restores what was entered.
void TFormFltBPOb::ModeChanged() {
  const bool byDate = EByDateReg->currentIndex() == 1;
  auto* form = static_cast<QFormLayout*>(FBody->layout());
  PDateReg->setVisible(byDate);
  form->setRowVisible(2, !byDate);
  form->setRowVisible(3, !byDate);
  adjustSize();
}

// Posts the controls, checks the result and only then stores it. The second FilterToRecord brings
// the KM just computed into the record. A refused filter leaves the shared copy as it was.
bool TFormFltBPOb::ValidateRecord() {
  PostFilterRecord();
  TOborotFilter f;
  RecordToFilter(f);
  if (!ValidateRecord(f)) return false;
  FilterToRecord(f);
  Remembered() = f;
  return true;
}

// Sets KM, the number of months to break down, from 2 to 12, or 0 for no breakdown. The period is
// counted only when the breakdown is asked for.
bool TFormFltBPOb::ValidateRecord(TOborotFilter& F) {
  F.KM = 0;
  if (!F.ByMonth) return true;
  int c;
  if (F.ByDateReg) {
    const QDate a = F.DateRegMin.ToDate(), b = F.DateRegMax.ToDate();
    // Counts months begun from the first day of the period. From 15.01 to 14.03 gives 2 - 1 + 1 =
    // 2, and to 15.03 gives 2 - 0 + 1 = 3. An end one day before the start, 15.01 to 14.01, gives
    // 0 and is refused below.
    c = (b.year() - a.year()) * 12 + b.month() - a.month() - (b.day() < a.day() ? 1 : 0) + 1;
  } else {
    // Both end months count: November 2023 to February 2024 is 12 + 2 - 11 + 1 = 4.
    c = F.MaxYear * 12 + F.MaxMonth - F.MinYear * 12 - F.MinMonth + 1;
  }
  if (c < 1) {
    ShowMessage(QStringLiteral("Начало периода не должно быть больше конца"));
    return false;
  }
  if (c > 12) {
    ShowMessage(QStringLiteral("Расшифровать по месяцам можно не более чем 12 месяцев"));
    return false;
  }
  // A single month would only repeat the totals of the period, so it is treated as no breakdown
  // and GetColumns adds no month columns.
  F.KM = c == 1 ? 0 : c;
  return true;
}

// Works on a copy of the shared filter, so the defaults filled in here are not remembered if the
// window is cancelled.
bool TFormFltBPOb::Run() {
  TOborotFilter f = Remembered();
  const QDate today = QDate::currentDate();
  if (f.Place.trimmed().isEmpty() && PlaceList().Count() > 0) f.Place = PlaceList().Places(0)->Id();
  // Month 0 marks a period that was never set; both ends then become the current month. The
  // registration dates default separately, each only if it is empty, to the first and last day of
  // the current month.
  if (f.MinMonth == 0) {
    f.MinMonth = f.MaxMonth = today.month();
    f.MinYear = f.MaxYear = today.year();
  }
  if (f.DateRegMin.IsZero()) f.DateRegMin = TDateTime::FromDate(QDate(today.year(), today.month(), 1));
  if (f.DateRegMax.IsZero()) f.DateRegMax = TDateTime::FromDate(QDate(today.year(), today.month(), today.daysInMonth()));
  FilterToRecord(f);
  // The values just loaded are the starting point, not an edit by the user, so the record enters
  // change mode unmodified.
  FRec.SetModified(false);
  SetModeAndRecord(actChange, &FRec);
  ShowFilterRecord();
  return ShowModal() == mrOk;
}

// ---- the sheet ----

TGridBPObor::TGridBPObor(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()), FSuffix(++gOborotCounter) {
  setObjectName(QStringLiteral("GridBPObor"));
  DesignCaption = QStringLiteral("Оборотная ведомость");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  // The temporary table is built through QTmp and read through qSelect, so both must use the same
  // database name.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QTmp->SetParamCheck(false);
  SetStoreColumns(true);
  KeyFields = QStringLiteral("N");
  TableName = OborotTable();
  DefaultOrder = QStringLiteral("Ob.Shifr");
  SetActions(MakeActionSet({actChange, actDelete, actCopy, actFilter, actSort}));
  AskFilter = true;
  // Makes a menu action whose work goes through RunCommand. The handler is copied into the
  // connection because it is called long after this constructor has returned.
  auto command = [this](const char* Name, const QString& Caption, const std::function<void()>& Handler) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(QLatin1String(Name));
    connect(a, &QAction::triggered, this, [this, Handler] { RunCommand(Handler); });
    return a;
  };
  // Actions 8 and 2 are the breakdowns; RunEditForm sends them there.
  BtnByType = BtnCopy;
  BtnByType->setText(QStringLiteral("По типам оплаты"));
  BtnByMonth = BtnChange;
  BtnByMonth->setText(QStringLiteral("По месяцам"));
  nPrintOb = command("nPrintOb", QStringLiteral("Печать ведомости"), [this] { PrintOborot(false); });
  nPrintObPrim = command("nPrintObPrim", QStringLiteral("Печать ведомости с примечаниями"), [this] { PrintOborot(true); });
  nPrintObPrim->setVisible(false);
  if (nPrints) {
    nPrints->addSeparator();
    nPrints->addAction(nPrintOb);
    nPrints->addAction(nPrintObPrim);
  }
  nUtils = new QMenu(QStringLiteral("Утилиты"), this);
  nUtils->setObjectName(QStringLiteral("nUtils"));
  nTrbDeb = command("nTrbDeb", QStringLiteral("Требования по дебиторам"), [this] { MakeSheetRequirements(true); });
  nTrbNach = command("nTrbNach", QStringLiteral("Требования по начислениям"), [this] { MakeSheetRequirements(false); });
  nUtils->addAction(nTrbDeb);
  nUtils->addAction(nTrbNach);
  ButtonBar->addAction(nUtils->menuAction());
  // The menu stays hidden until SetFilter finds a place whose payers can be billed from here.
  nUtils->menuAction()->setVisible(false);

  PTotals = new QWidget(this);
  PTotals->setObjectName(QStringLiteral("PTotals"));
  auto* h = new QHBoxLayout(PTotals);
  h->setContentsMargins(4, 2, 4, 2);
  const char* titles[] = {"Кол-во:", "Дебет на начало:", "Кредит на начало:", "Начислено:", "Оплачено:", "Дебет на конец:", "Кредит на конец:"};
  for (int i = 0; i < 7; ++i) {
    h->addWidget(new QLabel(QString::fromUtf8(titles[i]), PTotals));
    LTotals[i] = new QLabel(PTotals);
    LTotals[i]->setObjectName(QStringLiteral("LTotal%1").arg(i));
    LTotals[i]->setMinimumWidth(70);
    h->addWidget(LTotals[i]);
  }
  h->addStretch();
  if (auto* box = qobject_cast<QVBoxLayout*>(layout())) box->addWidget(PTotals);
  // Contract numbers are text and would otherwise take the alignment of text.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Same(Column->FieldName(), "Shifr")) Alignment = taRightJustify;
  };
  // A new session has lost the table: the next refresh builds it again.
  if (TAmbVirtualDatabase* db = DatabaseList().FindDatabase(qSelect->DatabaseName()))
    FRebuiltId = db->AddSessionRebuilt([this](TAmbVirtualDatabase&) { FRebuild = true; });
  CollectActions();
  resize(1100, 560);
}

// The callback registered in the constructor holds a pointer to this sheet, so it must be gone
// before the sheet is. The database is looked up again in case it no longer exists.
TGridBPObor::~TGridBPObor() {
  if (TAmbVirtualDatabase* db = DatabaseList().FindDatabase(qSelect->DatabaseName())) db->RemoveSessionRebuilt(FRebuiltId);
}

// The second sheet of the run, for example, uses tmp_oborot_2. The name must not change during the
// sheet's life, since building, reading and dropping each ask for it anew.
QString TGridBPObor::OborotTable() const { return QStringLiteral("tmp_oborot_") + QString::number(FSuffix); }

// Takes the filter without running any query on the turnover itself: the table is built at the
// next BuildQuery. The columns are rebuilt too, because the number of months and the notes column
// depend on the filter.
void TGridBPObor::SetFilter(const TOborotFilter& F) {
  FFilter = F;
  FRebuild = true;
  SetRebuildColumns(true);
  TBilPlace* place = PlaceList().FindPlace(F.Place.trimmed());
  nUtils->menuAction()->setVisible(place && place->PayerRef() == 1);
  // The notes need both payers from reference 1 and a database whose Firm table has the PrimBuh
  // column. The same flag drives the table build, the grid column and the print command, so that
  // the three agree.
  FNotes = F.PaySpr == 1 && ColumnExists(qSelect->DatabaseName(), QStringLiteral("Firm"), QStringLiteral("PrimBuh"));
  nPrintObPrim->setVisible(FNotes);
}

// The window is local to this call, so the accepted filter is read from the shared copy where
// ValidateRecord left it. False means the sheet keeps its present filter.
bool TGridBPObor::EditFilter() {
  TFormFltBPOb dialog(this);
  if (!dialog.Run()) return false;
  SetFilter(TFormFltBPOb::Remembered());
  return true;
}

void TGridBPObor::BuildQuery() {
  TGridToolBar::BuildQuery();
  // A new filter or a new database session sets this flag. Any other refresh, such as one after
  // sorting, reads the table as it stands.
  if (FRebuild) {
    FRebuild = false;
    TGridMessage::Start(QStringLiteral("Оборотная ведомость"), true, true, true);
    try {
      BuildOborot(QTmp.get(), FFilter, OborotTable(), FNotes, [](const QString& Line) { TGridMessage::AddLine(Line); });
    } catch (...) {
      // The progress log has to be closed on failure as well, before the error goes on to the
      // caller.
      TGridMessage::FreeLog();
      throw;
    }
    TGridMessage::FreeLog();
  }
  // Has to follow the build, since it reads the new table and reuses the query that built it.
  ReadTotals();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT ob.*"), QStringLiteral("FROM ") + OborotTable() + QStringLiteral(" ob"), order});
}

// The order of the selected columns is the order of the labels in PTotals, so both must change
// together. On an empty table the count shows 0, while the sums are null and leave their labels
// blank.
void TGridBPObor::ReadTotals() {
  QTmp->Close();
  RunQueryLines(QTmp.get(), true,
                {QStringLiteral("SELECT COUNT(*),SUM(ob.DbBeg),SUM(ob.CrBeg),SUM(ob.DbOb),SUM(ob.CrOb),SUM(ob.DbEnd),SUM(ob.CrEnd) FROM ") + OborotTable() +
                 QStringLiteral(" ob")});
  QString fmt;
  GetMoneyFormat(fmt);
  LTotals[0]->setText(QTmp->Fields(0)->AsString());
  for (int i = 1; i < 7; ++i) {
    TField* f = QTmp->Fields(i);
    LTotals[i]->setText(f->IsNull() ? QString() : FormatCurr(fmt, f->AsCurrency()));
  }
  QTmp->Close();
}

// Grouping by inspector must win over the user's sorting, or the groups would break up. With the
// default order the text becomes "ob.EmpName, ob.Ord, Ob.Shifr", so the chosen sorting applies
// only within a group.
void TGridBPObor::GetOrderBy(QString& Text) {
  TGridToolBar::GetOrderBy(Text);
  if (FFilter.ByEmp) Text = QStringLiteral("ob.EmpName, ob.Ord") + (Text.trimmed().isEmpty() ? QString() : QStringLiteral(", ") + Text);
}

// Each entry is caption, field and width, split by semicolons. The fields must exist in the table
// that was built for the same filter.
void TGridBPObor::GetColumns(QStringList& List) {
  List << QStringLiteral("Договор;ob.Shifr;10") << QStringLiteral("Плательщик;ob.Name;30") << QStringLiteral("Телефон;ob.Phone;15")
       << QStringLiteral("Дог.Телефон;ob.CntPhone;15") << QStringLiteral("Адрес;ob.Address;20") << QStringLiteral("Нач.Дебет;ob.DbBeg;14")
       << QStringLiteral("Нач.Кредит;ob.CrBeg;14") << QStringLiteral("Начислено;ob.DbOb;14") << QStringLiteral("Оплачено;ob.CrOb;14");
  // KM = 3 adds three pairs, DbOb0 and CrOb0 up to DbOb2 and CrOb2, between the period's turnover
  // and the closing balance. KM = 0 adds none.
  for (int i = 0; i < FFilter.KM; ++i) {
    const QString t = FFilter.MonthTitle(i);
    List << QStringLiteral("Нач.") + t + QStringLiteral(";ob.DbOb") + QString::number(i) + QStringLiteral(";14")
         << QStringLiteral("Опл.") + t + QStringLiteral(";ob.CrOb") + QString::number(i) + QStringLiteral(";14");
  }
  List << QStringLiteral("Кон.Дебет;ob.DbEnd;14") << QStringLiteral("Кон.Кредит;ob.CrEnd;14");
  if (FNotes) List << QStringLiteral("Прим.бухгалтерии;ob.PrimBuh;30");
}

// The turnover fields are matched by prefix so that the numbered month columns, such as DbOb0, get
// the money format along with DbOb. The balances have no numbered forms and are matched whole.
void TGridBPObor::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  SetMoneyFields(this, DataSet, [](const TField& F) {
    const QString n = F.FieldName().toLower();
    return n.startsWith(QLatin1String("dbob")) || n.startsWith(QLatin1String("crob")) || n == QLatin1String("dbbeg") || n == QLatin1String("crbeg") ||
           n == QLatin1String("dbend") || n == QLatin1String("crend");
  });
}

// The period is left out of the title while the filter is still blank, with neither a month nor
// the registration date mode set.
void TGridBPObor::AfterReopen() {
  TGridToolBar::AfterReopen();
  QString caption = QStringLiteral("Оборотная ведомость ");
  if (TBilPlace* p = PlaceList().FindPlace(FFilter.Place.trimmed())) caption += p->Caption() + QLatin1Char(' ');
  if (FFilter.MinMonth || FFilter.ByDateReg) caption += PeriodText(false, FFilter.FirstDate(), FFilter.LastDate());
  setWindowTitle(caption);
}

// Answers true when there is no payer on the current row: for a closed or empty data set as well
// as for a row with a nonzero Ord. Callers can then read Spr and Code without further checks. A
// missing or null Ord counts as an ordinary row.
bool TGridBPObor::OnHeadingRow() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  TField* ord = ds->FindField(QStringLiteral("Ord"));
  return ord && !ord->IsNull() && ord->AsInteger() != 0;
}

// Gives the standard copy and change actions the meaning of the two breakdowns. False is returned
// after them because no record was edited. Deleting reopens the sheet without setting FRebuild, so
// it does not ask for the table to be built again.
bool TGridBPObor::RunEditForm(int Action, Variant& Key) {
  if (OnHeadingRow()) return false;
  switch (Action) {
    case actCopy:
      ShowPayTypes();
      return false;
    case actChange:
      ShowCorMonths();
      return false;
    case actDelete:
      if (DeleteMarkedRows(QTmp.get())) Reopen();
      return false;
    default:
      return TGridToolBar::RunEditForm(Action, Key);
  }
}

// Returns the statements in running order, the last being the only one that yields rows. The
// payments summed are those of all payers on the sheet, not of the current row. EXISTS keeps a
// payment from being counted twice when its payer has several rows. The total gets NN 1 and sorts
// after the types: 500 and 300 are followed by 800.
QStringList TGridBPObor::PayTypesSql() const {
  QString filter;
  const TOborotFilter& f = FFilter;
  // This condition also ties Firm to the payment. The statement below adds Firm to its FROM list
  // only when ECode is set; without the tie each payment would be multiplied by the number of
  // firms.
  if (!f.ECode.trimmed().isEmpty()) filter += QStringLiteral(" AND f.Code=p.CodePay AND f.ECode=") + SqlStrLiteral(f.ECode.trimmed());
  if (!f.Place.trimmed().isEmpty()) filter += QStringLiteral(" AND p.Place=") + SqlStrLiteral(f.Place.trimmed());
  // Both 0 and -1 stand for no chosen reference. A code means something only within its reference,
  // so it is tested inside this branch.
  if (f.PaySpr > 0) {
    filter += QStringLiteral(" AND p.SprPay=") + SqlIntLiteral(f.PaySpr);
    if (f.PayCode) filter += QStringLiteral(" AND p.CodePay=") + SqlIntLiteral(f.PayCode);
  }
  return {QStringLiteral("DROP TABLE IF EXISTS tmp_Pay"),
          QStringLiteral("CREATE TEMP TABLE tmp_Pay(NN SMALLINT NULL, CodeType INTEGER NULL, SumPay NUMERIC(19,4) NULL, TypeName VARCHAR(70) NULL)"),
          QStringLiteral("INSERT INTO tmp_Pay(NN,CodeType,SumPay) SELECT 0,p.CodeType,SUM(p.SumPrc) FROM Pay p") +
              (f.ECode.trimmed().isEmpty() ? QString() : QStringLiteral(",Firm f")) + QStringLiteral(" WHERE p.FlgDir=0 AND p.DateReg>=") +
              SqlDateLiteral(f.FirstDate()) + QStringLiteral(" AND p.DateReg<=") + SqlDateLiteral(f.LastDate()) + QStringLiteral(" AND EXISTS (SELECT 1 FROM ") +
              OborotTable() + QStringLiteral(" o WHERE o.Spr=COALESCE(p.SprPay,1) AND o.Code=COALESCE(p.CodePay,0))") + filter +
              QStringLiteral(" GROUP BY p.CodeType"),
          QStringLiteral("UPDATE tmp_Pay Dst SET TypeName=left(Ref.Name,70) FROM Reference Ref WHERE Dst.CodeType=Ref.Code"),
          QStringLiteral("INSERT INTO tmp_Pay(NN,TypeName,SumPay) SELECT 1,'Всего',SUM(SumPay) FROM tmp_Pay"),
          QStringLiteral("SELECT TypeName AS TypeName,SumPay AS SumPay FROM tmp_Pay ORDER BY NN,TypeName")};
}

void TGridBPObor::ShowPayTypes() {
  if (OnHeadingRow()) return;
  const QStringList sql = PayTypesSql();
  QTmp->Close();
  RunDroppingTable(QTmp->DatabaseName(), QStringLiteral("tmp_Pay"), [&] {
    // Every statement but the last is executed without a result; the last one is opened after the
    // loop.
    for (int i = 0; i + 1 < sql.size(); ++i) {
      QTmp->Close();
      RunQueryLines(QTmp.get(), false, {sql[i]});
    }
    QTmp->Close();
    RunQueryLines(QTmp.get(), true, {sql.last()});
  });
  if (TField* t = QTmp->FindField(QStringLiteral("TypeName"))) t->SetDisplayLabel(QStringLiteral("Тип"));
  if (TField* s = QTmp->FindField(QStringLiteral("SumPay"))) s->SetDisplayLabel(QStringLiteral("Сумма"));
  ShowQueryInGrid(QTmp.get(), QStringLiteral("Расшифровка по типам оплаты ") + PeriodText(false, FFilter.FirstDate(), FFilter.LastDate()));
  // The captions and the grid read from the open query, so it is closed only after they are done.
  QTmp->Close();
}

// Opens with the payer of the current row and the period of the sheet, which the user may change
// before the report runs. The changes go to local values, so the sheet's own filter stays as it
// was.
void TGridBPObor::ShowCorMonths() {
  if (OnHeadingRow()) return;
  TDataSet* ds = GetDataSet();
  int spr = ds->FieldByName(QStringLiteral("Spr"))->AsInteger();
  int code = ds->FieldByName(QStringLiteral("Code"))->AsInteger();
  int minYear = FFilter.MinYear, minMonth = FFilter.MinMonth, maxYear = FFilter.MaxYear, maxMonth = FFilter.MaxMonth;
  // Created here so that the window belongs to the sheet and is destroyed with it;
  // ShowFilterDialog would make one without a parent. Later calls reuse it.
  if (!FCorFilter) FCorFilter = new TFormFltBPMYCor(this);
  TFltBPMyValues v{minYear, minMonth, maxYear, maxMonth, FFilter.Place, spr, code};
  if (!ShowFilterDialog(FCorFilter, QStringLiteral("Помесячная расшифровка по корреспонденту"), v)) return;
  spr = v.PaySpr;
  code = v.PayCode;
  minYear = v.MinYear;
  minMonth = v.MinMonth;
  maxYear = v.MaxYear;
  maxMonth = v.MaxMonth;
  QTmp->Close();
  // The place is passed as the tail of an SQL condition, operator included, with the value quoted
  // as a literal.
  RunCorPayAnalysis(QTmp.get(), spr, code, minYear, minMonth, maxYear, maxMonth, 0, QStringLiteral(" = ") + SqlStrLiteral(FFilter.Place.trimmed()));
}

void TGridBPObor::PrintOborot(bool WithNotes) {
  if (PrinterUnavailable()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, including an exception while the form is built or
  // printed.
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;
  // Another sheet may have replaced the shared filter since this one was built, so the place is
  // set back to this sheet's before the form is made.
  TFormFltBPOb::Remembered().Place = FFilter.Place;
  const int ref = PayerRefOfPlace(FFilter.Place.trimmed());
  std::unique_ptr<TprOborotForm> form;
  // Payers of reference 2 get the narrow form, which takes no notes flag; the others get the wide
  // one.
  if (ref == 2) form = std::make_unique<TprOborotForm>(OborotTable(), FFilter, ref);
  else form = std::make_unique<TprWideOborotForm>(OborotTable(), FFilter, ref, WithNotes);
  TPrForm::RunPrint(nullptr, true, form.get());
}

// Returns three statements for the packet table: fill it, work out the tax, set the registration
// data. The caller must number the rows between the second and the third, because the third copies
// NumDem to NumReg.
QStringList TGridBPObor::SheetRequirementsSql(bool Debtors, TDateTime RegDate) const {
  // Debtors are billed for the closing debit, the others for what was charged in the period. Only
  // the latter also receive the period's dates.
  const QString amount = Debtors ? QStringLiteral("DbEnd") : QStringLiteral("DbOb");
  const QString t = QLatin1String(kPacketTable);
  const QString firm = SqlIntLiteral(CurrentFirmCode());
  const QString today = SqlDateLiteral(TDateTime::Today());
  // Names and values pair up by position, so an insertion into one list needs the same insertion
  // into the other.
  QString cols = QStringLiteral("Place,IsRest,KeyBill,DateReg,CodePay,CodeRec,CodeSrc,CodeDst,NumDem,n,BikPay,AccPay,SumPrc");
  QString vals = SqlStrLiteral(FFilter.Place.trimmed()) + (Debtors ? QStringLiteral(",1") : QStringLiteral(",0")) + QStringLiteral(",1,") + today +
                 QStringLiteral(",q.Code,") + firm + QLatin1Char(',') + firm + QStringLiteral(",q.Code,left(f.shifr,30),0,f.mfo,f.account,q.") + amount;
  if (!Debtors) {
    cols += QStringLiteral(",datebegin,dateend");
    vals += QLatin1Char(',') + SqlDateLiteral(FFilter.FirstDate()) + QLatin1Char(',') + SqlDateLiteral(FFilter.LastDate());
  }
  // The tax of the bills behind the amount in proportion; no bills, no tax.
  const QString tax = Debtors ? QStringLiteral("SumTax=(COALESCE(Src.SumTaxBeg,0)+COALESCE(Src.SumTaxOb,0))*COALESCE(Dst.SumPrc,0)/"
                                               "NULLIF(COALESCE(Src.SumBilBeg,0)+COALESCE(Src.DbOb,0),0)")
                              : QStringLiteral("SumTax=COALESCE(Src.SumTaxOb,0)*COALESCE(Dst.SumPrc,0)/NULLIF(COALESCE(Src.DbOb,0),0)");
  // Only rows with Spr 1 are taken, because their codes are looked up in Firm and the same code
  // may exist in another reference. For the tax, a debtor with bills of 100 and 200, taxes of 20
  // and 30 and a demand of 150 gets 50 * 150 / 300 = 25. A zero divisor becomes null, so the tax
  // is null instead of an error.
  return {QStringLiteral("INSERT INTO ") + t + QLatin1Char('(') + cols + QStringLiteral(") SELECT ") + vals + QStringLiteral(" FROM ") + OborotTable() +
              QStringLiteral(" q LEFT OUTER JOIN Firm f ON f.code=q.Code WHERE q.Spr=1 AND q.") + amount + QStringLiteral(">0 ORDER BY q.n"),
          QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET ") + tax + QStringLiteral(" FROM ") + OborotTable() +
              QStringLiteral(" Src WHERE Dst.CodePay=Src.Code AND Src.Spr=1"),
          QStringLiteral("UPDATE ") + t + QStringLiteral(" SET DateReg=") + SqlDateLiteral(RegDate) + QStringLiteral(", NumReg=ltrim(NumDem)")};
}

void TGridBPObor::MakeSheetRequirements(bool Debtors) {
  // A reference, so the date entered here is offered again the next time. Cancelling leaves before
  // any table is touched.
  TDateTime& regDate = PacketRegDate();
  if (!InputRequiredDate(QStringLiteral("Регистрационная дата"), regDate)) return;
  const QStringList fill = SheetRequirementsSql(Debtors, regDate);
  RunDroppingTable(QTmp.get(), QLatin1String(kPacketTable), [&] {
    QStringList create;
    CreatePacketTable(create, true);
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, create);
    for (int i = 0; i < 2; ++i) {
      QTmp->Close();
      RunQueryLines(QTmp.get(), false, {fill[i]});
    }
    NumberPacketRows(QTmp.get());
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, {fill[2]});
    // Runs inside the block because the window works on the packet table, which is tied to that
    // block.
    ShowPackPrintGrid(false);
  });
}

// A modal run is over when the base returns and the window is hidden, so the table can go. A
// non-modal sheet is still on screen here and leaves the drop to closeEvent.
int TGridBPObor::Execute() {
  const int result = TGridToolBar::Execute();
  if (!isVisible()) DropTable();
  return result;
}

// The base decides first whether the window may close. Dropping earlier would leave a sheet that
// stays open without its table.
void TGridBPObor::closeEvent(QCloseEvent* Event) {
  TGridToolBar::closeEvent(Event);
  if (Event->isAccepted()) DropTable();
}

// May run twice for one sheet, from closeEvent and from Execute, which IF EXISTS allows. Errors
// are swallowed because the window is already going away.
void TGridBPObor::DropTable() {
  if (QTmp->IsConnectionLost()) return;
  try {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + OborotTable()});
  } catch (...) {
    // A lost connection took the table with it.
  }
}

// The sheet frees itself on closing, so no pointer is kept. Being non-modal, several can be open
// at once, each with its own table.
void ShowOborot() {
  auto* w = new TGridBPObor();
  w->NonModal = true;
  w->FreeOnClose = true;
  w->Execute();
}
