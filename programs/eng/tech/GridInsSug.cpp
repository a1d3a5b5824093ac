/*
 * Holds two kinds of lists about inspections. The control list reads suggestions without an
 * execution date straight from the database and opens the object, contract or act behind a row.
 * The statistics list and its half-year variant instead fill a temporary table with one counter
 * column per month and select from that. For them CorrectFilter must run before anything is built,
 * because the year and the range from MonthFrom to MonthTo decide the grid columns, the table's
 * columns and the counting statements alike, and these three have to agree.
 */
#include "GridInsSug.h"

#include "AgrDisting.h"
#include "AgrRef.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngObjSql.h"
#include "EngRecords.h"
#include "EngStates.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngAgh.h"
#include "GridEngObj.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

namespace {

QString U8(const char* s) { return QString::fromUtf8(s); }

QString Col(const char* Title, const char* Field, int Width) {
  return U8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

const QString kTmp = QStringLiteral("tmp_PrsObs");
// Created only when the engineer filter is on; it then holds the objects assigned to the chosen
// engineer.
const QString kEng = QStringLiteral("tmp_PrsEng");

// Gives 0 for a missing dataset or field, so callers can treat 0 as "no key".
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->AsInteger() : 0;
}

}  // namespace

// ---- control of suggestions ----

TGridInsSug::TGridInsSug(QWidget* Parent) : TGridEngSug(Parent) {
  setObjectName(QStringLiteral("GridInsSug"));
  DesignCaption = QStringLiteral("Контроль");
  setWindowTitle(DesignCaption);
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The control list has a filter of its own order; the act's list never shows one.
  flt->ClearFields(true);
  // The filter has just been emptied of the base class's fields, so the inherited pointer is not
  // kept.
  FltOverdue = nullptr;
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  // Evaluated anew for each field, so a field is added after those already present. The order of
  // the calls below is the order of the fields in the filter.
  const auto end = [flt] { return FltFieldCount(flt, nullptr); };
  const auto date = [&](const char* Field, const char* Alias, const char* Title, const char* Name) {
    return CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QLatin1String(Field), QLatin1String(Alias), U8(Title), QLatin1String(Name), end());
  };
  FltExcDate = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("ExcDate"),
                                                           QStringLiteral("Src"), QStringLiteral("Дата исполнения"),
                                                           QStringLiteral("FltExcDate"), end()));
  // Bounds the control date, not the execution date: open suggestions have none.
  FltExcDate->ToSQL = false;
  AddFltString(flt, nullptr, end(), QStringLiteral("FltDocNum"), QStringLiteral("Акт"), QStringLiteral("Ins"), QStringLiteral("DocNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  date("DocDate", "Ins", "Дата акта", "FltDocDate");
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltActCode"), QStringLiteral("Тип"), QString(), QStringLiteral("Ins.ActCode"),
               kInspectActTypeRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltEmpCode"), QStringLiteral("Инспектор"), QString(), QStringLiteral("Ins.EmpCode"), 3, false);
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("SugNum"), QStringLiteral("src"), QStringLiteral("Номер"),
                 QStringLiteral("FltSugNum"), end());
  date("CntDate", "Src", "Контрольная дата", "FltCntDate");
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltExeCode"), QStringLiteral("Проверил"), QString(), QStringLiteral("Src.EmpCode"), 3, false);
  AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("Договор"), QStringLiteral("Agh"), QStringLiteral("AgrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  date("SgnDate", "Agh", "Дата договора", "FltSgnDate");
  // The owner and address filters come from hooks that may be unset; the list then goes without
  // those fields.
  if (EngObjHooks::AddOwnerFilter) EngObjHooks::AddOwnerFilter(flt, end(), QStringLiteral("Obj.OwnCode"), QStringLiteral("Obj.Kind"));
  AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Наименование объекта"), QStringLiteral("obj"),
               QStringLiteral("name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Obj.PcnCode"), kPcnRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPrtCode"), QStringLiteral("Участок"), QString(), QStringLiteral("Obj.PrtCode"), kSiteRef,
               false);
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("obj"));

  nObject = MenuBar->addAction(QStringLiteral("Объект"));
  nObject->setObjectName(QStringLiteral("nObject"));
  nAgreement = MenuBar->addAction(QStringLiteral("Договор"));
  nAgreement->setObjectName(QStringLiteral("nAgreement"));
  nAct = MenuBar->addAction(QStringLiteral("Акт"));
  nAct->setObjectName(QStringLiteral("nAct"));
  connect(nObject, &QAction::triggered, this, [this] { RunCommand([this] { ShowObject(); }); });
  connect(nAgreement, &QAction::triggered, this, [this] { RunCommand([this] { ShowAgreement(); }); });
  connect(nAct, &QAction::triggered, this, [this] { RunCommand([this] { EditAct(); }); });
}

