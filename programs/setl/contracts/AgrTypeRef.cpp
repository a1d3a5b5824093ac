/*
 * Turns the stored parameters of agreement, claim and suit types into the values and tables of a
 * document template. CollectValues joins the parameter expressions into one SELECT, whose FROM and
 * WHERE come from the virtual FromPart and WherePart, and writes each result as a marker=text
 * line. While it formats, FRow points at the current row so that FormatValue can derive commission
 * amounts from the contract sum. Table parameters are left out of that SELECT and are handled by
 * InsertTables through Tabs, which ReloadParams ties to the parameter list. The types share the
 * table AgrType and are told apart by AgrId, which the constructors set.
 */
#include "AgrTypeRef.h"

#include "AgrRef.h"
#include "AmbQuery.h"
#include "AmbFormat.h"
#include "DisplayFormats.h"
#include "DocxTemplate.h"
#include "Flat.h"
#include "FormAgrType.h"
#include "FldRec.h"
#include "MoneyWords.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "SetlParameters.h"
#include "SqlTStrings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WParList.h"

#include <pugixml.hpp>

// While no function is set, or when it returns false, the commission parameters come out empty. It
// is also called with a zero sum when just the percentages are wanted.
std::function<bool(Currency Sum, TAgrCommissionSums& Sums)> AgrCommissionHook;

namespace {

// Stored expressions that name the old server's bank settings cannot run here.
bool LeftOut(const TWPar* P) {
  const QString f = P->FieldName.toUpper();
  return f.contains(QLatin1String("STATION")) || f.contains(QLatin1String("MFORKC")) || f.contains(QLatin1String("NAMERKC"));
}

// Goes from the end so that a deletion does not shift the indexes still to be visited. Classify
// follows once the list has its final content.
void DropLeftOut(TWParList* List) {
  for (int i = List->Count() - 1; i >= 0; --i)
    if (LeftOut(List->GetItem(i))) List->Delete(i);
  List->Classify();
}

// "[IsTable]n" gives n; -1 for any other expression.
int TableIndexOf(const TWPar* P) {
  // "[IsTable]2" gives 2 and "[IsTable] x" gives -1. The tag is matched without regard to case.
  static const QString tag = QStringLiteral("[IsTable]");
  if (!P->FieldName.startsWith(tag, Qt::CaseInsensitive)) return -1;
  bool ok = false;
  const int n = P->FieldName.mid(tag.size()).trimmed().toInt(&ok);
  return ok ? n : -1;
}

QString TrimmedName(const QString& Name) { return Name.trimmed().toLower(); }

// The order matters: values from mpDeduction on are amounts and may be asked for in words, while
// the percentages before it may not. MoneyParamOf compares with >=.
enum TMoneyParam { mpNone, mpServicePrc, mpForwardPrc, mpDeduction, mpFee, mpSumService, mpTotal };

// Recognises a commission parameter by its name, ignoring case and outer spaces. InWords is set
// only for an amount whose name ends in the suffix; a percentage name with that suffix matches
// nothing and gives mpNone, so it is formatted as an ordinary parameter.
TMoneyParam MoneyParamOf(const QString& Name, bool& InWords) {
  static const struct {
    const char* Name;
    TMoneyParam Kind;
  } names[] = {{"Договор_Процент за обслуживание", mpServicePrc},
               {"Договор_Процент за пересылку", mpForwardPrc},
               {"Договор_Отчисление за обслуживание", mpDeduction},
               {"Договор_Сбор за пересылку", mpFee},
               {"Договор_Сумма договора и обслуживания", mpSumService},
               {"Договор_Общая сумма", mpTotal}};
  QString n = TrimmedName(Name);
  static const QString words = QStringLiteral(" (прописью)");
  InWords = false;
  for (const auto& e : names) {
    const QString base = QString::fromUtf8(e.Name).toLower();
    if (n == base) return e.Kind;
    if (e.Kind >= mpDeduction && n == base + words) {
      InWords = true;
      return e.Kind;
    }
  }
  return mpNone;
}

// FormatValue looks this parameter up by name to find the amount from which the commissions are
// counted.
const QString kSumParam = QStringLiteral("Договор_Сумма");

}  // namespace

