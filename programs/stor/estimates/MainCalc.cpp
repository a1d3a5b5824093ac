/*
 * Calculates the charge lines of an estimate and writes the totals back. Calculate loads the lines
 * of SmLst in calculation order, loads grouped works, materials and sections, evaluates the lines
 * in one pass and saves the results in one batch. FTask.LineIndex is the shared state that matters
 * most: the sums over lines look only at lines before it, so a formula sees results that are
 * already final. The functions bound for formulas are thin wrappers over the same sums W, M, E, T,
 * K and P that the calculator uses itself.
 */
#include "MainCalc.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Currency.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <libpq-fe.h>

#include <climits>
#include <cmath>

namespace {

// Section, book, digit and operation arguments: the nearest integer, halves to the even one.
int IntArg(const std::vector<TFuncArg>& Args, size_t I) {
  if (I >= Args.size()) return 0;
  // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  const double r = std::nearbyint(Args[I].Num);
  // Written as a negated test so that NaN is caught here too. Casting NaN or a value outside the
  // int range would be undefined behaviour.
  if (!(r > INT_MIN)) return INT_MIN;
  if (!(r < INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}

double NumArg(const std::vector<TFuncArg>& Args, size_t I) { return I < Args.size() ? Args[I].Num : 0; }

QString StrArg(const std::vector<TFuncArg>& Args, size_t I) { return I < Args.size() ? Args[I].Str : QString(); }

const std::vector<qint64>* ListArg(const std::vector<TFuncArg>& Args, size_t I) { return I < Args.size() ? &Args[I].List : nullptr; }

bool InList(const std::vector<qint64>& List, qint64 V) { return std::find(List.begin(), List.end(), V) != List.end(); }

// A wanted value of 0 stands for no filter: 0 matches section 5, while 3 does not.
bool Matches(int Want, int Have) { return Want == 0 || Want == Have; }

void AddPercent(QProgressBar* Bar, int Percent) {
  // The step is a share of the bar's maximum and stops there: at 90 of 100 a step of 30 gives 100.
  if (Bar) Bar->setValue(std::min(Bar->maximum(), Bar->value() + Bar->maximum() * Percent / 100));
}

}  // namespace

// Applies a line's operation to its base: with base 200, '%' and 15 give 30, '*' and 1.5 give 300,
// '=' and 15 give 15. Division by 0 answers 0, and an unknown or blank operation returns the base
// unchanged.
double CalcOperation(QChar Op, double Arg, double Base) {
  switch (Op.unicode()) {
    case '%': return Base * Arg / 100;
    case '*': return Base * Arg;
    case '=': return Arg;
    case '/': return Arg == 0 ? 0 : Base / Arg;
    default: return Base;
  }
}

// ---- collections ----

void TSmMainCollection::SetHdrCode(int Key) {
  // The key has to be stored before Load, because PrepareQuery writes it into the condition.
  HdrCode = Key;
  Query().SetDatabaseName(CurrentDatabaseName());
  Load();
}

void TSmNomItem::LoadFromFields(const std::vector<TField*>& F) {
  // The positions in F follow the FieldNames list set in the constructor of the owning collection.
  // A field added there shifts the numbers here.
  IssNum = F[0]->AsInteger();
  sPart = F[1]->AsInteger();
  NomCode = F[2]->AsInteger();
  AllSum = F[3]->AsFloat();
}

void TSmWrkItem::LoadFromFields(const std::vector<TField*>& F) {
  IssNum = F[0]->AsInteger();
  bNum = F[1]->AsInteger();
  sPart = F[2]->AsInteger();
  pNum = F[3]->AsString();
  WrkCode = F[4]->AsInteger();
  // Sums 0 to 3 hold AllSum, ZpSum, MSum and MZpSum, which the calculator addresses as columns 1
  // to 4.
  for (size_t i = 0; i < 4; ++i) Sums[i] = F[5 + i]->AsFloat();
}

void TSmIssItem::LoadFromFields(const std::vector<TField*>& F) {
  IssNum = F[0]->AsInteger();
  for (size_t i = 0; i < 4; ++i) Sums[i] = F[1 + i]->AsFloat();
}

TSmNomList::TSmNomList() : TSmMainCollection([] { return std::make_unique<TSmNomItem>(); }) {
  Sorted = false;
  FieldNames = QStringLiteral("IssNum;sPart;NomCode;AllSum");
}

void TSmNomList::PrepareQuery() {
  // Equal materials of one section and part come back as one item with their sum, so the loops of
  // the calculator run over fewer rows.
  Query().SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  IssNum,sPart,NomCode,Sum(AllSum) AllSum"), QStringLiteral("FROM SmLsn"),
                        QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(HdrCode), QStringLiteral("GROUP BY IssNum,sPart,NomCode"),
                        QStringLiteral("ORDER BY IssNum,sPart,NomCode")});
}

