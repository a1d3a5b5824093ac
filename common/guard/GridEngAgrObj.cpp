/*
 * Shows contract objects through a temporary table: FillStatements creates and fills it under the
 * current conditions, BuildQuery selects from it, and PrepareQuery runs both in that order. Linked
 * and MasterKey steer everything: they decide whether GetWhere lists linked or not yet linked
 * objects, which actions SetActions leaves, and whether the owner name filter applies. In linked
 * mode adding opens a second grid of the same class as a chooser, and LinkObject stores the
 * result. Linked must be set before SetActions is called, and the kind before an owner is preset.
 */
#include "GridEngAgrObj.h"

#include "AgrStates.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngObjSql.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltString.h"
#include "FormEngObj.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtCore/QRegularExpression>

namespace EngAgrObjHooks {
// The result matters to ExecuteAction: true after a change makes the list reread the current row.
std::function<bool(int Mode, int ObjKey, int HstCode)> ShowAgoForm;
}  // namespace EngAgrObjHooks

namespace {

// FillStatements creates this table, BuildQuery reads it and PrepareQuery passes its name to
// FTmpBuild, so all of them have to use the one constant.
const QString kTmp = QStringLiteral("tmp_tmpobj");

QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// Builds a filter of four state check boxes over a two-bit group of Column. Step is the value of
// the group's lowest bit and Mask covers both bits: step 16 goes with mask 48, step 4 with mask
// 12.
TFltBits* States(TDBFlt* Flt, const char* Title, const char* Name, const QString& Column, int Step, int Mask,
                 std::initializer_list<int> Ticked) {
  auto* f = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Flt, nullptr, Column, QString(), QString::fromUtf8(Title),
                                                  QLatin1String(Name), FltFieldCount(Flt, nullptr)));
  QStringList items;
  // The text is looked up by s * 16 whatever the step, while the code is scaled by it. For s = 2
  // the text is that of state 32, and the code is 32 with step 16 or 8 with step 4.
  for (int s = 0; s < 4; ++s) items << ContractStateText(s * 16) + QLatin1Char(';') + QString::number(s * Step);
  f->SetChoiceList(&items);
  f->Mask = Mask;
  for (int v : Ticked) f->SetItemChecked(v, true);
  return f;
}

// The technical object window the list lies in, if any.
TFormEngObj* OwnerWindow(QWidget* W) {
  // The search starts at the parent and climbs; a list that stands alone gets nullptr, which
  // callers have to test.
  for (QWidget* p = W ? W->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* f = qobject_cast<TFormEngObj*>(p)) return f;
  return nullptr;
}

}  // namespace

// A null or zero code leaves the parentheses empty: "Ленина" with 15 gives "Ленина  (15)", with 0
// "Ленина  ()". SplitRefChoiceText reads both forms back.
QString RefChoiceText(const QString& Name, const Variant& Code) {
  const QString code = Code.IsNull() || Code.ToInt() == 0 ? QString() : QString::number(Code.ToInt());
  if (Name.trimmed().isEmpty() && code.isEmpty()) return {};
  return Name.trimmed() + QStringLiteral("  (") + code + QLatin1Char(')');
}

void SplitRefChoiceText(const QString& Text, QString& Name, QString& Code) {
  // The first group is greedy, so only the last parentheses count as the code: "Парк (2)  (15)"
  // splits into "Парк (2)" and "15". Parentheses holding anything but digits do not match, and the
  // whole text becomes the name.
  static const QRegularExpression re(QStringLiteral("^(.*) \\((\\d*)\\)\\s*$"));
  const QRegularExpressionMatch m = re.match(Text);
  if (m.hasMatch()) {
    Name = m.captured(1).trimmed();
    Code = m.captured(2);
  } else {
    Name = Text.trimmed();
    Code.clear();
  }
}

TFltRefByText::TFltRefByText(QObject* Owner) : TFltSelect(Owner) {}

namespace {
// The constant exists so that the lambda runs during static initialisation. The registered name
// must equal the class name CreateFilterFields passes to CreateFltField, since the field made
// there is cast to TFltRefByText.
const bool kRefByTextRegistered = [] {
  FltClassRegistry().emplace(QStringLiteral("TFltRefByText"), [](QObject* Owner) -> TFltField* { return new TFltRefByText(Owner); });
  return true;
}();
}  // namespace