// ---- TAgrTypeRefCustom ----

TAgrTypeRefCustom::TAgrTypeRefCustom(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TCustomAgrTypeRC(List, TableName, Caption) {}

std::unique_ptr<TTableRec> TAgrTypeRefCustom::CreateRecord() { return TCustomAgrTypeRC::CreateRecord(); }

void TAgrTypeRefCustom::DefineFields() {
  TCustomAgrTypeRC::DefineFields();
  SetAlias(QStringLiteral("Typ"));
}

// Limits the list to its own family. A null Agr_id counts as 0, so such rows belong to the
// agreements. AgrId has to be set before this runs, as the condition takes its value as text.
void TAgrTypeRefCustom::AfterCreate() {
  TCustomAgrTypeRC::AfterCreate();
  AppendAndCond(BaseWhere, QStringLiteral("COALESCE(") + QualifyField(Alias(), QStringLiteral("Agr_id")) + QStringLiteral(",0)=") +
                               QString::number(AgrId));
  if (FixedKind() != 0) CorrespondentKind = FixedKind();
}

// Runs after the base so that these values win over whatever the record held. Without the family
// number a saved type would fall outside the condition set in AfterCreate and vanish from its own
// list.
void TAgrTypeRefCustom::BeforeWrite(TTableRec* Rec, int Mode) {
  TCustomAgrTypeRC::BeforeWrite(Rec, Mode);
  if (!Rec) return;
  if (TFldRec* f = Rec->FindField(QStringLiteral("Agr_id"))) f->SetAsInteger(AgrId);
  if (FixedKind() != 0)
    if (TFldRec* f = Rec->FindField(QStringLiteral("Kind"))) f->SetAsInteger(FixedKind());
}

// Gives only 1 or 2: a fixed kind goes first, and a current kind other than 2 is treated as 1.
int TAgrTypeRefCustom::TypeKind() const {
  if (FixedKind() != 0) return FixedKind();
  const int k = CurrentKind();
  return k == 2 ? 2 : 1;
}

void TAgrTypeRefCustom::ReloadParams() {
  ParamList()->Kind = -1;
  ParamList()->Load();
  DropLeftOut(ParamList());
}

int TAgrTypeRefCustom::UsageCount() { return 0; }

// Builds the joins whose aliases the stored expressions may use: a, v, r and p, plus o and s for
// kind 2. Renaming an alias here breaks the expressions kept in the database. The correspondent
// comes from v, so v has to stand before p.
QStringList TAgrTypeRefCustom::FromPart(const QString& Key) {
  const int kind = TypeKind();
  TFlaTRefClass* flats = FlatRef();
  const QString flatName = flats ? flats->NameSelectExpr(QString(), QStringLiteral("fl.")) : QStringLiteral("fl.FIO");
  QStringList l{QStringLiteral("FROM AgrHdr a"),
                QStringLiteral("CROSS JOIN AgrDocValues(%1,0,%2) v").arg(Key).arg(kind),
                QStringLiteral("LEFT OUTER JOIN Firm r ON a.RecCode=r.Code"),
                QStringLiteral("LEFT OUTER JOIN AgrDocCor(v.Spr,v.Code,%1,(SELECT %2 FROM Flat fl WHERE fl.KeyCnt=v.Code)) p ON p.Code=v.Code")
                    .arg(kind)
                    .arg(flatName)};
  if (kind == 2)
    l << QStringLiteral("LEFT OUTER JOIN AgrObj o ON (a.AgrKey=o.AgrCode)")
      << QStringLiteral("LEFT OUTER JOIN AgrObjSch s ON (a.AgrKey=s.AgrCode AND a.HstCode=s.HstCode)");
  return l;
}

QString TAgrTypeRefCustom::WherePart(const QString& Key) { return QStringLiteral("WHERE a.AgrKey=") + Key; }

// With no expressions a dummy column keeps the SELECT valid. LIMIT 1 is needed because the joins
// may give several rows, for example one for each object of the contract, while a document takes
// one value per parameter.
QStringList TAgrTypeRefCustom::DataQuery(const QStringList& Select, const QString& Key) {
  QStringList l{QStringLiteral("SELECT")};
  if (Select.isEmpty())
    l << QStringLiteral("1 AS Dummy");
  else
    l << Select.join(QStringLiteral(",\n"));
  l << FromPart(Key) << WherePart(Key) << QStringLiteral("LIMIT 1");
  return l;
}

// Fills Lines with every value, and Lines1 and Lines2 with those the headers and footers need as
// well. False means that the template names, the stored values or the query could not be read;
// lines already added stay in the lists.
bool TAgrTypeRefCustom::CollectValues(QStringList& Lines, QStringList& Lines1, int TemplateKey, QStringList& Lines2) {
  TWParList* list = ParamList();
  if (list->Count() == 0) ReloadParams();

  // The names the template refers to, and those of its page headers (1) and footers (2).
  QStringList names1, names2;
  if (!ReadTemplateParamNames(TemplateKey, names1, names2)) return false;
  // A copy, so that isUsed goes on testing the names as they were read, whatever the later calls
  // do to TemplateParams.
  const QStringList used = TemplateParams;
  auto put = [&](const QString& Name, const QString& Line) {
    Lines << Line;
    if (names1.contains(Name, Qt::CaseInsensitive)) Lines1 << Line;
    if (names2.contains(Name, Qt::CaseInsensitive)) Lines2 << Line;
  };
  auto isUsed = [&](const QString& Name) { return AllParamsUsed || used.contains(Name, Qt::CaseInsensitive); };

  Variant key;
  GetAgreementKey(key);
  // A missing key becomes the word NULL. The comparison with it is never true, so the query stays
  // valid, returns no row, and the parameters are formatted from a null field.
  const QString keyText = key.IsNull() ? QStringLiteral("NULL") : SqlVarLiteral(key);
  {
    const bool read = ReadParValues([&](const QString& Name, const QString& Line) {
      if (!isUsed(Name)) return;
      TakeTemplateParam(Name);
      put(Name, Line);
    });
    if (!read) return false;
  }

  const int kind = TypeKind();
  // Position in plain equals the column number in the SELECT: the first accepted parameter is v0,
  // the next v1. Unused parameters are selected too, because FormatValue finds the sum column by
  // counting through the list with the same conditions.
  std::vector<const TWPar*> plain;
  QStringList select;
  for (int i = 0; i < list->Count(); ++i) {
    const TWPar* p = list->GetItem(i);
    // Kind 0 fits both kinds of contract, a positive kind only its own, and a negative one is
    // skipped by the next test. Any change to these two tests has to be repeated in FormatValue,
    // or its column count will point at another value.
    if (p->Kind > 0 && p->Kind != kind) continue;
    if (p->Kind < 0 || TableIndexOf(p) >= 0 || p->FieldName.trimmed().isEmpty()) continue;
    select << QStringLiteral("(%1) AS v%2").arg(p->FieldName).arg(plain.size());
    plain.push_back(p);
  }

  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  // Stored expressions are the users' text: they read, they never write.
  bool ok = false;
  try {
    RunQueryLines(&q, false, {QStringLiteral("BEGIN READ ONLY")});
    q.Close();
    q.SQL().Assign(DataQuery(select, keyText));
    ok = TryRunQuery(&q, true);
    if (ok) {
      // Lets FormatValue reach the sum column of this row while another parameter is being
      // formatted. It is cleared before the query is closed.
      FRow = &q;
      for (size_t i = 0; i < plain.size(); ++i) {
        const TWPar* p = plain[i];
        if (!isUsed(p->Name)) continue;
        QString text;
        FormatValue(p->Name, q.IsEmpty() ? nullptr : q.Fields(static_cast<int>(i)), text, p->FFlg);
        put(p->Name, p->GetMarker() + QLatin1Char('=') + text);
      }
      FRow = nullptr;
      q.Close();
    }
  } catch (...) {
    // The query is a local object, so a pointer left in FRow would outlive it.
    FRow = nullptr;
  }
  q.Close();
  try {
    // Reached after success and failure alike. After a failed statement PostgreSQL refuses further
    // work in the transaction until it is ended, so the connection would stay unusable without
    // this. An error of the rollback itself does not change the result.
    RunQueryLines(&q, false, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
  q.Close();
  return ok;
}

void TAgrTypeRefCustom::FormatParamValue(const QString& Name, const TField* Field, int FFlg, QString& Text) {
  FormatValue(Name, Field, Text, FFlg);
}

// Tries three ways in turn: commission parameters are calculated and ignore Field, format 2 looks
// an integer code up in the string list, and the rest goes to the base class.
void TAgrTypeRefCustom::FormatValue(const QString& Name, const TField* Field, QString& Text, int Format) {
  bool inWords = false;
  const TMoneyParam money = MoneyParamOf(Name, inWords);
  if (money != mpNone) {
    Text.clear();
    TAgrCommissionSums sums;
    if (!AgrCommissionHook) return;
    if (money == mpServicePrc || money == mpForwardPrc) {
      // Percentages do not depend on the contract, so they need neither FRow nor the sum
      // parameter.
      if (!AgrCommissionHook(Currency(), sums)) return;
      Text = FloatToStr(money == mpServicePrc ? sums.ServicePercent : sums.ForwardingPercent);
      return;
    }
    // The sum is the parameter "Договор_Сумма" of the same row.
    if (!FRow || FRow->IsEmpty()) return;
    TWParList* list = ParamList();
    const int sumIndex = list->IndexOfName(kSumParam);
    if (sumIndex < 0) return;
    const TField* sumField = nullptr;
    // Repeats the selection of CollectValues to turn the list index of the sum into a column
    // number. If entries 0 and 2 are accepted, entry 1 is a table and the sum is entry 2, the
    // column is 1. A sum parameter that is itself skipped is never reached, and the text stays
    // empty.
    int column = 0;
    const int kind = TypeKind();
    for (int i = 0; i < list->Count(); ++i) {
      const TWPar* p = list->GetItem(i);
      if (p->Kind > 0 && p->Kind != kind) continue;
      if (p->Kind < 0 || TableIndexOf(p) >= 0 || p->FieldName.trimmed().isEmpty()) continue;
      if (i == sumIndex) {
        sumField = FRow->Fields(column);
        break;
      }
      ++column;
    }
    if (!sumField) return;
    const Currency sum = sumField->IsNull() ? Currency() : sumField->AsCurrency();
    Currency value;
    // A null or zero sum does not call the hook. The value stays zero and is still printed, unlike
    // the failures above, which leave the text empty.
    if (!sum.IsZero()) {
      if (!AgrCommissionHook(sum, sums)) return;
      // S1 is the sum with the service charge and S2 adds forwarding to it. With a sum of 1000, S1
      // of 1020 and S2 of 1050 the deduction is 20, the fee 30, the sum with service 1020 and the
      // total 1050.
      switch (money) {
        case mpDeduction: value = sums.S1 - sum; break;
        case mpFee: value = sums.S2 - sums.S1; break;
        case mpSumService: value = sums.S1; break;
        default: value = sums.S2; break;
      }
    }
    Text = (inWords || Format == 1) ? MoneyInWords(value) : FormatCurr(QStringLiteral("###0.##"), value);
    return;
  }
  if (Format == 2) {
    Text.clear();
    // Null is looked up as code 0. Without a string list the text stays empty.
    const int code = !Field || Field->IsNull() ? 0 : Field->AsInteger();
    if (TSqlStrAndInt* strings = SqlStrAnd()) Text = strings->ValueOf(Name, code);
    return;
  }
  TCustomAgrTypeRC::FormatParamValue(Name, Field, Format, Text);
}

// ---- TAgrTypeRefClass ----

TAgrTypeRefClass::TAgrTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TAgrTypeRefCustom(List, TableName, Caption) {
  AgrId = 0;
  EditFormClass = &TFormAgrType::staticMetaObject;
}

// The order of the tabs is the numbering used in stored expressions: 0 is TrsKind 2, 1 is TrsKind
// 1, 2 is the privileges. A new tab therefore belongs at the end. Columns that the database may
// lack are checked first, and each title is added together with its column so that the two lists
// stay in step.
void TAgrTypeRefClass::BuildTabs() {
  Tabs.Clear();
  const QString db = GetDatabaseName();
  const bool reg = ColumnExists(db, QStringLiteral("AgrTrust"), QStringLiteral("RegAddress"));
  const bool mob = ColumnExists(db, QStringLiteral("AgrTrust"), QStringLiteral("MobilePhone"));
  const bool rel = ColumnExists(db, QStringLiteral("AgrTrust"), QStringLiteral("Relate"));
  for (int trsKind : {2, 1}) {
    QStringList cols{QStringLiteral("Name,Address")};
    QStringList titles{QStringLiteral("Фамилия, имя, отчество;Адрес фактического проживания")};
    if (reg) {
      cols << QStringLiteral("COALESCE(RegAddress,'') RegAddress");
      titles << QStringLiteral("Адрес регистрации");
    }
    cols << QStringLiteral("WorkPhone,HomePhone");
    titles << QStringLiteral("Раб. тел.;Дом. тел.");
    if (mob) {
      cols << QStringLiteral("COALESCE(MobilePhone,'') MobilePhone");
      titles << QStringLiteral("Моб.тел.");
    }
    if (trsKind == 1 && rel) {
      cols << QStringLiteral("COALESCE(Relate,'') Relate");
      titles << QStringLiteral("Степень родства по отношению к Заказчику");
    }
    Tabs.Add({QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM AgrTrust WHERE TrsKind=") +
                  QString::number(trsKind) + QStringLiteral(" AND AgrCode=:AgrKey ORDER BY KeyTrs"),
              titles.join(QLatin1Char(';')), -1});
  }
  Tabs.Add({QStringLiteral("SELECT p.Name,p.Prc,a.DocNum FROM AgrPrvlg a left outer join Privilege p on a.PrvCode=p.KeyPriv "
                           "WHERE a.AgrCode=:AgrKey ORDER BY a.PrvKey"),
            QStringLiteral("Название;Процент;Документ"), -1});
}

// The base has to load and thin out the list first, because ParamIndex is a position in the final
// list. If parameter 7 is "[IsTable]2", tab 2 gets 7. A number beyond the last tab is ignored, and
// of two parameters naming the same tab the later one wins.
void TAgrTypeRefClass::ReloadParams() {
  TAgrTypeRefCustom::ReloadParams();
  BuildTabs();
  TWParList* list = ParamList();
  for (int i = 0; i < list->Count(); ++i) {
    const int n = TableIndexOf(list->GetItem(i));
    if (n >= 0 && n < Tabs.Count()) Tabs.Item(n).ParamIndex = i;
  }
}

// Puts a table after each marker of a table parameter in the main stories and then removes the
// marker. Tabs without a parameter, of another kind, or not named in the template are passed over.
void TAgrTypeRefClass::InsertTables(TDocxTemplate& Doc) {
  Variant key;
  GetAgreementKey(key);
  const QString keyText = key.IsNull() ? QStringLiteral("NULL") : SqlVarLiteral(key);
  const int kind = TypeKind();
  TWParList* list = ParamList();
  for (int t = 0; t < Tabs.Count(); ++t) {
    const TWTab& tab = Tabs.Item(t);
    if (tab.ParamIndex < 0 || tab.ParamIndex >= list->Count()) continue;
    const TWPar* p = list->GetItem(tab.ParamIndex);
    if (p->Kind > 0 && p->Kind != kind) continue;
    if (!AllParamsUsed && !TemplateParams.contains(p->Name, Qt::CaseInsensitive)) continue;
    for (int story : Doc.Stories(dsMain)) {
      TDocxMarker m = Doc.FindMarker(story, p->Name);
      while (m.Found()) {
        TAmbQuery q;
        q.SetDatabaseName(GetDatabaseName());
        QString sql = tab.Sql;
        // The key goes in as literal text, or as NULL when there is no agreement, which gives no
        // rows.
        sql.replace(QStringLiteral(":AgrKey"), keyText, Qt::CaseInsensitive);
        q.SQL().Assign({sql});
        RunQuery(&q, true);
        int rows = 0;
        // The table is created at its full size, so the rows are counted in a pass of their own
        // before the one that fills the cells.
        for (q.First(); !q.Eof(); q.Next()) ++rows;
        const int cols = q.FieldCount();
        // Without rows no table appears, but the marker is still removed below.
        if (rows > 0 && cols > 0) {
          TDocxTable table = Doc.InsertTableAfter(m, rows + 1, cols);
          const QStringList titles = tab.Titles.split(QLatin1Char(';'));
          for (int c = 0; c < cols; ++c) table.SetCellText(0, c, c < titles.size() ? titles[c] : QString());
          int r = 1;
          for (q.First(); !q.Eof(); q.Next(), ++r)
            for (int c = 0; c < cols; ++c) table.SetCellText(r, c, q.Fields(c)->IsNull() ? QString() : q.Fields(c)->AsString());
          // The titles stand in bold.
          pugi::xml_node head = table.Node().child("w:tr");
          for (pugi::xml_node tc = head.child("w:tc"); tc; tc = tc.next_sibling("w:tc"))
            for (pugi::xml_node pp = tc.child("w:p"); pp; pp = pp.next_sibling("w:p"))
              for (pugi::xml_node run = pp.child("w:r"); run; run = run.next_sibling("w:r")) {
                pugi::xml_node pr = run.child("w:rPr");
                // The run properties have to be the first child of a run in WordprocessingML,
                // hence prepend and not append.
                if (!pr) pr = run.prepend_child("w:rPr");
                if (!pr.child("w:b")) pr.append_child("w:b");
              }
        }
        q.Close();
        // The marker is blanked only after the table has been placed by it, and the next search
        // starts from it. Blanking also lets the loop end, as every pass uses up one marker.
        Doc.Replace(m, QString());
        m = Doc.FindMarker(story, p->Name, &m);
      }
    }
  }
}

int TAgrTypeRefClass::UsageCount() {
  const QString code = SqlIntLiteral(CurrentCode());
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  // Returns the first count that is not zero, not the total: with no contracts, 4 templates and 9
  // template lines the result is 4. Zero means that none of the three tables refers to the type.
  q.SQL().Assign({QStringLiteral("SELECT CASE WHEN h.n<>0 THEN h.n WHEN m.n<>0 THEN m.n ELSE l.n END"),
                  QStringLiteral("FROM (SELECT COUNT(*) n FROM AgrHdr WHERE TypeCode=") + code + QStringLiteral(") h,"),
                  QStringLiteral("(SELECT COUNT(*) n FROM AgrMaket WHERE AgrTypeCode=") + code + QStringLiteral(") m,"),
                  QStringLiteral("(SELECT COUNT(*) n FROM AgrObjLstSh WHERE AgrCode=") + code + QStringLiteral(") l")});
  RunQuery(&q, true);
  const int n = q.Fields(0)->AsInteger();
  q.Close();
  return n;
}

// ---- claims and suits ----

TFromAgrTypeRefClass::TFromAgrTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TAgrTypeRefCustom(List, TableName, Caption) {
  EditFormClass = &TCustomFormAgrType::staticMetaObject;
}

// DocTable and TypeColumn come from the constructor of the derived class; without them the
// statement is not valid SQL.
int TFromAgrTypeRefClass::UsageCount() {
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*) FROM ") + DocTable + QStringLiteral(" WHERE ") + TypeColumn + QLatin1Char('=') +
                  SqlIntLiteral(CurrentCode())});
  RunQuery(&q, true);
  const int n = q.Fields(0)->AsInteger();
  q.Close();
  return n;
}