TSmWrkList::TSmWrkList() : TSmMainCollection([] { return std::make_unique<TSmWrkItem>(); }) {
  Sorted = false;
  FieldNames = QStringLiteral("IssNum;bNum;sPart;pNum;WrkCode;AllSum;ZpSum;MSum;MZpSum");
}

void TSmWrkList::PrepareQuery() {
  Query().SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  IssNum,bNum,sPart,pNum,WrkCode,"),
                        QStringLiteral("  SUM(AllSum) AllSum, SUM(ZpSum) ZpSum, SUM(MSum) MSum, SUM(MZpSum) MZpSum"), QStringLiteral("FROM SmLsw"),
                        QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(HdrCode), QStringLiteral("GROUP BY IssNum,bNum,sPart,pNum,WrkCode"),
                        QStringLiteral("ORDER BY IssNum,bNum,sPart,pNum,WrkCode")});
}

TSmIssList::TSmIssList() : TSmMainCollection([] { return std::make_unique<TSmIssItem>(); }) {
  Sorted = false;
  FieldNames = QStringLiteral("IssNum;AllSum;ZpSum;MSum;MZpSum");
}

void TSmIssList::PrepareQuery() {
  // One row per stored section. ResultSql takes the section numbers from here and computes the
  // sums anew.
  Query().SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  IssNum,AllSum,ZpSum,MSum,MZpSum"), QStringLiteral("FROM SmIssues"),
                        QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(HdrCode), QStringLiteral("ORDER BY IssNum")});
}

// ---- calculator ----

TSmCalculator::TSmCalculator() {
  FTask.Calculator = this;
  FParser.SetParseData(this);
  BindFunctions();
}

TSmCalculator::~TSmCalculator() { SetMessages(nullptr); }

void TSmCalculator::SetMessages(QStringList* Lines) { SetCalcMessages(Lines); }

int TSmCalculator::EarlierCount() const { return std::clamp(FTask.LineIndex, 0, FTask.Lines.Count()); }

// Sum of works in column Col, from 1 to 4. Section or book 0 and an empty price number mean no
// filter; the number is compared without regard to case. Col is reduced by one because the items
// of works keep no base sum.
double TSmCalculator::W(int Col, int S, int B, const QString& Pr) const {
  double sum = 0;
  for (int i = 0; i < FWrk.Count(); ++i) {
    const TSmWrkItem& w = FWrk.Item(i);
    if (Matches(S, w.IssNum) && Matches(B, w.bNum) && (Pr.isEmpty() || w.pNum.compare(Pr, Qt::CaseInsensitive) == 0))
      sum += w.Sums[static_cast<size_t>(Col - 1)];
  }
  return sum;
}

double TSmCalculator::M(int S) const {
  double sum = 0;
  for (int i = 0; i < FNom.Count(); ++i)
    if (Matches(S, FNom.Item(i).IssNum)) sum += FNom.Item(i).AllSum;
  return sum;
}

// Lines keep the base at index 0 and the columns at 1 to 4, so Col is used here without the shift
// that W needs. Lines with MainSpr 0 are left out, which keeps them out of the totals as well.
double TSmCalculator::E(int Col, int S) const {
  double sum = 0;
  for (int i = 0, n = EarlierCount(); i < n; ++i) {
    const TZdnItem& l = FTask.Lines.Items(i);
    if (l.MainSpr != 0 && Matches(S, l.IssNum)) sum += l.Sums[static_cast<size_t>(Col)];
  }
  return sum;
}

double TSmCalculator::T(int Col, int S) const { return W(Col, S, 0, QString()) + E(Col, S) + (Col == 1 ? M(S) : 0); }

// Kind must match exactly here; 0 is no wildcard as it is in P. A null Codes means no filter by
// code, whereas an empty list matches nothing and gives 0.
double TSmCalculator::K(int Kind, int Col, int S, int B, const std::vector<qint64>* Codes) const {
  double sum = 0;
  for (int i = 0, n = EarlierCount(); i < n; ++i) {
    const TZdnItem& l = FTask.Lines.Items(i);
    if (l.MainSpr == Kind && Matches(S, l.IssNum) && Matches(B, l.bNum) && (!Codes || InList(*Codes, l.MainCode)))
      sum += l.Sums[static_cast<size_t>(Col)];
  }
  return sum;
}