void TFltRefByText::FillDropDown(int Index, const QPoint& Position, const QString& Text) {
  (void)Index;
  (void)Position;
  TCustomRef* ref = FindRefByNumber(RefNumber);
  // An unknown reference number leaves the field as it was.
  if (!ref) return;
  QString name, code;
  SplitRefChoiceText(Text, name, code);
  // Text without a code presets key 0, so the selection starts from the name alone.
  Variant key = code.isEmpty() ? Variant(0) : Variant(std::int64_t(code.toInt()));
  QString chosen = name;
  // When SelectValue returns false, the old value and the on/off switch both stay untouched.
  if (!ref->SelectValue(key, chosen, true, true)) return;
  SetValueWithText(key, RefChoiceText(chosen, key));
  // Key 0 means nothing was chosen, so it switches the filter off instead of searching for code 0.
  SetIsOn(key.ToInt() != 0);
}

TGridEngAgrObj::TGridEngAgrObj(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridEngAgrObj"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("objkey");
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("name");
  // The filter fields have to exist before SetKind below, which dereferences FltCorCode.
  CreateFilterFields();
  CollectActions();
  // Linked is still false here, so SetActions drops adding and deleting. Code that later sets
  // Linked must call SetActions again to get them back.
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  SetSubType(QStringLiteral("Main"));
  // FKind starts at 0, so this first call passes the change test and stores kind 1.
  SetKind(1);
}

// Defined here because the header only declares TAmbQuery, and unique_ptr needs the complete type
// to delete it.
TGridEngAgrObj::~TGridEngAgrObj() = default;

void TGridEngAgrObj::CreateFilterFields() {
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The position is counted anew at each call, so every field is placed after those already
  // created.
  const auto atEnd = [flt]() { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const QString& Field, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, nullptr, Field, QString(), QString::fromUtf8(Title), QLatin1String(Name), atEnd());
  };
  const auto text = [&](const char* Name, const char* Title, const QString& Field) {
    return AddFltString(flt, nullptr, atEnd(), QLatin1String(Name), QString::fromUtf8(Title), QString(), Field,
                        FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  };
  // Makes a filter group over a detail table whose objcode column refers to o.objkey; the fields
  // created with this group as parent then test columns of that table.
  const auto group = [&](const char* Table, const char* Title, const char* Name) {
    auto* g = static_cast<TFltLook*>(make("TFltLook", QStringLiteral("o.objkey"), Title, Name));
    g->RelTab = QLatin1String(Table);
    g->RelFld = QStringLiteral("objcode");
    g->SelectInJoin = false;
    g->Visible = true;
    return g;
  };
  const auto refText = [&](const char* Name, const char* Title, const QString& Field, int Ref) {
    auto* f = static_cast<TFltRefByText*>(make("TFltRefByText", Field, Title, Name));
    f->RefNumber = Ref;
    return f;
  };
  make("TFltBoolean", QStringLiteral("o.prmflg"), "Только помещения", "FltPrmFlg");
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltTypeCode"), QStringLiteral("Тип договора"), QString(), QStringLiteral("a.typecode"),
               506, false);
  text("FltAgrNum", "Номер договора", QStringLiteral("a.agrnum"));
  FltCorCode = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltCorCode"), QStringLiteral("Собственник..."), QString(),
                            QStringLiteral("a.CorCode"), 1, false);
  FltCorCode->FldSprNum = QStringLiteral("a.CorSpr");
  FltName = text("FltName", "Название собственника", QStringLiteral("corname"));
  // The owner's name is known only after the temporary table has been filled, so this filter is
  // kept out of the fill's WHERE and applied by BuildQuery.
  FltName->ToSQL = false;
  FltAgrState = States(flt, "Состояние договора", "FltAgrState", QStringLiteral("a.CurStat"), 16, 48, {0, 16, 32});
  FltObjState = States(flt, "Состояние объекта", "FltObjState", QStringLiteral("o.CurStat"), 4, 12, {0, 4, 8});
  // Both bit groups the object row itself carries.
  FltObjState->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    auto* bits = static_cast<TFltBits*>(F);
    std::vector<int> codes;
    for (int i = 0; i < bits->GetItemCount(); ++i)
      if (bits->GetItem(i).Checked) codes.push_back(bits->GetItem(i).Code);
    Value = ObjectStateTermsSql(codes, QStringLiteral("o.CurStat"), QStringLiteral("o.CurStat"), false);
    // Replaces the field's own condition with the text built from the ticked codes.
    Replace = rsReplace;
  };
  text("FltObjName", "Наименование объекта", QStringLiteral("o.name"));
  FltRgnCode = refText("FltRgnCode", "Район объекта", QStringLiteral("o.rgncode"), 109);
  FltStrCode = refText("FltStrCode", "Улица объекта", QStringLiteral("o.strcode"), 103);
  group("agrobjprp", "Код по свойствам", "FltPrp");
  auto* lst = group("agrobjlst", "Виды охраны", "FltObjKeyLst");
  auto* mns = static_cast<TFltSelect*>(CreateFltField(QStringLiteral("TFltSelect"), flt, lst, QStringLiteral("mnscode"), QString(),
                                                      QStringLiteral("Вид охраны"), QStringLiteral("FltMnsCode"), 0));
  mns->SetSprNum(118);
  mns->OnSqlValue = [](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
    // Ties the row to the contract's current step. Without it, rows belonging to other steps of
    // the same object would match too. It is appended, so the field's own condition on mnscode
    // stays.
    Value = QStringLiteral(" and (AgrObjLst.hstcode=a.hstcode)");
    Replace = rsAppend;
  };
  make("TFltDate", QStringLiteral("a.curdate"), "Дата послед.изменений", "FltCurDate");
  auto* sch = group("agrobjsch", "Изменения", "FltObjKey");
  CreateFltField(QStringLiteral("TFltDate"), flt, sch, QStringLiteral("sgndate"), QString(), QStringLiteral("Дата изменения"),
                 QStringLiteral("FltSgnDate"), 0);
  auto* oper = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, sch, QStringLiteral("oper"), QString(),
                                                     QStringLiteral("Операция"), QStringLiteral("FltOper"), 1));
  const QStringList operItems{QStringLiteral("Принят под охрану;1"), QStringLiteral("Изм.сост.;2"), QStringLiteral("Нов.перечень;3")};
  oper->SetChoiceList(&operItems);
}