void TGridInsSug::GetColumns(QStringList& List) {
  // A nonzero InsKey means the list belongs to one act, and columns and query both come from the
  // base class. The same test stands in BuildQuery, and the two have to stay in step or the
  // columns would not match the select.
  if (InsKey != 0) {
    TGridEngSug::GetColumns(List);
    return;
  }
  List.clear();
  List << Col("Акт", "DocNum", 10) << Col("Дата акта", "DocDate", 10) << Col("Тип", "ActName", 10) << Col("Инспектор", "EmpName", 20)
       << Col("Номер", "SugNum", 10) << Col("Контр.дата", "CntDate", 10) << Col("Дата исп.", "ExcDate", 10) << Col("Предложение", "Suggest", 20)
       << Col("Проверил", "ExeName", 20) << Col("Комментарий", "Comm", 20) << Col("Договор", "AgrNum", 10) << Col("Дата дог.", "SgnDate", 8);
  AddObjectAddressColumns(List, false, QStringLiteral("ObjName"), QStringLiteral("AprNum"), QStringLiteral("BldNum"), QStringLiteral("StrName"),
                          QStringLiteral("OwnName"));
}

void TGridInsSug::BuildQuery() {
  if (InsKey != 0) {
    TGridEngSug::BuildQuery();
    return;
  }
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QString cond;
  // With the filter on and set to 31 March, suggestions whose control date is 31 March or earlier
  // are listed, and those without a control date drop out. With the filter off there is no bound.
  if (FltExcDate->GetIsOn()) cond = QStringLiteral("Src.CntDate<=") + SqlDateLiteral(TDateTime(FltExcDate->MinValue()));
  // Keeps the list to open suggestions. It is added whatever the filter holds, so the text after
  // WHERE below is never empty.
  AppendAndCond(cond, QStringLiteral("Src.ExcDate IS NULL"));
  AppendAndCond(cond, static_cast<TDBFlt*>(Flt)->GetSqlWhere());
  // The filter fields set up in the constructor refer to the aliases Src, Ins, Agh and obj; their
  // differing letter case does not matter, as unquoted names are folded in SQL. Contract, object
  // and employees are outer joined, so a suggestion stays listed when one of them is absent.
  // EmpCode is the inspector of the act, while the employee of the suggestion itself is selected
  // as ExeCode.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Src.SugKey, Src.InsCode, Src.SugNum, Src.CntDate, Src.ExcDate, Src.Suggest, Src.Comm, Src.EmpCode AS ExeCode, ") +
           EmployeeNameExpr(QStringLiteral("exe")) +
           QStringLiteral(" AS ExeName, Ins.ObjCode, Ins.AgrCode, Ins.DocDate, Ins.DocNum, Ins.EmpCode, Ins.Comm AS InsComm, act.name AS ActName, ") +
           EmployeeNameExpr(QStringLiteral("emp")) + QStringLiteral(" AS EmpName, Agh.AgrNum, Agh.SgnDate, ") + OwnerNameExpr(QStringLiteral("obj")) +
           QStringLiteral(" AS OwnName, str.name AS StrName, obj.BldNum, obj.AprNum, obj.Name AS ObjName"
                          " FROM EngSug Src JOIN EngInspect Ins ON Ins.InsKey=Src.InsCode LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=Ins.AgrCode"
                          " LEFT OUTER JOIN EngObj obj ON obj.ObjKey=Ins.ObjCode LEFT OUTER JOIN reference str ON str.code=obj.StrCode"
                          " LEFT OUTER JOIN reference act ON act.code=Ins.ActCode LEFT OUTER JOIN Employee emp ON emp.keyemp=Ins.EmpCode"
                          " LEFT OUTER JOIN Employee exe ON exe.keyemp=Src.EmpCode WHERE ") +
           cond,
       order});
}