double TSmCalculator::P(int Kind, int S, const std::vector<qint64>& Bits, const std::vector<qint64>& Codes) const {
  // A line passes when it has at least one of the listed bits: bits 1 and 3 make the mask 10, so
  // Prz 8 passes and Prz 4 does not. Negative bits are ignored, and numbers wrap at 32, so 33 acts
  // as 1.
  quint32 mask = 0;
  for (qint64 b : Bits)
    if (b >= 0) mask |= 1u << (b % 32);
  double sum = 0;
  for (int i = 0, n = EarlierCount(); i < n; ++i) {
    const TZdnItem& l = FTask.Lines.Items(i);
    if (!Matches(Kind, l.MainSpr) || !Matches(S, l.IssNum)) continue;
    // An empty list of bits or codes switches that filter off, unlike an empty list in K.
    if (!Bits.empty() && (static_cast<quint32>(l.Prz) & mask) == 0) continue;
    if (!Codes.empty() && !InList(Codes, l.MainCode)) continue;
    // Only the whole sum is added up, as these functions have no variants for the other columns.
    sum += l.Sums[1];
  }
  return sum;
}

void TSmCalculator::BindFunctions() {
  using A = std::vector<TFuncArg>;
  auto bind = [this](const char* Name, std::function<double(const A&)> F) {
    BindFunction(QString::fromUtf8(Name), [F = std::move(F)](const A& Args, double& R) {
      R = F(Args);
      return true;
    });
  };
  // The works family answers 0 to any error of its own.
  auto bindWorks = [this](const char* Name, int Col) {
    BindFunction(QString::fromUtf8(Name), [this, Col](const A& a, double& R) {
      try {
        R = W(Col, IntArg(a, 0), IntArg(a, 1), StrArg(a, 2));
      } catch (const std::exception&) {
        R = 0;
      }
      return true;
    });
  };
  bind("СумРазд", [this](const A& a) { return T(1, IntArg(a, 0)); });
  bind("СумЗПРазд", [this](const A& a) { return T(2, IntArg(a, 0)); });
  bind("СумМашРазд", [this](const A& a) { return T(3, IntArg(a, 0)); });
  bind("СумЗПМашРазд", [this](const A& a) { return T(4, IntArg(a, 0)); });
  // Each row holds the names for one column. The three names of a row run the same code and differ
  // in how many arguments the formula gives: a missing section, book or price number reads as 0 or
  // empty and does not filter.
  const char* works[4][3] = {{"СумРабРазд", "СумРабСб", "СумРабРасш"},
                             {"СумРабЗПРазд", "СумРабЗПСб", "СумРабЗПРасш"},
                             {"СумРабМашРазд", "СумРабМашСб", "СумРабМашРасш"},
                             {"СумРабЗПМашРазд", "СумРабЗПМашСб", "СумРабЗПМашРасш"}};
  for (int c = 0; c < 4; ++c)
    for (const char* n : works[c]) bindWorks(n, c + 1);
  bind("СумМатРазд", [this](const A& a) { return M(IntArg(a, 0)); });
  const char* kinds[2][4][3] = {{{"СумНачРазд", "СумНачСб", "СумНачРасш"},
                                 {"СумНачЗПРазд", "СумНачЗПСб", "СумНачЗПРасш"},
                                 {"СумНачМашРазд", "СумНачМашСб", "СумНачМашРасш"},
                                 {"СумНачЗПМашРазд", "СумНачЗПМашСб", "СумНачЗПМашРасш"}},
                                {{"СумНалРазд", "СумНалСб", "СумНалРасш"},
                                 {"СумНалЗПРазд", "СумНалЗПСб", "СумНалЗПРасш"},
                                 {"СумНалМашРазд", "СумНалМашСб", "СумНалМашРасш"},
                                 {"СумНалЗПМашРазд", "СумНалЗПМашСб", "СумНалЗПМашРасш"}}};
  for (int k = 0; k < 2; ++k)
    for (int c = 0; c < 4; ++c)
      for (const char* n : kinds[k][c]) {
        // The first block of names sums lines of kind 7, the second lines of kind 6, and the
        // position in the block gives the column.
        const int kind = k == 0 ? 7 : 6, col = c + 1;
        bind(n, [this, kind, col](const A& a) { return K(kind, col, IntArg(a, 0), IntArg(a, 1), ListArg(a, 2)); });
      }
  // Static because the bound functions run long after this method has returned.
  static const std::vector<qint64> kNone;
  bind("СумНачПрз", [this](const A& a) { return P(7, IntArg(a, 0), a.at(1).List, kNone); });
  bind("СумНалПрз", [this](const A& a) { return P(6, IntArg(a, 0), a.at(1).List, kNone); });
  bind("СумКодовПрз", [this](const A& a) { return P(0, IntArg(a, 0), a.at(1).List, a.at(2).List); });
  auto current = [this]() -> const TZdnItem* {
    const int i = FTask.LineIndex;
    // There is no current line before the first or after the last one is evaluated; the functions
    // below then answer 0.
    return i >= 0 && i < FTask.Lines.Count() ? &FTask.Lines.Items(i) : nullptr;
  };
  bind("Операция", [current](const A&) {
    const TZdnItem* l = current();
    // These codes are the positions in the ops table of the function bound further down, so the
    // result of this one can be passed to it as the operation. Changing one numbering means
    // changing the other.
    switch (l ? l->Operation.unicode() : 0) {
      case '%': return 1.0;
      case '=': return 2.0;
      case '*': return 3.0;
      case '/': return 4.0;
      default: return 0.0;
    }
  });
  bind("Аргумент", [current](const A&) { return current() ? current()->Argument : 0.0; });
  bind("Сборник", [current](const A&) { return current() ? double(current()->bNum) : 0.0; });
  bind("Раздел", [current](const A&) { return current() ? double(current()->IssNum) : 0.0; });
  bind("Рассч", [](const A& a) {
    static const char ops[] = {0, '%', '=', '*', '/'};
    const int op = IntArg(a, 0);
    // A code outside 1 to 4 becomes a blank operation, for which CalcOperation returns the base as
    // it is.
    return CalcOperation(QChar(op >= 1 && op <= 4 ? ops[op] : ' '), NumArg(a, 1), NumArg(a, 2));
  });
  // Beyond 15 places a double has no digits left to round.
  bind("Окр", [](const A& a) { return RoundToDecimals(std::clamp(IntArg(a, 0), -15, 15), IntArg(a, 1) != 0, NumArg(a, 2)); });
}