void TGridEngAgrObj::SetKind(int Kind) {
  // Any value other than 2 is treated as kind 1.
  const int k = Kind == 2 ? 2 : 1;
  if (k != FKind) {
    FKind = k;
    // A chosen owner code has meaning only within its own reference. When the reference number
    // changes, the old choice is therefore cleared and switched off before the new number is set.
    if (FltCorCode->SprNum() != FKind) {
      FltCorCode->ClearValue();
      FltCorCode->SetIsOn(false);
    }
    FltCorCode->SetSprNum(FKind);
  }
  DesignCaption = QStringLiteral("Список ") + (FKind == 1 ? QStringLiteral("объектов") : QStringLiteral("квартир"));
  setWindowTitle(DesignCaption);
}

// Narrows the requested set to what the mode allows; copying is dropped in both. While Linked is
// false, the constructor's add, change, delete and view become change and view.
void TGridEngAgrObj::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  s.reset(size_t(actCopy));
  if (Linked) s.reset(size_t(actFilter));
  else {
    s.reset(size_t(actAdd));
    s.reset(size_t(actDelete));
  }
  SetRights(s);
  TGridTools::SetActions(s);
}

void TGridEngAgrObj::SetupSelector(int OwnerCode) {
  // Must come before SetActions, which reads Linked to decide whether the filter action survives.
  Linked = false;
  if (OwnerCode != 0) {
    FltCorCode->SetValue(Variant(std::int64_t(OwnerCode)));
    FltCorCode->SetIsOn(true);
  }
  SetActions(MakeActionSet({actView, actSelect, actFilter}));
}

void TGridEngAgrObj::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ договора", "AgrNum", 11) << Col("Наименование", "name", 30) << Col("Дата подп.", "sgndate", 10)
       << Col("Дата изм.", "curdate", 10) << Col("Тип договора", "AgrTypeName", 15) << Col("Комментарий", "comm", 20)
       << Col("Собственник", "corname", 0) << Col("Сост.дог.", "AgStName", 10) << Col("Сост.об.", "ObStName", 10)
       << Col("Улица", "StrName", 20) << Col("Дом", "BldNum", 4) << Col("Кв.", "AprNum", 4) << Col("Город", "TwnName", 10)
       << Col("Район", "RgnName", 10);
}