void TGridInsSug::ShowObject() {
  if (!HasRecords()) return;
  // ObjCode comes from the act, since the select takes the object from EngInspect.
  ShowTechObject(IntOf(GetDataSet(), "ObjCode"), this);
}

void TGridInsSug::ShowAgreement() {
  if (!HasRecords()) return;
  const int agr = IntOf(GetDataSet(), "AgrCode");
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT AgrKey FROM AgrHdr WHERE AgrKey=") + SqlIntLiteral(agr)});
  // A suggestion whose act has no contract gives 0 here, and a contract may also be gone from
  // AgrHdr. Both cases end in the message instead of opening a window on nothing.
  const bool found = agr != 0 && !q.IsEmpty();
  q.Close();
  if (!found) {
    ShowMessage(QStringLiteral("Не могу прочитать запись!"));
    return;
  }
  if (EngAghHooks::ShowAgreement) EngAghHooks::ShowAgreement(agr, this);
}

void TGridInsSug::EditAct() {
  if (!HasRecords()) return;
  TEngInsRec rec(qSelect->DatabaseName());
  const int act = IntOf(GetDataSet(), "InsCode");
  // The zero test comes first, so no read is tried without a key.
  if (act == 0 || !rec.ReadByKey(Variant(std::int64_t(act)))) {
    ShowMessage(QStringLiteral("Не могу прочитать запись!"));
    return;
  }
  // Remembered before the dialog so that the list can return to the same suggestion after the act
  // is saved.
  const Variant key = CurrentKey();
  auto form = std::make_unique<TformEngIns>(this);
  // The form works on rec by pointer. rec is declared before the form and therefore outlives it on
  // every way out of this method.
  form->SetModeAndRecord(actChange, &rec);
  // The act stays with its object.
  form->EObj->setEnabled(false);
  form->BtnObj->setEnabled(false);
  if (form->ShowModal() != mrOk) return;
  // The dialog is destroyed before the list is read again. After a cancel this point is not
  // reached and the list stays as it was.
  form.reset();
  LocateKey(key);
  Reopen();
}

// ---- statistics of inspections ----

TgridPrsObs::TgridPrsObs(QWidget* Parent) : TgridPrsObs(Parent, false) {}

