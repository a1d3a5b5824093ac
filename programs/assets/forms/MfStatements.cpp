/*
 * Builds the parts that asset statements share: filter fields on a TDBFlt, SQL condition strings,
 * month inputs and titles. The Add functions create fields and store them in the caller's
 * TMfFltFields; the Bind functions later move those same fields to other columns, and
 * MfAttrChangeConds turns the switched-on ones into comparisons. Attr and AttrColumn hold this
 * together by numbering the eight attributes alike, so one loop can pair a field with its column.
 * MfBudgetCond and MfAttrChangeConds may return an empty string, so a caller has to be ready for
 * no condition at all.
 */
#include "MfStatements.h"

#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DateTexts.h"
#include "Employee.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridCards.h"
#include "SqlTStrings.h"
#include "MfRefs.h"
#include "MfSection.h"
#include "MonthYearEdit.h"
#include "PrvFilters.h"
#include "SqlUtils.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "StrUtils.h"

#include <QtCore/QDate>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

// The order here must match the array in AttrColumn and the col() numbers in AddMfAttrFields; a
// swap would filter one attribute by another's column without any error. Null comes back for an
// index outside 0..7 and for a field the statement never added, so callers test the result.
TFltField* TMfFltFields::Attr(int Index) const {
  switch (Index) {
    case 0: return FltAccount;
    case 1: return FltSbd;
    case 2: return FltEmp;
    case 3: return FltAnl;
    case 4: return FltLos;
    case 5: return FltEqp;
    case 6: return FltAmr;
    case 7: return FltAmrGroup;
    default: return nullptr;
  }
}

QString TMfFltFields::AttrColumn(int Index) {
  static const char* const columns[] = {"Account", "SbdCode", "EmpCode", "AnlCode", "LosCode", "EqpCode", "AmrCode", "AmrGroup"};
  // The range test comes before the array access. AttrCount and the array have to grow together,
  // or the loops over AttrCount would read past its end.
  return Index >= 0 && Index < AttrCount ? QLatin1String(columns[Index]) : QString();
}

namespace {

int Pos(TDBFlt* Flt, int& Position) {
  // A negative Position means append: it stays negative, and the count is taken afresh for each
  // field, so each one lands after the last. Otherwise the caller's variable is stepped: a start
  // of 3 hands out 3, 4, 5 and so on up to 10 for eight fields.
  if (Position < 0) return FltFieldCount(Flt, nullptr);
  return Position++;
}

}  // namespace

// Position is a copy, so the steps made by Pos do not reach the caller, who has to count on eight
// places being taken. Each field is added in its own statement, which keeps the steps in order.
// With the prefix "l." the first field is bound to "l.Account".
void AddMfAttrFields(TDBFlt* Flt, TMfFltFields& F, int Position, const QString& Prefix) {
  const auto col = [&](int I) { return Prefix + TMfFltFields::AttrColumn(I); };
  // The card's account by code with its sub-accounts.
  F.FltAccount = AddAccountFilter(Flt, nullptr, Pos(Flt, Position), QStringLiteral("FltAccount"), QStringLiteral("Балансовый счет"),
                                  QString(), col(0), true);
  F.FltSbd = AddSubdivisionFilter(Flt, nullptr, Pos(Flt, Position), col(1), QStringLiteral("FltSbd"));
  F.FltEmp = AddMolFilter(Flt, nullptr, Pos(Flt, Position), col(2), QStringLiteral("FltEmp"));
  F.FltAnl = AddAnlCodeFilter(Flt, nullptr, Pos(Flt, Position), col(3), QStringLiteral("FltAnl"));
  F.FltLos = AddFltSelect(Flt, nullptr, Pos(Flt, Position), QStringLiteral("FltLos"), QStringLiteral("Шифр затрат"), QString(), col(4),
                          135, true);
  F.FltEqp = AddEqpCodeFilter(Flt, nullptr, Pos(Flt, Position), col(5), QStringLiteral("FltEqp"));
  F.FltAmr = AddAmrCodeFilter(Flt, nullptr, Pos(Flt, Position), col(6), QStringLiteral("FltAmr"));
  F.FltAmrGroup = AddAmrGroupFilter(Flt, nullptr, Pos(Flt, Position), col(7), QStringLiteral("FltAmrGroup"));
}