void TGridEngAgrObj::GetWhere(QString& Text) {
  // A linked list with a master key skips the filter and the kind, so that every linked object is
  // shown. All other cases apply both.
  if (MasterKey == 0 || !Linked) {
    TGridTools::GetWhere(Text);
    AppendAndCond(Text, QStringLiteral("o.Kind=") + SqlIntLiteral(FKind));
  }
  // With master key 12 the linked list gets "o.ObjKey IN (...)" and the chooser "o.ObjKey NOT IN
  // (...)" over the same subquery of objects linked to 12. The zero or null EngCluCode limits it
  // to links with the object as a whole. Key 0 adds no link condition.
  if (MasterKey != 0)
    AppendAndCond(Text, QStringLiteral("o.ObjKey ") + (Linked ? QString() : QStringLiteral("NOT ")) +
                            QStringLiteral("IN (SELECT DISTINCT m.AgrObjLstCode FROM EngObjCluMns m WHERE m.EngObjCode=") +
                            SqlIntLiteral(MasterKey) + QStringLiteral(" AND COALESCE(m.EngCluCode,0)=0)"));
}

QStringList TGridEngAgrObj::FillStatements() {
  QString where;
  GetWhereClause(where);
  // The order matters: the INSERT stores raw codes, and the two UPDATEs turn them into texts.
  // CorCode receives AppCode when CorSpr is zero or null, so the last statement tests CorSpr again
  // to pick the table holding the name. The outer join lets an object without a contract header
  // through, with empty contract columns.
  return {QStringLiteral("CREATE TEMP TABLE ") + kTmp +
              QStringLiteral(" (ObjKey INT, PrmFlg SMALLINT, Name VARCHAR(255), AgrCode INT, AgrNum VARCHAR(30), TwnCode INT, RgnCode INT,"
                             " StrCode INT, AgStName VARCHAR(15), ObStName VARCHAR(15), StrName VARCHAR(100), BldNum VARCHAR(15),"
                             " AprNum VARCHAR(15), FlrNum VARCHAR(15), EntNum VARCHAR(15), CorSpr SMALLINT, CorCode INT,"
                             " CorName VARCHAR(200), CurStat INT, SgnDate TIMESTAMP(0), CurDate TIMESTAMP(0), TwnName VARCHAR(100),"
                             " RgnName VARCHAR(100), Comm VARCHAR(255), HstCode INT, AgrTypeCode INT, AgrTypeName VARCHAR(100));"),
          QStringLiteral("INSERT INTO ") + kTmp +
              QStringLiteral(" (ObjKey, PrmFlg, Name, AgrCode, AgrNum, SgnDate, CurDate, TwnCode, RgnCode, StrCode, BldNum, AprNum, FlrNum,"
                             " EntNum, CorSpr, CorCode, CurStat, Comm, HstCode, AgrTypeCode)"
                             " SELECT o.ObjKey, o.PrmFlg, o.Name, o.AgrCode, a.AgrNum, a.SgnDate, a.CurDate, o.TwnCode, o.RgnCode,"
                             " o.StrCode, o.BldNum, o.AprNum, o.FlrNum, o.EntNum, a.CorSpr,"
                             " CASE WHEN COALESCE(a.CorSpr,0)=0 THEN a.AppCode ELSE a.CorCode END, o.CurStat, o.Comm, a.HstCode, a.typecode"
                             " FROM AgrObj o LEFT OUTER JOIN AgrHdr a ON a.agrkey=o.agrcode ") +
              where + QLatin1Char(';'),
          QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET AgStName=") + AgrStateCaseSql(QStringLiteral("CurStat")) +
              QStringLiteral(", ObStName=") + ObjectOrContractStateCaseSql(QStringLiteral("CurStat")) + QLatin1Char(';'),
          QStringLiteral("UPDATE ") + kTmp +
              QStringLiteral(" t SET CorName=CASE WHEN COALESCE(t.corspr,0)=0 THEN (SELECT p.Name FROM AgrAPP p WHERE p.AppKey=t.corcode)"
                             " ELSE (SELECT r.name FROM allref r WHERE r.codespr=t.corspr AND r.code=t.corcode LIMIT 1) END,"
                             " TwnName=(SELECT r.name FROM reference r WHERE r.code=t.TwnCode),"
                             " RgnName=(SELECT r.name FROM reference r WHERE r.code=t.RgnCode),"
                             " StrName=(SELECT r.name FROM reference r WHERE r.code=t.StrCode),"
                             " AgrTypeName=(SELECT y.name FROM agrtype y WHERE y.keyagrtype=t.AgrTypeCode);")};
}