// Shared by the full-year list and the half-year one. HalfYear decides which period fields exist:
// FltMonths for the first, FFirstHalf and FPassed for the second.
TgridPrsObs::TgridPrsObs(QWidget* Parent, bool HalfYear)
    : TGridWorkTable(Parent), FHalfYear(HalfYear) {
  setObjectName(HalfYear ? QStringLiteral("gridPrsScr") : QStringLiteral("gridPrsObs"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("TcoCode");
  DefaultOrder = QStringLiteral("TcoName");
  DesignCaption = HalfYear ? QStringLiteral("Экран-график обследований") : QStringLiteral("Статистика обследования");
  setWindowTitle(DesignCaption);

  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = DesignCaption;
  const auto end = [flt] { return FltFieldCount(flt, nullptr); };
  const QDate today = QDate::currentDate();
  FltYear = static_cast<TFltIntSimple*>(CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QString(), QString(), QStringLiteral("Год"),
                                                       QStringLiteral("FltYear"), end()));
  FltYear->SetValue(today.year());
  FltYear->SetIsOn(true);
  // The year is no column of the objects; Year() reads it and the period dates are made from it.
  FltYear->ToSQL = false;
  // Adds the two people filters at the place where it is called, so they follow the period fields
  // in both variants. They stay out of the common WHERE because their aliases Prs and Ins do not
  // exist in the main insert; FillStatements puts their conditions into the statements that have
  // those aliases.
  const auto people = [&] {
    FltEng = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltEngCode"), QStringLiteral("Инженер"), QStringLiteral("Prs"),
                          QStringLiteral("EmpCode"), 3, false);
    FltIns = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltInsCode"), QStringLiteral("Инспектор"), QStringLiteral("Ins"),
                          QStringLiteral("EmpCode"), 3, false);
    FltEng->ToSQL = false;
    FltIns->ToSQL = false;
  };
  if (!HalfYear) {
    FltMonths = static_cast<TFltInteger*>(CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QString(), QString(),
                                                         QStringLiteral("Месяцы"), QStringLiteral("FltMonths"), end()));
    FltMonths->ToSQL = false;
    people();
  } else {
    FFirstHalf = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                          QStringLiteral("Первое полугодие"), QStringLiteral("FltFirstHalf"), end()));
    // Preselects the current half: June gives true, July gives false.
    FFirstHalf->Value = today.month() < 7;
    FFirstHalf->SetIsOn(true);
    FFirstHalf->ToSQL = false;
    FPassed = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                       QStringLiteral("Прошли обследования"), QStringLiteral("FltPassed"), end()));
    FPassed->SetIsOn(true);
    FPassed->ToSQL = false;
    people();
  }
  if (EngObjHooks::AddOwnerFilter) {
    FltOwner = EngObjHooks::AddOwnerFilter(flt, end(), QStringLiteral("Tco.OwnCode"), QStringLiteral("Tco.Kind"));
    if (FltOwner) FltOwner->SetIsOn(true);
  }
  AddFltString(flt, nullptr, end(), QStringLiteral("FltName"), QStringLiteral("Наименование"), QStringLiteral("Tco"), QStringLiteral("Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // The state is not stored with the object but computed into the temporary table, so this filter
  // cannot act while the table is filled. BuildQuery applies it to the finished rows.
  FltState = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("TcoStatCode"),
                                                   QStringLiteral("Tmp"), QStringLiteral("Состояние"), QStringLiteral("FltState"), end()));
  // Each choice is "text;code", and the codes are the values compared with TcoStatCode. The first
  // and last choices start unchecked.
  const QStringList states{QStringLiteral("Предварительное;0"), QStringLiteral("На охране;16"), QStringLiteral("Приостановлен;32"),
                           QStringLiteral("Расторгнут;48")};
  FltState->SetChoiceList(&states);
  FltState->SetItemChecked(16, true);
  FltState->SetItemChecked(32, true);
  FltState->ToSQL = false;
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Tco.PcnCode"), kPcnRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPrtCode"), QStringLiteral("Участок"), QString(), QStringLiteral("Tco.PrtCode"), kSiteRef,
               false);
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("Tco"));

  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawListRowCell(G, {Col, Row}, P, R, S, [&](TDataSet& Rec) {
      // The mask 48 leaves one of 0, 16, 32 or 48, the four codes offered by the state filter.
      DrawContractStateCell(IntOf(&Rec, "TcoStatCode") & 48, G, P, R, S, {Col, Row});
    });
  };
  CollectActions();
  SetActions(MakeActionSet({actFilter}));
  AskFilter = true;
  // Sets the months before the first use. Inside this constructor the version of this class runs,
  // even when a TgridPrsScr is being made.
  CorrectFilter();
}

TgridPrsObs::~TgridPrsObs() = default;