void TSmCalculator::Stage(const QString& Text, int Percent) {
  if (StageLabel) StageLabel->setText(Text);
  AddPercent(ProgressBar, Percent);
  // The calculation blocks this thread, so the label and bar are repainted only when events are
  // processed here. Other pending events are handled at the same moment.
  QCoreApplication::processEvents();
}

void TSmCalculator::RefreshData() {
  Stage(QStringLiteral("Чтение справочников"), 30);
  if (StatusPanel) StatusPanel->setText(QStringLiteral("Расчитано: ") + QString::number(0));
}

void TSmCalculator::LoadTask() {
  QStringList keys;
  for (int k : FObjects) keys << SqlIntLiteral(k);
  // Sections by number, then the values of the whole document; equal numbers by their key,
  // so that a calculation gives the same results every time.
  FTask.Query.Close();
  FTask.Query.SetDatabaseName(CurrentDatabaseName());
  // The lines are evaluated in one pass, so this order decides what a line can see: one of section
  // 2 can use the results of section 1 but not the reverse, and lines with section 0 come after
  // all sections. Lines with a negative section are not loaded. FObjects must hold at least one
  // key, as an empty IN list is not valid SQL.
  FTask.Query.SQL().Assign({QStringLiteral("SELECT HdrCode,CalcNum,LstKey,MainCode,Prz,IssNum,bNum,Calced,"),
                            QStringLiteral("MainSpr,Operation,Argument,BaseSum,AllSum,ZpSum,MSum,MZpSum,InSmeta,Body"),
                            QStringLiteral("FROM SmLst"), QStringLiteral("WHERE HdrCode IN (") + keys.join(QLatin1Char(',')) + QStringLiteral(") AND IssNum>=0"),
                            QStringLiteral("ORDER BY HdrCode, CASE WHEN IssNum>0 THEN 0 ELSE 1 END, IssNum, CalcNum NULLS FIRST, LstKey")});
  RunQuery(&FTask.Query, true);
}