void TGridEngAgrObj::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT * FROM ") + kTmp};
  // Here corname is a real column of the temporary table. The linked list with a master ignores
  // this filter, just as GetWhere ignores the others.
  if (FltName && FltName->GetIsOn() && !(Linked && MasterKey != 0))
    if (const QString c = FltName->GetSql(); !c.isEmpty()) sql << QStringLiteral("WHERE ") + c;
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridEngAgrObj::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QTmp->Close();
    // The table has to be filled before the inherited preparation and opening, which read from it.
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TGridEngAgrObj::SetQueryActive(bool Active) {
  // PrepareQuery itself calls SetQueryActive(true) from inside the build. OpensThroughBuild has to
  // answer false for that inner call, or the two methods would call each other without end.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridEngAgrObj::LinkObject(int AgrObjKey) {
  // The chooser returns 0 when nothing was picked.
  if (AgrObjKey == 0) return;
  // Without a master key there is no object to link to in the database, so no link is written; the
  // surrounding window still receives the chosen key.
  if (MasterKey != 0) {
    QStringList sql;
    LinkObjectToAgreementObject(sql, true, 1, MasterKey, AgrObjKey);
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, sql);
  }
  if (TFormEngObj* owner = OwnerWindow(this)) owner->TakeAgreementObject(AgrObjKey);
  if (OnLinksChanged) OnLinksChanged();
  LocateKey(Variant(std::int64_t(AgrObjKey)));
  Reopen();
}

bool TGridEngAgrObj::ExecuteAction(int Action) {
  const bool hasRow = qSelect->Active() && !qSelect->IsEmpty();
  switch (Action) {
    case actAdd: {
      TFormEngObj* owner = OwnerWindow(this);
      // The owner of the surrounding window's record presets the chooser's owner filter; 0 leaves
      // the filter as it is.
      const int ownerCode = owner && owner->GetRecord() ? FieldIntOf(owner->GetRecord(), QStringLiteral("OwnCode")) : 0;
      LinkObject(SelectAgreementObject(FKind, MasterKey, ownerCode, this));
      return true;
    }
    case actDelete: {
      if (!hasRow || !AskYesNo(QStringLiteral("Действительно удалить?"), QString(), true)) return true;
      QStringList sql;
      // Passes operation 3 where LinkObject passes 1. The row's key is read before Reopen moves
      // the cursor.
      LinkObjectToAgreementObject(sql, true, 3, MasterKey, qSelect->FieldByName(QStringLiteral("objkey"))->AsInteger());
      QTmp->Close();
      RunQueryLines(QTmp.get(), false, sql);
      if (OnLinksChanged) OnLinksChanged();
      Reopen();
      return true;
    }
    case actChange:
    case actView:
      // Action is compared last, so both modes open the window, but only a change that returned
      // true rereads the row.
      if (hasRow && EngAgrObjHooks::ShowAgoForm &&
          EngAgrObjHooks::ShowAgoForm(Action, qSelect->FieldByName(QStringLiteral("objkey"))->AsInteger(),
                                      qSelect->FieldByName(QStringLiteral("hstcode"))->AsInteger()) &&
          Action == actChange)
        ReopenAtCurrentRow();
      return true;
    default:
      return TGridTools::ExecuteAction(Action);
  }
}

int SelectAgreementObject(int Kind, int MasterKey, int OwnerCode, QWidget* Parent) {
  auto grid = std::make_unique<TGridEngAgrObj>(Parent);
  // The kind goes first: changing it clears the owner filter, which would wipe out the preset made
  // by SetupSelector.
  grid->SetKind(Kind);
  grid->MasterKey = MasterKey;
  grid->SetupSelector(OwnerCode);
  grid->AskFilter = false;
  Variant k;
  if (!grid->ExecuteSelect(k)) return 0;
  return k.ToInt();
}