// A filter that is switched off gives 0, which CorrectFilter then replaces as out of range.
int TgridPrsObs::Year() const { return FltYear->GetIsOn() ? int(FltYear->Value()) : 0; }

// Brings the period to usable values, as the dates and loops below rely on a year from 1900 to
// 2100 and on 1 <= MonthFrom <= MonthTo <= 12. A year outside the range becomes the current one.
void TgridPrsObs::CorrectFilter() {
  if (Year() < 1900 || Year() > 2100) {
    FltYear->SetValue(QDate::currentDate().year());
    FltYear->SetIsOn(true);
  }
  // The half-year list has no month field; its own CorrectFilter sets the range.
  if (!FltMonths) return;
  int lo = FltMonths->MinOn() ? int(FltMonths->MinValue()) : 0;
  int hi = FltMonths->MaxOn() ? int(FltMonths->MaxValue()) : 0;
  // A missing or impossible bound opens to the end of the year on its side: only "from 4" gives 4
  // to 12, only "to 3" gives 1 to 3. A reversed pair such as 9 to 4 becomes the whole year.
  if (lo < 1 || lo > 12) lo = 1;
  if (hi < 1 || hi > 12) hi = 12;
  if (hi < lo) lo = 1, hi = 12;
  MonthFrom = lo;
  MonthTo = hi;
  // The grid has one column per month, so a changed range needs new columns; PrepareQuery rebuilds
  // them at the next opening.
  SetRebuildColumns(true);
}

TDateTime TgridPrsObs::PeriodBeg() const { return TDateTime::EncodeDate(Year(), MonthFrom, 1); }

TDateTime TgridPrsObs::PeriodEnd() const {
  // Starts from the first of the month and adds its length less one day: for February 2024 that is
  // 1 + 28, the 29th.
  const QDate last(Year(), MonthTo, 1);
  return TDateTime::FromDate(last.addDays(last.daysInMonth() - 1));
}

bool TgridPrsObs::EditFilter() {
  // A cancelled dialog leaves the period and the columns untouched.
  if (!TGridTools::EditFilter()) return false;
  CorrectFilter();
  return true;
}

void TgridPrsObs::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Объект", "TcoName", 30) << Col("Статус", "TcoStatName", 8) << Col("Собственник", "TcoOwnName", 30) << Col("Улица", "TcoStrName", 20)
       << Col("Дом", "TcoBldNum", 3) << Col("Кв.", "TcoAprNum", 3) << Col("Участок", "TcoPrtName", 10);
  // March becomes "3;m3;2". The field names m1 to m12 must match those created in FillStatements.
  for (int m = MonthFrom; m <= MonthTo; ++m) List << QString::number(m) + QStringLiteral(";m") + QString::number(m) + QStringLiteral(";2");
}