TFltSelect* AddMfPlaceFilter(TDBFlt* Flt, TMfFltFields& F, int Position, const QString& Column) {
  F.FltPlace = AddPlaceFilter(Flt, Column);
  if (!F.FltPlace) return nullptr;
  // The field is created first and moved afterwards, because AddPlaceFilter is given no position.
  // A negative Position leaves it where it was put.
  if (Position >= 0) F.FltPlace->SetIndex(Position);
  TMfSection* s = SectionAssets();
  // Set in both directions: without a section, or with an empty workplace, the field is explicitly
  // off.
  F.FltPlace->SetIsOn(s && !s->Place().isEmpty());
  return F.FltPlace;
}

TFltField* AddMfCouFilter(TDBFlt* Flt, TMfFltFields& F, const QString& Column) {
  F.FltCou = AddCouRefFilter(Flt, Column, nullptr, QString(), QStringLiteral("FltCou"));
  return F.FltCou;
}

TFltField* AddMfCbcFilter(TDBFlt* Flt, TMfFltFields& F, const QString& Column) {
  F.FltCBC = AddAccCbcFilter(Flt, nullptr, Column, QStringLiteral("FltCBC"), QStringLiteral("Код бюдж.класс."));
  return F.FltCBC;
}

// Only the parent field carries Prefix; the children hold the bare columns OfcCode and Name, and
// their positions 0 and 1 count within the parent. The static_cast is unchecked and relies on the
// class name "TFltSelect" passed to CreateFltField.
void AddMfCardLook(TDBFlt* Flt, TMfFltFields& F, int Position, const QString& Prefix, const QString& LookName, const QString& CodeName,
                   const QString& NameName, const QString& ChooserTitle) {
  F.FltOfcKey = CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr, QString(), Prefix, QStringLiteral("Карточка"), LookName,
                               Position < 0 ? FltFieldCount(Flt, nullptr) : Position);
  F.FltOfcCode = static_cast<TFltSelect*>(CreateFltField(QStringLiteral("TFltSelect"), Flt, F.FltOfcKey, QStringLiteral("OfcCode"),
                                                          QString(), ChooserTitle, CodeName, 0));
  F.FltName = AddFltString(Flt, F.FltOfcKey, 1, NameName, QStringLiteral("Наименование"), QString(), QStringLiteral("Name"),
                           FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
}

TFltField* AddMfFlgExitFilter(TDBFlt* Flt, int Position, const QString& Column) {
  TFltField* f = CreateFltField(QStringLiteral("TFltBoolean"), Flt, nullptr, Column, QString(), QStringLiteral("Учет прекращен"),
                                QStringLiteral("FltFlgExit"), Position < 0 ? FltFieldCount(Flt, nullptr) : Position);
  if (auto* b = qobject_cast<TFltBoolean*>(f)) {
    // The field starts unanswered: Value holds false, but IsNull marks that neither yes nor no has
    // been given.
    b->Value = false;
    b->IsNull = true;
  }
  return f;
}

void BindMfColumn(TFltField* Field, const QString& Column) {
  if (!Field) return;
  // Column arrives complete, prefix included, so the field's own prefix is emptied to keep it from
  // being written twice.
  Field->SetPrefix(QString());
  Field->FieldName = Column;
}

// Absent fields pass as null and are skipped by BindMfColumn. With the prefix "Mv.Kr" the fields
// move to "Mv.KrAccount" through "Mv.KrAmrGroup" and "Mv.KrCbc". The centre field and the card
// look are not touched.
void BindMfAttrFields(const TMfFltFields& F, const QString& Prefix, bool WithPlace) {
  for (int i = 0; i < TMfFltFields::AttrCount; ++i) BindMfColumn(F.Attr(i), Prefix + TMfFltFields::AttrColumn(i));
  BindMfColumn(F.FltCBC, Prefix + QStringLiteral("Cbc"));
  if (WithPlace) BindMfColumn(F.FltPlace, Prefix + QStringLiteral("Place"));
}

void InstallMfCardChooser(TFltSelect* Field, TFltField* Cou) {
  if (!Field) return;
  // The handler keeps the plain pointer Cou, which must therefore live as long as the handler can
  // be called. The budget and the workplace are read at the moment of choosing, not when the
  // handler is installed.
  Field->OnSelect = [Cou](TFltSelect*, bool ASelect, Variant& Code, QString& Text) {
    if (!ASelect) return false;
    QString name;
    int num = 0;
    TMfSection* s = SectionAssets();
    const int key = SelectCardFromList(CurrentBudCode(), Cou, name, num, s ? s->Place() : QString(), 0);
    if (key == 0) return false;
    Code = Variant(key);
    // The %s of asprintf takes UTF-8, hence the conversion. Number 15 with the name "Desk" gives
    // "15 (Desk)".
    Text = QString::asprintf("%d (%s)", num, name.toUtf8().constData());
    return true;
  };
}