// Starts from the claim or suit and reaches the contract through it. The left joins keep the
// document's row even when its contract, firm or employee is not found. The kind is fixed at 1
// here, and AgrId tells AgrDocValues which family the key belongs to.
QStringList TFromAgrTypeRefClass::FromPart(const QString& Key) {
  return {QStringLiteral("FROM %1 %2").arg(DocTable, DocAlias),
          QStringLiteral("CROSS JOIN AgrDocValues(%1,%2,1) v").arg(Key).arg(AgrId),
          QStringLiteral("LEFT OUTER JOIN AgrHdr a ON a.AgrKey=%1.AgrCode").arg(DocAlias),
          QStringLiteral("LEFT OUTER JOIN Firm r ON a.RecCode=r.Code"),
          QStringLiteral("LEFT OUTER JOIN Employee e ON e.KeyEmp=%1.EmpCode").arg(DocAlias),
          QStringLiteral("LEFT OUTER JOIN AgrDocCor(v.Spr,v.Code,1,NULL) p ON p.Code=v.Code")};
}

QString TFromAgrTypeRefClass::WherePart(const QString& Key) {
  // For a claim with key 12 this gives "WHERE c.ClmKey=12".
  return QStringLiteral("WHERE %1.%2=%3").arg(DocAlias, DocKey, Key);
}