void TSmCalculator::TakeDocument(int HdrKey) {
  FTask.Lines.Clear();
  FTask.LineIndex = -1;
  // Global values set by the formulas of an earlier document must not reach this one.
  FParser.Globals().ResetValues();
  TAmbQuery& q = FTask.Query;
  const std::vector<TField*> f = q.GetFieldList(QStringLiteral(
      "HdrCode;LstKey;MainCode;Prz;IssNum;bNum;Calced;MainSpr;Operation;Argument;BaseSum;AllSum;ZpSum;MSum;MZpSum;InSmeta;Body"));
  for (q.First(); !q.Eof(); q.Next()) {
    if (f[0]->AsInteger() != HdrKey) continue;
    TZdnItem& l = FTask.Lines.Add();
    l.LstKey = f[1]->AsInteger();
    l.MainCode = f[2]->AsInteger();
    l.Prz = f[3]->AsInteger();
    l.IssNum = f[4]->AsInteger();
    l.bNum = f[5]->AsInteger();
    l.Calced = f[6]->AsInteger();
    l.MainSpr = f[7]->AsInteger();
    const QString op = f[8]->AsString();
    // Only the first character counts. A missing operation becomes a blank, which leaves the base
    // unchanged.
    l.Operation = op.isEmpty() ? QChar(' ') : op.at(0);
    l.Argument = f[9]->AsFloat();
    // Index 0 is BaseSum, followed by the four column sums.
    for (size_t i = 0; i < 5; ++i) l.Sums[i] = f[10 + i]->AsFloat();
    l.InSmeta = f[15]->AsString();
    l.Body = f[16]->AsString();
  }
  FWrk.SetHdrCode(HdrKey);
  FNom.SetHdrCode(HdrKey);
  FIss.SetHdrCode(HdrKey);
}

void TSmCalculator::Evaluate(TZdnItem& L) {
  // A line with Calced set keeps its loaded sums. It still counts as an earlier line for those
  // after it.
  if (L.Calced != 0) return;
  std::array<double, 5> v{};
  if (L.Prz & 2) {
    for (int col = 1; col <= 4; ++col) {
      double base = W(col, L.IssNum, L.bNum, QString()) + K(7, col, L.IssNum, L.bNum, nullptr);
      if (col == 1) {
        base += M(L.IssNum);
        v[0] = base;
      }
      v[static_cast<size_t>(col)] = CalcOperation(L.Operation, L.Argument, base);
    }
  } else if (!L.Body.isEmpty()) {
    // Parameters of the previous line are cleared, then the first one gets this line's argument.
    Params = {};
    Params[0] = L.Argument;
    if (!FParser.RunText(L.Body)) {
      AddCalcMessage(QStringLiteral("Ошибка в формуле \"") + L.InSmeta + QStringLiteral("\":\r\n") + FParser.ErrorText);
      // After a failed formula the message is kept, the line retains the sums it was loaded with,
      // and the run goes on with the next line.
      return;
    }
    FParser.GetResultValues(v);
  }
  // Rounding happens before the next line is evaluated, so later lines build on amounts to the
  // kopeck. A line with neither the flag nor a body gets zeros.
  for (size_t i = 0; i < 5; ++i) L.Sums[i] = RoundToDecimals(2, false, v[i]);
}

void TSmCalculator::EvaluateLines() {
  for (int i = 0; i < FTask.Lines.Count(); ++i) {
    // The index must be set before the evaluation, because the sums and the current-line functions
    // depend on it.
    FTask.LineIndex = i;
    Evaluate(FTask.Lines.Items(i));
  }
  // From here on every line counts as an earlier one.
  FTask.LineIndex = FTask.Lines.Count();
}