QString MfBudgetCond(const QString& Column) {
  const int bud = CurrentBudCode();
  // Code 0 stands for no current budget. With code 7 and the column "Mov.BudCode" the result is
  // "Mov.BudCode=7".
  return bud != 0 ? Column + QLatin1Char('=') + SqlIntLiteral(bud) : QString();
}

QString MfStdConditions(const QString& BudgetColumn, const QString& PlanColumn) {
  QString where = MfBudgetCond(BudgetColumn);
  AppendAndCond(where, PlanIdCondSql(PlanColumn));
  return where;
}

QString MfAttrChangeConds(const TMfFltFields& F, const QString& Alias, const QString& Op) {
  QString where;
  const QString p = Alias + QLatin1Char('.');
  for (int i = 0; i < TMfFltFields::AttrCount; ++i) {
    TFltField* f = F.Attr(i);
    if (!f || !f->GetIsOn()) continue;
    const QString c = TMfFltFields::AttrColumn(i);
    AppendAndCond(where, p + QStringLiteral("Kr") + c + Op + p + QStringLiteral("Db") + c);
  }
  // In SQL a comparison with NULL is never true, so "<>" would miss a code that is filled on one
  // side only. COALESCE makes a missing code equal to an empty one.
  if (F.FltCBC && F.FltCBC->GetIsOn())
    AppendAndCond(where, QStringLiteral("COALESCE(") + p + QStringLiteral("KrCbc,'')") + Op + QStringLiteral("COALESCE(") + p +
                             QStringLiteral("DbCbc,'')"));
  return where;
}

// The range is half open: To itself is excluded. To cover January to March, To must be 1 April,
// which MfNextMonth gives for March; times during 31 March then still fall inside.
QString MfMonthRange(const QString& Column, TDateTime From, TDateTime To) {
  return QStringLiteral("((") + Column + QStringLiteral(">=") + SqlDateLiteral(From) + QStringLiteral(") AND (") + Column +
         QLatin1Char('<') + SqlDateLiteral(To) + QStringLiteral("))");
}

TDateTime MfMonthStart(TDateTime Date) {
  const QDate d = Date.ToDate();
  return d.isValid() ? TDateTime::EncodeDate(d.year(), d.month(), 1) : TDateTime();
}

TDateTime MfNextMonth(TDateTime Month) {
  // The date goes back to the first of its month before a month is added; 31 January plus one
  // month would otherwise be cut to the last day of February. 15 December 2023 gives 1 January
  // 2024.
  const QDate d = MfMonthStart(Month).ToDate();
  return d.isValid() ? TDateTime::FromDate(d.addMonths(1)) : TDateTime();
}

TMonthYearEdit* NewMfMonthEdit(QWidget* Parent, const char* Name, bool Genitive) {
  auto* e = new TMonthYearEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  // The empty first entry makes the list index equal the month number: January is at 1 and
  // December at 12.
  QStringList months{QString()};
  for (int m = 1; m <= 12; ++m) {
    QString n = Genitive ? MonthNameGenitive(m) : MonthNameNominative(m);
    if (!n.isEmpty()) n[0] = n[0].toUpper();
    months << n;
  }
  e->SetMonthList(months);
  e->SetDefaultDay(1);
  e->Required = true;
  // The panel lays its parts out by hand and has no size of its own.
  e->setMinimumSize(170, 24);
  return e;
}

QGroupBox* NewMfPeriodBox(QWidget* Page, const char* Name, const QString& Title, TMonthYearEdit*& Beg, TMonthYearEdit*& End) {
  auto* box = new QGroupBox(Title, Page);
  box->setObjectName(QLatin1String(Name));
  auto* h = new QHBoxLayout(box);
  h->addWidget(new QLabel(QStringLiteral("С"), box));
  Beg = NewMfMonthEdit(box, "BegMY", true);
  h->addWidget(Beg);
  h->addWidget(new QLabel(QStringLiteral("По"), box));
  End = NewMfMonthEdit(box, "EndMY", false);
  h->addWidget(End);
  h->addStretch(1);
  // The box goes first only if the page has a box layout; otherwise it is still a child of Page,
  // but no layout places it.
  if (auto* l = qobject_cast<QBoxLayout*>(Page->layout())) l->insertWidget(0, box);
  return box;
}

QString MfCaption(const QString& Name) {
  if (CurrentBudCode() == 0) return Name;
  return Name + QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
}

QString MfOrgName() {
  TIncSqlTStrings* list = EnterpriseParams();
  return list ? list->Values(QStringLiteral("Название")) : QString();
}

void DropMfTable(const QString& DatabaseName, const QString& Table) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  DropTableQuiet(&q, Table);
}