TClaimTypeRefClass::TClaimTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TFromAgrTypeRefClass(List, TableName, Caption) {
  AgrId = 3;
  DocTable = QStringLiteral("AgrClaim");
  DocKey = QStringLiteral("ClmKey");
  TypeColumn = QStringLiteral("ClmCode");
  // The alias is part of the stored expressions' vocabulary and must differ from v, a, r, e and p,
  // which FromPart already uses.
  DocAlias = QStringLiteral("c");
}

TSuitTypeRefClass::TSuitTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TFromAgrTypeRefClass(List, TableName, Caption) {
  AgrId = 4;
  DocTable = QStringLiteral("AgrSuit");
  DocKey = QStringLiteral("SuiKey");
  TypeColumn = QStringLiteral("RefCode");
  DocAlias = QStringLiteral("su");
}

bool LoadParamStrings() {
  // Made anew at every start: a list of an earlier start belongs to its database.
  InitSqlStrAnd();
  return true;
}

namespace {

// Adds only what is absent: the number is registered if it is unknown, and the class is set if
// none is there. An earlier registration of the same number thus keeps its table, caption and
// class, whichever runs first.
template <class T>
void Bind(int Number, const char* Table, const char* Caption) {
  TRefRegList& reg = RefRegList();
  if (!reg.FindByNumber(Number)) reg.Register(Number, QString::fromUtf8(Table), QString::fromUtf8(Caption));
  if (!reg.FindByNumber(Number)->RefClass) reg.SetRefClass(RefClassOf<T>(), Number);
}

// Its initialiser does the registration during static initialisation, so no explicit call is
// needed. All three numbers share the table AgrType, and the class bound to each one selects the
// family.
const bool GRegistered = [] {
  Bind<TAgrTypeRefClass>(kAgrTypeRef, "AgrType", "Типы договоров");
  Bind<TClaimTypeRefClass>(kClaimTypeRef, "AgrType", "Типы претензий");
  Bind<TSuitTypeRefClass>(kSuitTypeRef, "AgrType", "Типы исков");
  return true;
}();

}  // namespace