QStringList TSmCalculator::ResultSql() const {
  const int h = FObjects.empty() ? 0 : FObjects.front();
  const QString hs = SqlIntLiteral(h);
  QStringList sql;
  // Needs the index that EvaluateLines leaves behind: T then counts all lines. The header is
  // updated before the contract, since the contract sum reads the AllSum of its headers.
  sql << QStringLiteral("UPDATE SmHdr SET AllSum=") + SqlFloatLiteral(T(1, 0)) + QLatin1Char(',')
      << QStringLiteral("  NomSum=(SELECT SUM(AllSum) FROM SmLsn WHERE HdrCode=") + hs + QLatin1Char(')')
      << QStringLiteral("WHERE HdrKey=") + hs + QLatin1Char(';');
  if (FCntKey > 0) {
    const QString c = SqlIntLiteral(FCntKey);
    sql << QStringLiteral("UPDATE SmCnt SET AllSum=(SELECT SUM(AllSum) FROM SmHdr WHERE CntCode=%1 AND DocKind=1)").arg(c)
        << QStringLiteral("WHERE CntKey=%1;").arg(c);
  }
  // All sections go into one UPDATE joined with a VALUES list. The check is needed because an
  // empty VALUES list is a syntax error.
  if (FIss.Count() > 0) {
    QStringList rows;
    for (int i = 0; i < FIss.Count(); ++i) {
      const int n = FIss.Item(i).IssNum;
      QStringList row{SqlIntLiteral(n)};
      for (int col = 1; col <= 4; ++col) row << SqlCurrLiteral(Currency::FromDouble(T(col, n)));
      rows << QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql << QStringLiteral("UPDATE SmIssues s SET AllSum=v.a, ZpSum=v.z, MSum=v.m, MZpSum=v.mz")
        << QStringLiteral("FROM (VALUES ") + rows.join(QLatin1Char(',')) + QStringLiteral(") v(n,a,z,m,mz)")
        << QStringLiteral("WHERE s.HdrCode=") + hs + QStringLiteral(" AND s.IssNum=v.n;");
  }
  QStringList rows;
  for (int i = 0; i < FTask.Lines.Count(); ++i) {
    const TZdnItem& l = FTask.Lines.Items(i);
    // Lines that were not evaluated are not written either.
    if (l.Calced != 0) continue;
    QStringList row{SqlIntLiteral(l.LstKey)};
    for (double s : l.Sums) row << SqlFloatLiteral(s);
    rows << QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  if (!rows.isEmpty())
    sql << QStringLiteral("UPDATE SmLst l SET BaseSum=v.b, AllSum=v.a, ZpSum=v.z, MSum=v.m, MZpSum=v.mz")
        << QStringLiteral("FROM (VALUES ") + rows.join(QLatin1Char(',')) + QStringLiteral(") v(k,b,a,z,m,mz)")
        << QStringLiteral("WHERE l.LstKey=v.k;");
  return sql;
}

void TSmCalculator::WriteResults() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TAmbVirtualDatabase* db = q.Connection();
  if (db && !db->Connected()) db->Open();
  // Pending work has to be finished first: while a command is running the connection does not
  // report itself as idle, and the test below would take that for a transaction of the caller.
  if (db) db->FinishPending();
  // One transaction, the caller's when one is open: a calculation is written whole or not at all.
  const bool own = !db || !db->Handle() || PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
  QStringList text;
  if (own) text << QStringLiteral("BEGIN;");
  text << ResultSql();
  if (own) text << QStringLiteral("COMMIT;");
  try {
    RunQueryLines(&q, false, text);
  } catch (...) {
    // Rolls back only a transaction begun here and still open on a working connection; one begun
    // by the caller is left for the caller to end. The result of the command is freed at once, and
    // the first error is passed on.
    if (own && db && db->Handle() && PQstatus(db->Handle()) == CONNECTION_OK && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE)
      PQclear(PQexec(db->Handle(), "ROLLBACK"));
    throw;
  }
}

void TSmCalculator::CloseTask() {
  FTask.Query.Close();
  FTask.Lines.Clear();
  FTask.LineIndex = -1;
  FParser.Globals().ResetValues();
}

int TSmCalculator::Calculate(int HdrKey, int CntKey) {
  FCount = 0;
  FSingle = true;
  if (ProgressBar) {
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
  }
  // ResultSql writes to the first key of this list, so it has to be filled before any other step.
  FObjects = {HdrKey};
  FCntKey = CntKey;
  // Runs after success and after failure alike, so the query is closed and the lines dropped in
  // both cases. The steps below add up to 90 percent, and this fills the rest of the bar.
  auto finish = [this] {
    if (ProgressBar) ProgressBar->setValue(ProgressBar->maximum());
    CloseTask();
  };
  try {
    RefreshData();
    Stage(QStringLiteral("Чтение задания"), 0);
    LoadTask();
    AddPercent(ProgressBar, 20);
    FTask.ObjIndex = 0;
    TakeDocument(FObjects.front());
    ++FCount;
    Stage(QStringLiteral("Вычисления"), 0);
    EvaluateLines();
    Stage(QStringLiteral("Запись результатов"), 10);
    WriteResults();
    AddPercent(ProgressBar, 30);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return FCount;
}
