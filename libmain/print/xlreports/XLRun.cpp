/*
 * Turns the calls and parameters written in a report template into SQL text, and computes the
 * extra text fields of its data sets. XLCallText looks a name up among point parameters, report
 * parameters and filter fields, then among the query functions; any other name is offered to the
 * current query as a result-field function. Such a function adds no SQL: it is recorded in the
 * data set's Funcs, gets a calculated field when the query creates its fields, and is evaluated
 * row by row. Detail queries are tied to a master by literals taken from its current row.
 */
#include "XLRun.h"

#include "DBFlt.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "DateUtils.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "MoneyWords.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "XLObject.h"

#include <QtCore/QRegularExpression>
#include <cmath>

namespace {

bool IsWordChar(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// Walks Sql and hands every ":name" outside literals, quoted names, comments and casts to
// OnRef, which answers the replacement (or the reference itself).
QString ScanParams(const QString& Sql, const std::function<QString(const QString&)>& OnRef) {
  QString Out;
  Out.reserve(Sql.size());
  const int N = Sql.size();
  int i = 0;
  while (i < N) {
    const QChar C = Sql[i];
    // A doubled quote inside the literal does not end it, so 'it''s :x' is copied whole and :x is
    // left alone. A literal without its closing quote runs to the end of the text.
    if (C == u'\'' || C == u'"') {
      int j = i + 1;
      while (j < N) {
        if (Sql[j] == C) {
          if (j + 1 < N && Sql[j + 1] == C) { j += 2; continue; }
          break;
        }
        ++j;
      }
      j = std::min(j + 1, N);
      Out += Sql.mid(i, j - i);
      i = j;
    } else if (C == u'-' && i + 1 < N && Sql[i + 1] == u'-') {
      // Stops before the line break, which the next pass copies as an ordinary character.
      int j = Sql.indexOf(u'\n', i);
      if (j < 0) j = N;
      Out += Sql.mid(i, j - i);
      i = j;
    } else if (C == u'/' && i + 1 < N && Sql[i + 1] == u'*') {
      int j = Sql.indexOf(QStringLiteral("*/"), i + 2);
      j = j < 0 ? N : j + 2;
      Out += Sql.mid(i, j - i);
      i = j;
    } else if (C == u':' && i + 1 < N && Sql[i + 1] == u':') {
      // A cast such as a::date is copied with its type name, so the second colon is not taken for
      // the start of a reference.
      Out += QStringLiteral("::");
      i += 2;
      while (i < N && IsWordChar(Sql[i])) Out += Sql[i++];
    } else if (C == u':' && i + 1 < N && IsWordChar(Sql[i + 1]) && (i == 0 || !IsWordChar(Sql[i - 1]))) {
      int j = i + 1;
      while (j < N && IsWordChar(Sql[j])) ++j;
      Out += OnRef(Sql.mid(i + 1, j - i - 1));
      i = j;
    } else {
      Out += C;
      ++i;
    }
  }
  return Out;
}

QString FieldLiteral(const TField* F) {
  if (!F || F->IsNull()) return QStringLiteral("NULL");
  return SqlVarLiteral(F->AsVariant());
}

}  // namespace

// ---- Print-point parameters ----

TXLPointParamData::TXLPointParamData() : TDataCollection([] { return std::make_unique<TXLPointParamItem>(); }) {
  Sorted = false;
}

TXLPointParamItem* TXLPointParamData::AddParam(const QString& Name, int Kind) {
  auto Item = std::make_unique<TXLPointParamItem>();
  Item->Name = Name;
  Item->Kind = Kind;
  return static_cast<TXLPointParamItem*>(Add(std::move(Item)));
}

TXLPointParamItem* TXLPointParamData::FindParam(const QString& Name) const {
  // Compares just the part before the first dot, so "Doc.ID" finds the parameter Doc.
  const QString Head = Name.section(u'.', 0, 0);
  for (int i = 0; i < Count(); ++i)
    if (Param(i)->Name.compare(Head, Qt::CaseInsensitive) == 0) return Param(i);
  return nullptr;
}

// Source must be another collection, because this one is cleared first. Records and data sets are
// passed on as pointers, so both collections read the same rows.
void TXLPointParamData::CopyFrom(const TXLPointParamData& Source) {
  Clear();
  for (int i = 0; i < Source.Count(); ++i) {
    const TXLPointParamItem* S = Source.Param(i);
    TXLPointParamItem* D = AddParam(S->Name, S->Kind);
    D->Comment = S->Comment;
    D->Record = S->Record;
    D->DataSet = S->DataSet;
    D->Value = S->Value;
    D->AsText = S->AsText;
  }
}

// Builds the SQL text for "Name" or "Name.Field"; "Doc.ID" reads the field ID of the parameter
// Doc. False means the name gives nothing here, and the callers then go on to the report's own
// parameters.
bool TXLPointParamData::SqlText(const QString& Name, QString& Text) const {
  const TXLPointParamItem* P = FindParam(Name);
  if (!P) return false;
  const int Dot = Name.indexOf(u'.');
  const QString FieldName = Dot < 0 ? QString() : Name.mid(Dot + 1);
  switch (P->Kind) {
    case TXLPointParamItem::pkValue:
      // A plain value has no fields, so a name with a dot is refused.
      if (Dot >= 0) return false;
      // With AsText a string goes into the SQL without quotes: 1,2,3 stays a list of three
      // numbers, where otherwise it would become the single literal '1,2,3'.
      Text = P->AsText && P->Value.IsStringType() ? P->Value.ToString() : SqlVarLiteralOrNull(P->Value);
      return true;
    case TXLPointParamItem::pkRecord: {
      TFldRec* F = P->Record && Dot >= 0 ? P->Record->FindField(FieldName) : nullptr;
      if (!F) return false;
      Text = F->SqlLiteral();
      return true;
    }
    case TXLPointParamItem::pkDataSet: {
      // The data set must be open and the name must carry a field. A field that exists but is null
      // still succeeds, with the text NULL.
      TField* F = P->DataSet && P->DataSet->Active() && Dot >= 0 ? P->DataSet->FindField(FieldName) : nullptr;
      if (!F) return false;
      Text = FieldLiteral(F);
      return true;
    }
  }
  return false;
}

// ---- Data sets ----

QString XLReplaceParams(const QString& Sql, const QStringList& Names, const TDataSet* Master) {
  // Names not listed keep their colon and stay parameters of the query. A listed name becomes the
  // literal from the master's current row, or NULL without a master, without such a field or for a
  // null value.
  return ScanParams(Sql, [&](const QString& Name) {
    if (!Names.contains(Name, Qt::CaseInsensitive)) return QStringLiteral(":") + Name;
    return FieldLiteral(Master ? Master->FindField(Name) : nullptr);
  });
}

QStringList XLParamReferences(const QString& Sql) {
  QStringList Names;
  // The scan is used for its calls alone and its text is thrown away. Each name is kept once, in
  // its first spelling and in order of appearance.
  ScanParams(Sql, [&](const QString& Name) {
    if (!Names.contains(Name, Qt::CaseInsensitive)) Names << Name;
    return QString();
  });
  return Names;
}

void TXLAmbQuery::PositionDetail(TXLAmbQuery& Detail) {
  // Without references to the master the rows are the same for every master row, so the open query
  // is just rewound and not run again.
  if (Detail.ParamNames.isEmpty()) {
    if (Detail.Active())
      Detail.First();
    else
      Detail.Open();
    return;
  }
  Detail.Close();
  // Built from SqlText, which keeps its references, so the next master row can be filled in again;
  // SQL() holds the text for the current row.
  Detail.SQL().Assign({XLReplaceParams(Detail.SqlText, Detail.ParamNames, this)});
  Detail.Open();
}

void TXLAmbQuery::PositionDetails() {
  // Goes one level down; this loop does not itself visit the details of a detail.
  for (TXLAmbQuery* D : Details) PositionDetail(*D);
}

// ---- Result-field functions ----

const QStringList& XLResultFunctionNames() {
  // The position of a name is the case number in XLResultFunctionValue, and PeriodFunction is one
  // of these positions, so a new name belongs at the end together with its own case.
  static const QStringList Names = {
      QStringLiteral("Дата_прописью"),           QStringLiteral("Дата_прописью_Доп"),
      QStringLiteral("Дата_прописью_Год"),       QStringLiteral("Период_прописью"),
      QStringLiteral("Число_прописью"),          QStringLiteral("Вес_прописью"),
      QStringLiteral("Сумма_прописью"),          QStringLiteral("Сумма_прописью_без_копеек"),
      QStringLiteral("Сумма_центробанка"),       QStringLiteral("Сумма_центробанка_прописью"),
      QStringLiteral("Месяц_прописью"),          QStringLiteral("Месяц_короткий_прописью"),
      QStringLiteral("ФИО_Инициалы"),            QStringLiteral("РубКоп")};
  return Names;
}

namespace {

int ResultFunctionIndex(const QString& Name) {
  const QStringList& Names = XLResultFunctionNames();
  for (int i = 0; i < Names.size(); ++i)
    if (Names[i].compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

constexpr int PeriodFunction = 3;

// A missing argument gives the default, but one that is present and not among the four words gives
// false, even where the default is true.
bool FlagArg(const QStringList& Args, int Index, bool Default) {
  if (Index >= Args.size()) return Default;
  return QStringList{QStringLiteral("true"), QStringLiteral("да"), QStringLiteral("истина"), QStringLiteral("1")}
      .contains(Args[Index].toLower());
}

// Rounds to whole kopecks before the words are made, halves away from zero: 0.125 becomes 0.13 and
// -0.125 becomes -0.13.
Currency Kopecks(const TField* F) { return Currency::FromDouble(F->AsFloat()).Round(2, TRoundMode::HalfAway); }

}  // namespace

// Works on the current row of DataSet. An unknown function or a missing source field gives an
// empty text. The arguments keep their template positions: source field, result field, then the
// options.
QString XLResultFunctionValue(const TXLDataSetFuncItem& Item, const TDataSet& DataSet) {
  const int Index = ResultFunctionIndex(Item.FunctionName);
  const TField* F = DataSet.FindField(Item.SourceField);
  if (Index < 0 || !F) return {};
  const QStringList& A = Item.Args;
  // An empty third argument is still an argument and replaces the default word.
  const QString ZeroText = A.size() > 2 ? A[2] : QStringLiteral("Ноль");
  switch (Index) {
    case 0: return F->IsNull() ? QString() : DateTextLong(F->AsDateTime());
    case 1: return F->IsNull() ? QString() : DateTextQuoted(F->AsDateTime());
    case 2: return DateTextQuotedOrBlank(A.value(2), F->IsNull() ? TDateTime() : F->AsDateTime());
    case PeriodFunction: {
      // The period takes a second source field, so its result name and options stand one place
      // further on than in the other functions.
      const TField* E = DataSet.FindField(A.value(1));
      if (!E) return {};
      return PeriodText(A.value(3).contains(QStringLiteral("ByMonth"), Qt::CaseInsensitive), F->AsDateTime(),
                        E->AsDateTime());
    }
    case 4: {
      const QString G = A.value(3).toLower();
      // The neuter letter is accepted in both its Cyrillic and its Latin form, which look alike.
      // Anything else, including no argument, is masculine.
      const int Gender = G == QStringLiteral("с") || G == QStringLiteral("c") ? GenderNeuter
                         : G == QStringLiteral("ж")                           ? GenderFeminine
                                                                              : GenderMasculine;
      return NumberInWords(Gender, ZeroText, F->AsFloat());
    }
    case 5: return WeightInWords(ZeroText, FlagArg(A, 3, true), FlagArg(A, 4, false), F->AsFloat());
    case 6: return MoneyInWords(Kopecks(F));
    case 7: return MoneyInWordsNoKop(Kopecks(F));
    case 8: return PaySumText(u'-', QStringLiteral("="), Kopecks(F));
    case 9: return MoneyInWordsOpt(false, Kopecks(F));
    case 10: return MonthNameNominative(F->AsInteger());
    case 11: return ShortMonthName(F->AsInteger());
    case 12: return ShortenPersonName(F->AsString());
    case 13: return MoneyRubKopText(Kopecks(F));
  }
  return {};
}

TXLDataSetFuncData::TXLDataSetFuncData() : TDataCollection([] { return std::make_unique<TXLDataSetFuncItem>(); }) {
  Sorted = false;
}

// Records one call for the data set. The result field's name is the second argument, or the third
// for a period, which has two source fields: D1, D2, P writes to P. Returns false for an unknown
// function, too few arguments or a result field already taken, ignoring case.
bool TXLDataSetFuncData::AddCall(const QString& Name, const QStringList& Args) {
  const int Index = ResultFunctionIndex(Name);
  const int Need = Index == PeriodFunction ? 3 : 2;
  if (Index < 0 || Args.size() < Need) return false;
  const QString Result = Args[Need - 1];
  for (int i = 0; i < Count(); ++i)
    if (Func(i)->ResultField.compare(Result, Qt::CaseInsensitive) == 0) return false;
  auto Item = std::make_unique<TXLDataSetFuncItem>();
  Item->Name = Result;
  // Stores the listed spelling and not the template's.
  Item->FunctionName = XLResultFunctionNames()[Index];
  Item->SourceField = Args[0];
  Item->ResultField = Result;
  Item->Args = Args;
  Add(std::move(Item));
  return true;
}

void TXLDataSetFuncData::MakeFields(TDataSet& DataSet) {
  // A column the query already returns under that name is kept, and no calculated field is added.
  for (int i = 0; i < Count(); ++i)
    if (!DataSet.FindField(Func(i)->ResultField)) AddCalcField(&DataSet, ftString, Func(i)->ResultField, 255);
}

void TXLDataSetFuncData::Calculate(TDataSet& DataSet) {
  for (int i = 0; i < Count(); ++i) {
    TField* R = DataSet.FindField(Func(i)->ResultField);
    // Writes to calculated fields alone, so a real column with the same name keeps its data. The
    // text is cut to the 255 characters given to the field in MakeFields.
    if (R && R->Calculated()) R->SetAsString(XLResultFunctionValue(*Func(i), DataSet).left(255));
  }
}

TXLDataSetItem::TXLDataSetItem() : FQuery(std::make_unique<TXLAmbQuery>()) {
  // Both handlers hold this item's address, and the item owns the query, so they live equally long
  // as long as the item is not moved or copied.
  FQuery->OnAfterCreateFields = [this](TDataSet& D) { Funcs.MakeFields(D); };
  FQuery->OnCalcFields = [this](TDataSet& D) { Funcs.Calculate(D); };
}

TXLDataSetItem::~TXLDataSetItem() = default;

TXLDataSetData::TXLDataSetData(const QString& DbName)
    : TDataCollection([] { return std::make_unique<TXLDataSetItem>(); }), DatabaseName(DbName) {
  Sorted = false;
}

TXLDataSetItem* TXLDataSetData::AddDataSet(const QString& Name, const QString& MasterName) {
  auto Item = std::make_unique<TXLDataSetItem>();
  Item->Name = Name;
  Item->MasterName = MasterName;
  Item->Query()->SetDatabaseName(DatabaseName);
  // The master must have been added earlier; an unknown name leaves the data set independent. The
  // search runs before the new item is in the list, so it cannot find itself. The master stores a
  // bare pointer to a query that the detail item owns.
  if (TXLDataSetItem* M = MasterName.isEmpty() ? nullptr : FindDataSet(MasterName))
    M->Query()->Details.push_back(Item->Query());
  return static_cast<TXLDataSetItem*>(Add(std::move(Item)));
}

TXLDataSetItem* TXLDataSetData::FindDataSet(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (DataSet(i)->Name.compare(Name, Qt::CaseInsensitive) == 0) return DataSet(i);
  return nullptr;
}

// ---- FilterSQL ----

QString TArmXlEventer::FilterSQL(TDBFlt* Filter, const QString& FixFltWhere, const QStringList& Args) {
  // Joins up to three conditions: the user's filter, the fixed condition and the template's own
  // arguments. Empty ones are left out, so "a = 1", nothing and "b = 2" give "a = 1 AND b = 2",
  // and three empty ones give an empty text.
  QString Where = Filter ? Filter->GetSqlWhere().trimmed() : QString();
  QString Fix = FixFltWhere.trimmed();
  QString Extra = Args.join(u' ');
  Extra.remove(u'\r');
  Extra.replace(u'\n', u' ');
  Extra = Extra.trimmed();
  QStringList Parts;
  for (const QString& P : {Where, Fix, Extra})
    if (!P.isEmpty()) Parts << P;
  return Parts.join(QStringLiteral(" AND "));
}

// A program can put its own factory here. It is used when XLEventer has no object yet, so a change
// made later takes effect after FreeXLEventer.
std::function<std::unique_ptr<TArmXlEventer>()> XLEventerClass = [] { return std::make_unique<TArmXlEventer>(); };

namespace {
std::unique_ptr<TArmXlEventer>& EventerHolder() {
  static std::unique_ptr<TArmXlEventer> Eventer;
  return Eventer;
}
}  // namespace

TArmXlEventer* XLEventer() {
  auto& E = EventerHolder();
  if (!E) E = XLEventerClass();
  return E.get();
}

void FreeXLEventer() { EventerHolder().reset(); }

// ---- Template functions ----

const QStringList& XLQueryFunctionNames() {
  // The position of a name is the case number in QueryFunction, where 3 to 9 are the functions
  // that need a filter field. The order of this list and those numbers must change together.
  static const QStringList Names = {
      QStringLiteral("GetPointName"), QStringLiteral("FilterSQL"),     QStringLiteral("FilterOn"),
      QStringLiteral("FltOn"),        QStringLiteral("FltMinOn"),      QStringLiteral("FltMaxOn"),
      QStringLiteral("FltValue"),     QStringLiteral("FltMinValue"),   QStringLiteral("FltMaxValue"),
      QStringLiteral("FltSqlValue"),  QStringLiteral("ParValue"),      QStringLiteral("ParSqlValue"),
      QStringLiteral("IsNullSqlValue"), QStringLiteral("IsNullValue")};
  return Names;
}

// Gives the value of a filter field as a literal. Bound 2 takes the upper value of a numeric field
// and any other number the lower one; the first class that fits decides, so the order of the
// checks matters. A kind not listed gives an empty text.
QString XLFltValueText(TFltField* Field, int Bound) {
  if (auto* S = qobject_cast<TFltString*>(Field)) return SqlStrLiteral(S->Value);
  if (auto* B = qobject_cast<TFltBoolean*>(Field)) return B->Value ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* E = qobject_cast<TFltExist*>(Field)) return E->Value ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* V = qobject_cast<TFltSelectValue*>(Field)) return SqlVarLiteralOrNull(V->Value);
  if (auto* Sel = qobject_cast<TFltSelect*>(Field)) return SqlVarLiteralOrNull(Sel->SelectedCode);
  auto* Num = qobject_cast<TFltNumeric*>(Field);
  if (!Num) return {};
  const double V = Bound == 2 ? Num->MaxValue() : Num->MinValue();
  // The value counts days back from today and Bound plays no part: 7.9 is cut to 7 and gives the
  // date a week ago.
  if (qobject_cast<TFltLast*>(Field))
    return SqlDateLiteral(TDateTime(TDateTime::Today().Value() - std::trunc(Num->MinValue())));
  if (qobject_cast<TFltCustomDateList*>(Field)) return SqlDateLiteral(TFltCustomDateList::EntryDate(int(V)));
  if (qobject_cast<TCustomFltDate*>(Field) || qobject_cast<TCustomFltTime*>(Field)) return SqlDateLiteral(TDateTime(V));
  if (qobject_cast<TCustomFltInteger*>(Field)) return QString::number(static_cast<qint64>(std::llround(V)));
  if (qobject_cast<TCustomFltReal*>(Field)) return SqlFloatLiteral(V);
  return {};
}

namespace {

TFltField* FindFlt(const TXLCallContext& C, const QString& Name) {
  if (!C.Object || Name.isEmpty()) return nullptr;
  auto* Item = static_cast<TXLFltItem*>(C.Object->Filters.ItemByName(Name));
  return Item ? Item->Field : nullptr;
}

// Rules 1 and 2: a point parameter, then a report parameter; false when neither is there.
bool ParamText(const TXLCallContext& C, const QString& Name, QString& Text) {
  if (C.PointParams && C.PointParams->SqlText(Name, Text)) return true;
  if (!C.Object) return false;
  auto* P = static_cast<TXLParamItem*>(C.Object->Params.ItemByName(Name));
  if (!P) return false;
  // A parameter that exists without a value still counts as found, with an empty text, so ParValue
  // can tell its callers to use their default.
  Text = P->Value.IsEmptyOrNull() ? QString() : SqlVarLiteral(P->Value);
  return true;
}

QString ParValue(const TXLCallContext& C, const QString& Name) {
  QString T;
  // NULL and the empty string literal count as no value too, so the template's default applies.
  if (!ParamText(C, Name, T) || T == QStringLiteral("NULL") || T == QStringLiteral("''")) return {};
  return T;
}

// Puts a linking word before a condition: "d = 5" with AND gives " AND d = 5". An empty text stays
// empty, so no word is left hanging in the SQL.
QString WithWord(const QString& Text, const QStringList& A, int WordIndex) {
  if (Text.isEmpty() || WordIndex >= A.size()) return Text;
  return QStringLiteral(" ") + A[WordIndex] + QStringLiteral(" ") + Text;
}

bool BoundOn(TFltField* F, int Bound) {
  // A numeric field with two values has a switch for each bound; every other field has one switch
  // for both.
  if (auto* N = qobject_cast<TFltNumeric*>(F); N && N->GetValueCount() > 1)
    return Bound == 2 ? N->MaxOn() : N->MinOn();
  return F->GetIsOn();
}

QString QueryFunction(const TXLCallContext& C, int Index, const QStringList& A) {
  const QString Arg0 = A.value(0);
  TFltField* F = nullptr;
  // These functions share the lookup. Without the field the second argument is returned for all of
  // them, also for the on/off ones.
  if (Index >= 3 && Index <= 9) {
    F = FindFlt(C, Arg0);
    if (!F) return A.value(1);
  }
  const QString Default = A.value(1);
  switch (Index) {
    case 0: return SqlStrLiteral(C.PointID);
    case 1: {
      const QString W = XLEventer()->FilterSQL(C.Object ? C.Object->Filters.Filter() : nullptr, C.FixFltWhere, A);
      // The word WHERE comes with the conditions, so a template without any condition gets no
      // empty clause.
      return W.isEmpty() ? QString() : QStringLiteral("WHERE ") + W;
    }
    case 2: {
      TDBFlt* Flt = C.Object ? C.Object->Filters.Filter() : nullptr;
      for (int i = 0; Flt && i < Flt->GetFieldCount(); ++i)
        if (Flt->GetField(i)->GetIsOn()) return QStringLiteral("1");
      return QStringLiteral("0");
    }
    case 3: return F->GetIsOn() ? QStringLiteral("1") : QStringLiteral("0");
    case 4: return BoundOn(F, 1) ? QStringLiteral("1") : QStringLiteral("0");
    case 5: return BoundOn(F, 2) ? QStringLiteral("1") : QStringLiteral("0");
    case 6: return F->GetIsOn() ? XLFltValueText(F, 1) : Default;
    case 7: return F->GetIsOn() && BoundOn(F, 1) ? XLFltValueText(F, 1) : Default;
    case 8: return F->GetIsOn() && BoundOn(F, 2) ? XLFltValueText(F, 2) : Default;
    // The default is a complete condition here and gets the linking word as well.
    case 9: return WithWord(F->GetIsOn() ? F->GetSql() : Default, A, 2);
    case 10: {
      const QString V = ParValue(C, Arg0);
      return V.isEmpty() ? Default : V;
    }
    // Arguments are the parameter, the column, a default value and the linking word. For P, d.ID,
    // 0, AND a value of 5 gives " AND d.ID = 5", and no value gives " AND d.ID = 0".
    case 11: {
      if (A.size() < 2) return {};
      QString V = ParValue(C, Arg0);
      if (V.isEmpty()) V = A.value(2);
      return V.isEmpty() ? QString() : WithWord(A[1] + QStringLiteral(" = ") + V, A, 3);
    }
    // The filter field's own condition comes first, then the parameter compared with the column in
    // the third argument, then the fourth argument. Unlike in the case above, that default is a
    // whole condition and not a value.
    case 12: {
      QString R;
      if (TFltField* G = FindFlt(C, Arg0); G && G->GetIsOn()) R = G->GetSql();
      if (R.isEmpty() && A.size() > 2) {
        const QString V = ParValue(C, A[1]);
        if (!V.isEmpty()) R = A[2] + QStringLiteral(" = ") + V;
      }
      if (R.isEmpty()) R = A.value(3);
      return WithWord(R, A, 4);
    }
    // The same order for a bare value: the filter field if it is on, then the parameter, then the
    // third argument.
    case 13: {
      QString R;
      if (TFltField* G = FindFlt(C, Arg0); G && G->GetIsOn()) R = XLFltValueText(G, 1);
      if (R.isEmpty()) R = ParValue(C, A.value(1));
      return R.isEmpty() ? A.value(2) : R;
    }
  }
  return {};
}

}  // namespace

QString XLCallText(const TXLCallContext& C, const QString& Name, const QStringList& Args) {
  QString Text;
  // Parameters and filter fields come before the functions, so one that bears a function's name
  // hides that function.
  if (C.PointParams && C.PointParams->SqlText(Name, Text)) return Text;
  if (C.Object) {
    if (auto* P = static_cast<TXLParamItem*>(C.Object->Params.ItemByName(Name)))
      return SqlVarLiteralOrNull(P->Value);
    if (TFltField* F = FindFlt(C, Name)) return F->GetSql();
  }
  // The name is escaped and anchored, so it has to match a whole list entry, ignoring case: Value
  // alone does not find FltValue.
  const int Index = XLQueryFunctionNames().indexOf(QRegularExpression(
      QStringLiteral("^%1$").arg(QRegularExpression::escape(Name)), QRegularExpression::CaseInsensitiveOption));
  if (Index >= 0) return QueryFunction(C, Index, Args);
  // A result-field function leaves nothing in the SQL; its value appears later in the calculated
  // field. A call that AddCall refuses also yields an empty text.
  if (C.Query) C.Query->Funcs.AddCall(Name, Args);
  return {};
}