// Creates the table, inserts the objects, then sets states and monthly counts by updates. The year
// and months must have been corrected before.
QStringList TgridPrsObs::FillStatements() {
  const QString beg = SqlDateLiteral(PeriodBeg()), end = SqlDateLiteral(PeriodEnd());
  QString months;
  // One counter per month of the range, so the table's width changes with the filter.
  for (int m = MonthFrom; m <= MonthTo; ++m) months += QStringLiteral(", m") + QString::number(m) + QStringLiteral(" INT DEFAULT 0");
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QStringLiteral(", ") + kEng + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + kTmp +
                      QStringLiteral(" (TcoCode INT, TcoKind SMALLINT, TcoName VARCHAR(60), TcoOwnCode INT, ") + OwnerNameColumnDecl() +
                      QStringLiteral(", TcoBldNum VARCHAR(15), TcoAprNum VARCHAR(15), TcoPrtName VARCHAR(40), TcoStrName VARCHAR(40),"
                                     " TcoStatCode INT, TcoStatName VARCHAR(10), InspNum INT") +
                      months + QStringLiteral(");")};
  const bool byEngineer = FltEng->GetIsOn();
  if (byEngineer) {
    const QString who = FltEng->GetSql();
    // EngDate is the engineer's latest start on the object up to the end of the period. Say the
    // period begins on 1 March: an assignment from 10 January to 20 February is removed, as its
    // end lies before the period but not before EngDate. An older one that ended on 5 January
    // would not remove the object, and an assignment with no end date never does, since a
    // comparison with NULL is not true.
    sql << QStringLiteral("CREATE TEMP TABLE ") + kEng + QStringLiteral(" (TcoCode INT, EngDate TIMESTAMP(0));")
        << QStringLiteral("INSERT INTO ") + kEng + QStringLiteral(" (TcoCode, EngDate) SELECT Prs.ObjCode, max(Prs.BegDate) FROM EngObjPrs Prs") +
               QStringLiteral(" WHERE Prs.GrpCode=2 AND Prs.BegDate<=") + end + QStringLiteral(" AND ") + who +
               QStringLiteral(" GROUP BY Prs.ObjCode;")
        // The engineer's assignment that started last ended before the period: not the engineer's then.
        << QStringLiteral("DELETE FROM ") + kEng + QStringLiteral(" e WHERE EXISTS (SELECT 1 FROM EngObjPrs Prs WHERE Prs.ObjCode=e.TcoCode") +
               QStringLiteral(" AND Prs.GrpCode=2 AND ") + who + QStringLiteral(" AND Prs.EndDate<") + beg +
               QStringLiteral(" AND Prs.EndDate>=e.EngDate);");
  }
  QString where = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
  // The join to tmp_PrsEng limits the objects to the engineer's. It is left out when the filter is
  // off, because the table is not created then.
  sql << QStringLiteral("INSERT INTO ") + kTmp +
             QStringLiteral(" (TcoCode, TcoKind, TcoName, TcoOwnCode, TcoOwnName, TcoBldNum, TcoAprNum, TcoPrtName, TcoStrName, InspNum)"
                            " SELECT Tco.ObjKey, Tco.Kind, Tco.Name, Tco.OwnCode, left(") +
             OwnerNameExpr(QStringLiteral("Tco")) +
             QStringLiteral(",80), Tco.BldNum, Tco.AprNum, left(Prt.name,40), left(Str.name,40), Tco.InspNum FROM EngObj Tco") +
             (byEngineer ? QStringLiteral(" JOIN ") + kEng + QStringLiteral(" Eng ON Eng.TcoCode=Tco.ObjKey") : QString()) +
             QStringLiteral(" LEFT OUTER JOIN reference Prt ON Prt.code=Tco.PrtCode LEFT OUTER JOIN reference Str ON Str.code=Tco.StrCode"
                            " LEFT OUTER JOIN reference Twn ON Twn.code=Tco.TwnCode LEFT OUTER JOIN reference Rgn ON Rgn.code=Tco.RgnCode") +
             (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + QLatin1Char(';');
  // The state is taken on the first day of the period, not today. The name needs a second
  // statement: within one UPDATE it would be made from the old TcoStatCode.
  sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET TcoStatCode=EngGetObjStatus(TcoCode,") + beg + QStringLiteral(");")
      << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET TcoStatName=") + ObjectStateShortNameSql(QStringLiteral("TcoStatCode")) +
             QLatin1Char(';');
  // Narrows the counts but not the objects: an object this inspector never visited stays in the
  // list with zeros.
  const QString inspector = FltIns->GetIsOn() ? QStringLiteral(" AND ") + FltIns->GetSql() : QString();
  QStringList counts;
  for (int m = MonthFrom; m <= MonthTo; ++m) {
    const QDate first(Year(), m, 1);
    // Counts from the first of the month up to, but not including, the first of the next, so a
    // time of day on the last date is still counted. December runs to 1 January of the next year.
    // The three texts go into one arg call, so a percent sign in one of them is not taken for a
    // placeholder.
    counts << QStringLiteral("m%1=(SELECT count(*) FROM EngInspect Ins WHERE Ins.ObjCode=t.TcoCode AND Ins.DocDate>=%2 AND Ins.DocDate<%3%4)")
                  .arg(m)
                  .arg(SqlDateLiteral(TDateTime::FromDate(first)), SqlDateLiteral(TDateTime::FromDate(first.addMonths(1))), inspector);
  }
  sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET ") + counts.join(QStringLiteral(", ")) + QLatin1Char(';');
  // Has to follow the counts, since the half-year list removes rows by their sum.
  AppendPassedFilter(sql);
  return sql;
}

void TgridPrsObs::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QString cond;
  if (FltState->GetIsOn()) {
    // The -1 keeps the IN list valid when no state is checked; the list is then empty. With the
    // initial choice the condition reads IN (-1,16,32). An unknown state counts as 0.
    QStringList codes{QStringLiteral("-1")};
    for (int i = 0; i < FltState->GetItemCount(); ++i)
      if (FltState->GetItem(i).Checked) codes << QString::number(FltState->GetItem(i).Code);
    cond = QStringLiteral(" WHERE COALESCE(Tmp.TcoStatCode,0) IN (") + codes.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  qSelect->SQL().Assign({QStringLiteral("SELECT Tmp.* FROM ") + kTmp + QStringLiteral(" Tmp") + cond, order});
}

void TgridPrsObs::PrepareQuery() {
  // Done first, so that the grid's columns fit the months of the table about to be filled.
  RebuildColumnsIfNeeded();
  RunDroppingTable(QTmp.get(), kEng, [this] {
    BuildAndOpen(kTmp, [this] { return FillStatements(); });
  });
}

void TgridPrsObs::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Tries all twelve names, as months outside the range have no field. The last section of the
  // format, used for zero, is a space, so a month without inspections looks blank.
  for (int m = 1; m <= 12; ++m)
    if (TField* f = DataSet->FindField(QStringLiteral("m%1").arg(m))) f->SetDisplayFormat(QStringLiteral("#;; "));
}

// ---- the half-year screen ----

TgridPrsScr::TgridPrsScr(QWidget* Parent) : TgridPrsObs(Parent, true) {
  FltFirstHalf = FFirstHalf;
  FltPassed = FPassed;
  // Repeated because the call in the base constructor could not reach the version below, and the
  // month range would not yet match the chosen half.
  CorrectFilter();
}

void TgridPrsScr::CorrectFilter() {
  // Corrects the year; the base version stops there for want of a month field.
  TgridPrsObs::CorrectFilter();
  // The first half is also taken when the field is switched off, so the range is 1 to 6 unless the
  // field is on and set to false, which gives 7 to 12.
  const bool first = !FFirstHalf || !FFirstHalf->GetIsOn() || FFirstHalf->Value;
  MonthFrom = first ? 1 : 7;
  MonthTo = first ? 6 : 12;
  SetRebuildColumns(true);
}

// Compares the inspections of the half-year with the number required by InspNum and deletes the
// rows that do not fit the choice. With the filter off, nothing is removed.
void TgridPrsScr::AppendPassedFilter(QStringList& Sql) {
  if (!FltPassed || !FltPassed->GetIsOn()) return;
  QStringList sum;
  for (int m = MonthFrom; m <= MonthTo; ++m) sum << QStringLiteral("COALESCE(m%1,0)").arg(m);
  // An object without a number of its own is held to 2 inspections. Counts of 1, 0, 1, 0, 0, 0 sum
  // to 2, so such an object stays when the filter asks for those that passed and is deleted when
  // it asks for those that did not. The replacement must come before the DELETE, because a
  // comparison with a NULL InspNum would delete nothing. If an inspector is chosen, only that
  // inspector's visits are in the sum.
  Sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET InspNum=2 WHERE COALESCE(InspNum,0)=0;")
      << QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE (") + sum.join(QLatin1Char('+')) +
             (FltPassed->Value ? QStringLiteral(")<InspNum;") : QStringLiteral(")>=InspNum;"));
}
