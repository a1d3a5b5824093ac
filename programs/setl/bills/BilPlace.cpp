/*
 * Keeps the bill places in memory and builds menus, choice lists and SQL conditions from them.
 * Loading first makes sure that the five standard places and their settings exist, then reads the
 * places from wrkplace with their order and visibility from section "Places" of AgrParStr, and
 * last applies the keys of section "Платежи", whose names have the form Bil\place\key. The free
 * functions at the end look places up in the one shared list returned by PlaceList(), so until
 * that list is loaded they find nothing and return their fallbacks.
 */
#include "BilPlace.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DMBmp.h"
#include "FldComboBox.h"
#include "SelectPanel.h"
#include "SqlUtils.h"

#include <QtWidgets/QMenu>
#include <libpq-fe.h>

#include <cmath>

// Both dates are set once at program start, so in a program left running past midnight they stay
// on the starting day until something assigns them.
TDateTime LastBillDateReg = TDateTime::Today();
TDateTime LastBillDateTrb = TDateTime::Today();

namespace {

// Both the seeding and the loading filter wrkplace by this text; rows of other groups do not
// become bill places.
const QString kGroup = QStringLiteral("СЧЕТА");
// Name of the point under which the standard places and their settings are made.
constexpr int kSeedPlacesLock = 440001;

// Order is written to IntVal of the "Places" row and is also what PlaceKindOrder returns. ByFlat
// is written as the ByFlat key, which ApplyPlaceKey turns into payer reference 1 for 0 and 2 for
// 1.
struct TStdPlace {
  const char* Id;
  const char* Name;
  int Order;
  int ByFlat;
};

// In the order of their settings rows.
const TStdPlace kStdPlaces[] = {
    {"guard", "Охрана объектов", 1, 0},
    {"errguard", "Возмещение убытков (штраф) об.", 2, 0},
    {"fine", "Пеня по охране объектов", 3, 0},
    {"flat", "Охрана квартир", 4, 1},
    {"errflat", "Возмещение убытков (штраф) кв.", 5, 1},
};
// The order in which missing workplaces are inserted.
const char* const kStdInsertOrder[] = {"guard", "fine", "errguard", "flat", "errflat"};

// Compares exactly, letter case included. The ids passed in come from kStdInsertOrder, and each of
// them is in the table, so the fallback to the first entry is not reached from there.
const TStdPlace& StdPlace(const char* Id) {
  for (const TStdPlace& p : kStdPlaces)
    if (qstrcmp(p.Id, Id) == 0) return p;
  return kStdPlaces[0];
}

// The whole text must be a number: " 12 " gives 12, while "12a" and an empty text give 0.
int IntOrZero(const QString& Text) {
  bool ok = false;
  const int v = Text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

double FloatOrZero(const QString& Text) {
  bool ok = false;
  const double v = Text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

// The ids in the table are in lower case, which the comparison with lower(Place) relies on.
QString StdIdList() {
  QStringList ids;
  for (const TStdPlace& p : kStdPlaces) ids << SqlStrLiteral(QString::fromLatin1(p.Id));
  return ids.join(QLatin1Char(','));
}

// The standard workplaces present and whether section "Places" has any row.
void ReadSeedState(TAmbQuery& Q, QStringList& Present, bool& HasSettings) {
  // Only reads, so an ordinary start with everything in place opens no transaction and takes no
  // lock.
  RunQueryLines(&Q, true,
                {QStringLiteral("SELECT Place FROM wrkplace WHERE GrpPlace=") + SqlStrLiteral(kGroup) +
                 QStringLiteral(" AND lower(Place) IN (") + StdIdList() + QLatin1Char(')')});
  Present.clear();
  // Lower case here matches the ids of kStdPlaces, which SeedComplete looks up with a
  // case-sensitive contains.
  for (Q.First(); !Q.Eof(); Q.Next()) Present << Q.Fields(0)->AsString().trimmed().toLower();
  Q.Close();
  RunQueryLines(&Q, true, {QStringLiteral("SELECT 1 FROM AgrParStr WHERE Section='Places' LIMIT 1")});
  HasSettings = !Q.IsEmpty();
  Q.Close();
}

bool SeedComplete(const QStringList& Present, bool HasSettings) {
  // Missing settings alone are enough to start the seeding, even when the five places are there.
  if (!HasSettings) return false;
  for (const TStdPlace& p : kStdPlaces)
    if (!Present.contains(QString::fromLatin1(p.Id))) return false;
  return true;
}

// Makes the missing standard workplaces and, when section "Places" is empty, the settings of
// the five. Two first starts wait for each other on the lock, and the second finds the rows.
void SeedStandardPlaces(TAmbQuery& Q) {
  TAmbVirtualDatabase* db = Q.Connection();
  // Pending work on the connection is finished first, so that the transaction status read next is
  // the settled one.
  if (db) db->FinishPending();
  // BEGIN and COMMIT are issued here only when no transaction is open. Inside a caller's
  // transaction a COMMIT would end it early, so the inserts join it and the caller decides their
  // fate.
  const bool own = !db || !db->Handle() || PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
  try {
    if (own) RunQueryLines(&Q, false, {QStringLiteral("BEGIN")});
    // The lock has to come before the inserts: their NOT EXISTS tests must run after a competing
    // start has finished, or both would find the rows missing.
    RunQueryLines(&Q, false, {QStringLiteral("SELECT AmbSerialize('%1')").arg(kSeedPlacesLock)});
    for (const char* id : kStdInsertOrder) {
      const TStdPlace& p = StdPlace(id);
      const QString idLit = SqlStrLiteral(QString::fromLatin1(p.Id));
      // Compared in lower case, so a place stored as "Guard" counts as present and is not added a
      // second time.
      RunQueryLines(&Q, false,
                    {QStringLiteral("INSERT INTO wrkplace(GrpPlace,Place,Name)"),
                     QStringLiteral("SELECT ") + SqlStrLiteral(kGroup) + QLatin1Char(',') + idLit + QLatin1Char(',') +
                         SqlStrLiteral(QString::fromUtf8(p.Name)),
                     QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE GrpPlace=") + SqlStrLiteral(kGroup) +
                         QStringLiteral(" AND lower(Place)=") + idLit + QLatin1Char(')')});
    }
    // Ten rows in all, two for each place. For guard they are ('guard','Places','*',1) and
    // ('Bil\guard\ByFlat','Платежи','0',NULL).
    QStringList rows;
    for (const TStdPlace& p : kStdPlaces)
      rows << QStringLiteral("(%1,'Places','*',%2)").arg(SqlStrLiteral(QString::fromLatin1(p.Id))).arg(p.Order);
    for (const TStdPlace& p : kStdPlaces)
      rows << QStringLiteral("(%1,'Платежи',%2,NULL)")
                  .arg(SqlStrLiteral(QStringLiteral("Bil\\") + QString::fromLatin1(p.Id) + QStringLiteral("\\ByFlat")))
                  .arg(SqlStrLiteral(QString::number(p.ByFlat)));
    // One statement puts in the ten rows or none. A single existing row of section "Places" blocks
    // them all, ByFlat rows included, so settings already made are not mixed with the standard
    // ones.
    RunQueryLines(&Q, false,
                  {QStringLiteral("INSERT INTO AgrParStr(Name,Section,Value,IntVal)"),
                   QStringLiteral("SELECT v.n,v.s,v.v,v.i FROM (VALUES ") + rows.join(QLatin1Char(',')) +
                       QStringLiteral(") v(n,s,v,i)"),
                   QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM AgrParStr WHERE Section='Places')")});
    if (own) RunQueryLines(&Q, false, {QStringLiteral("COMMIT")});
  } catch (...) {
    // Rolls back only a transaction begun here and only on a live connection. An error from the
    // ROLLBACK itself is swallowed so that the caller receives the first one.
    if (own && !Q.IsConnectionLost()) {
      try {
        RunQueryLines(&Q, false, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
    }
    throw;
  }
}

// One key of section "Платежи" applied to its place.
void ApplyPlaceKey(TBilPlace& P, const QString& Key, const QString& Value) {
  // Key names are matched without regard to letter case; a key that matches none of those below is
  // ignored.
  const auto is = [&Key](const char* Name) { return Key.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; };
  if (is("NN")) {
    // Replaces the order taken from the "Places" row, and a text that is not a number sets 0. The
    // position in the list does not move here, as it came from the ORDER BY of the loading query.
    if (!Value.isEmpty()) P.Order = IntOrZero(Value);
  } else if (is("DocType")) {
    P.SetDocType(IntOrZero(Value));
  } else if (is("BlcType")) {
    P.SetBlcType(IntOrZero(Value));
  } else if (is("LsnType")) {
    P.SetLsnType(IntOrZero(Value));
  } else if (is("LstType")) {
    P.SetLstType(IntOrZero(Value));
  } else if (is("TaxPayType")) {
    P.SetTaxPayType(IntOrZero(Value));
  } else if (is("TaxPayRate")) {
    P.SetTaxPayRate(FloatOrZero(Value));
  } else if (is("BilServiceCaption")) {
    P.SetServiceCaption(Value);
  } else if (is("ByFlat")) {
    // The setting is a yes or no, the payer reference is 1 or 2: "0" or an unreadable text gives
    // 1, another number gives 2.
    P.SetPayerRef(IntOrZero(Value) == 0 ? 1 : 2);
  }
}

}  // namespace

// ---- TBilPlace ----

TBilPlace::TBilPlace(TGridList* List, const QString& Id) : TGridItem(List, Id) {}

// Like the other setters below, raises Modified only on a real change, so assigning the present
// value does not make the place look edited.
void TBilPlace::SetDocType(int Value) {
  if (Value == FDocType) return;
  FDocType = Value;
  Modified = true;
}

void TBilPlace::SetBlcType(int Value) {
  if (Value == FBlcType) return;
  FBlcType = Value;
  Modified = true;
}

void TBilPlace::SetLsnType(int Value) {
  if (Value == FLsnType) return;
  FLsnType = Value;
  Modified = true;
}

void TBilPlace::SetLstType(int Value) {
  if (Value == FLstType) return;
  FLstType = Value;
  Modified = true;
}

void TBilPlace::SetTaxPayType(int Value) {
  if (Value == FTaxPayType) return;
  FTaxPayType = Value;
  Modified = true;
}

// The exact comparison is enough to recognise the same value set again. A NaN would differ even
// from itself and mark a change on each call; FloatOrZero keeps it out of loaded settings.
void TBilPlace::SetTaxPayRate(double Value) {
  if (Value == FTaxPayRate) return;
  FTaxPayRate = Value;
  Modified = true;
}

void TBilPlace::SetServiceCaption(const QString& Value) {
  if (Value == FServiceCaption) return;
  FServiceCaption = Value;
  Modified = true;
}

void TBilPlace::SetPayerRef(int Value) {
  if (Value == FPayerRef) return;
  FPayerRef = Value;
  Modified = true;
}

// An id may be a comma-separated list: "flat" gives an equality, "guard,fine" gives an IN with two
// literals, and blank parts are skipped. The result starts with a space and carries no field name.
QString TBilPlace::GetPlaceCondition() const {
  QStringList literals;
  for (const QString& item : Id().split(QLatin1Char(','))) {
    const QString code = item.trimmed();
    if (!code.isEmpty()) literals << SqlStrLiteral(code);
  }
  // An id without a usable code gives an empty text, which PlaceFieldCondition passes on as no
  // condition.
  if (literals.isEmpty()) return {};
  if (literals.size() == 1) return QStringLiteral(" =") + literals.first();
  return QStringLiteral(" IN (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A filled PayerRefList takes precedence over the single reference. Unless AsIs is set, kind 0 is
// put in front, so reference 2 becomes "0,2".
void TBilPlace::ApplyPayerKinds(const std::vector<TSelectPanel*>& Panels, bool AsIs) const {
  QString kinds;
  if (!PayerRefList.isEmpty())
    kinds = AsIs ? PayerRefList : QStringLiteral("0,") + PayerRefList;
  else
    kinds = AsIs ? QString::number(FPayerRef) : QStringLiteral("0,") + QString::number(FPayerRef);
  SetSelectPanelsText(Panels, kinds);
}

// ---- TPlaceList ----

TPlaceList::TPlaceList(QObject* Owner) : TGridList(Owner) {}

void TPlaceList::Load() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QStringList present;
  bool hasSettings = false;
  ReadSeedState(q, present, hasSettings);
  // Seeding comes before Clear, so when it throws, the list keeps its earlier contents.
  if (!SeedComplete(present, hasSettings)) SeedStandardPlaces(q);

  Clear();
  // The left join keeps places without a "Places" row. They, and those with order 0, sort as 9999
  // and so come after the usual numbers; equal orders are sorted by id.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Plc.Place,Plc.Name,Ini.Value,Ini.IntVal FROM wrkplace Plc"),
                 QStringLiteral("LEFT OUTER JOIN AgrParStr Ini ON lower(Ini.Name)=lower(Plc.Place) AND Ini.Section='Places'"),
                 QStringLiteral("WHERE Plc.GrpPlace=") + SqlStrLiteral(kGroup) +
                     QStringLiteral(" AND COALESCE(trim(Plc.Place),'')<>''"),
                 QStringLiteral("ORDER BY CASE WHEN COALESCE(Ini.IntVal,0)=0 THEN 9999 ELSE Ini.IntVal END,Plc.Place")});
  for (q.First(); !q.Eof(); q.Next()) {
    const QString id = q.Fields(0)->AsString().trimmed();
    // The join can return a place more than once when its settings row is repeated, hence find or
    // create: the later row then overwrites the values of the earlier.
    auto* place = FindOrCreate<TBilPlace>(id);
    place->SetCaption(q.Fields(1)->AsString().trimmed());
    place->Order = q.Fields(3)->IsNull() ? 0 : q.Fields(3)->AsInteger();
    // Only an asterisk makes a place visible, so one without a settings row is loaded but hidden.
    place->SetVisible(!q.Fields(2)->IsNull() && q.Fields(2)->AsString().trimmed() == QLatin1String("*"));
  }
  q.Close();

  // The backslash after Bil has to be escaped, because LIKE takes it as its own escape character.
  // Empty values are left out and so do not reset a property.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT DISTINCT Name,Value FROM AgrParStr WHERE Section='Платежи' AND ") +
                     SqlLikeCond(QStringLiteral("Name"), SqlLikeEscape(QStringLiteral("Bil\\"), TLikeMode::Literal) + QLatin1Char('%'),
                                 true) +
                     QStringLiteral(" AND Value<>''")});
  for (q.First(); !q.Eof(); q.Next()) {
    // Drops the four characters of the prefix and splits the rest at the first backslash:
    // "Bil\guard\ByFlat" gives id "guard" and key "ByFlat". Without a second backslash the key is
    // empty and matches nothing.
    const QString name = q.Fields(0)->AsString().mid(4, 100);
    const qsizetype slash = name.indexOf(QLatin1Char('\\'));
    const QString id = slash < 0 ? name : name.left(slash);
    const QString key = slash < 0 ? QString() : name.mid(slash + 1);
    // Settings of a place that is not in wrkplace are skipped.
    if (TBilPlace* place = FindPlace(id)) ApplyPlaceKey(*place, key, q.Fields(1)->AsString());
  }
  q.Close();
}

// Can be called again on the same menu: the items of the earlier call are removed first,
// recognised by their class. A negative Index appends, another one inserts at that position, and
// PayerRef 0 takes places of either payer reference.
void TPlaceList::BuildPlaceMenu(QMenu* Target, int Index, int ImageIndex, TAmbImageList* Images,
                                const std::function<void(QAction* Item)>& OnClick, int PayerRef,
                                TPlaceMenuKind Kind) const {
  if (!Target) return;
  const bool toolbar = Kind == TPlaceMenuKind::Toolbar;
  const QList<QAction*> old = Target->actions();
  for (qsizetype i = old.size() - 1; i >= 0; --i) {
    QAction* a = old.at(i);
    // The class looked for depends on Kind, so separators, foreign actions and items made for the
    // other kind stay in the menu.
    const bool ours = toolbar ? qobject_cast<TTBBilItem*>(a) != nullptr : qobject_cast<TMenuBilItem*>(a) != nullptr;
    if (!ours) continue;
    Target->removeAction(a);
    delete a;
  }
  const auto make = [&](TBilPlace* P) -> QAction* {
    QAction* item;
    if (toolbar) {
      auto* t = new TTBBilItem(P->Caption(), Target);
      t->PlaceId = P->Id();
      if (Images && ImageIndex != -1) t->setIcon(Images->Icon(ImageIndex));
      item = t;
    } else {
      auto* m = new TMenuBilItem(P->Caption(), Target);
      m->PlaceId = P->Id();
      item = m;
    }
    // The callback is captured by copy, because the parameter is a reference that may be gone when
    // the item is clicked. The item is also the context object, so the connection ends with it.
    if (OnClick) QObject::connect(item, &QAction::triggered, item, [OnClick, item] { OnClick(item); });
    return item;
  };
  const auto wanted = [PayerRef](TBilPlace* P) { return P->Visible() && (PayerRef == 0 || P->PayerRef() == PayerRef); };
  if (Index < 0) {
    for (int i = 0; i < Count(); ++i)
      if (wanted(Places(i))) Target->addAction(make(Places(i)));
    return;
  }
  // Goes backwards because each item is inserted at the same Index and pushes the earlier ones
  // down: for places A and B, B goes in first and A then lands before it.
  for (int i = Count() - 1; i >= 0; --i) {
    if (!wanted(Places(i))) continue;
    // Read again on each pass, since the insertion before has changed the actions. With Index
    // equal to their count, the null position appends.
    const QList<QAction*> now = Target->actions();
    QAction* before = Index < now.size() ? now.at(Index) : nullptr;
    Target->insertAction(before, make(Places(i)));
  }
}

void TPlaceList::FillPlaceChoice(TFldComboBox* Combo, int PayerRef) const {
  if (!Combo) return;
  QStringList lines;
  for (int i = 0; i < Count(); ++i) {
    TBilPlace* p = Places(i);
    // Each line is caption, semicolon, id, for example "Охрана квартир;flat".
    if (p->Visible() && (PayerRef == 0 || PayerRefOfPlace(p->Id()) == PayerRef))
      lines << p->Caption() + QLatin1Char(';') + p->Id();
  }
  Combo->SetChoiceList(lines);
}

TPlaceList& PlaceList() {
  // Created at the first call and empty until Load is called on it.
  static TPlaceList list;
  return list;
}

// ---- routines ----

int PlaceKindOrder(const QString& Id) {
  // Uses the fixed table, not the loaded list, so a changed NN setting has no effect here. An id
  // outside the five gives 0.
  for (const TStdPlace& p : kStdPlaces)
    if (Id.compare(QLatin1String(p.Id), Qt::CaseInsensitive) == 0) return p.Order;
  return 0;
}

int PayerRefOfPlace(const QString& Id) {
  TBilPlace* p = PlaceList().FindPlace(Id);
  // An unknown place gets 1, the same reference as a place with ByFlat 0.
  return p ? p->PayerRef() : 1;
}

// With the caption "Охрана квартир" the text "Счет" becomes "Счет (Охрана квартир)". An unknown id
// leaves the text as it is, and an empty text gives the bare caption.
QString PlaceCaption(const QString& Text, const QString& Id) {
  TBilPlace* p = PlaceList().FindPlace(Id);
  if (!p) return Text;
  if (Text.isEmpty()) return p->Caption();
  return Text + QStringLiteral(" (") + p->Caption() + QLatin1Char(')');
}

QString VisiblePlaceIds() {
  // The ids are joined without quotes, unlike those of NonFinePlaceIds, so this text is not ready
  // to stand in an SQL list of strings.
  QStringList ids;
  for (int i = 0; i < PlaceList().Count(); ++i)
    if (PlaceList().Places(i)->Visible()) ids << PlaceList().Places(i)->Id();
  return ids.join(QLatin1Char(','));
}

QString NonFinePlaceIds() {
  // Hidden places are included, and the ids are quoted for an SQL list. With no places the result
  // is empty, and an IN () around it would be a syntax error.
  QStringList ids;
  for (int i = 0; i < PlaceList().Count(); ++i) {
    const QString& id = PlaceList().Places(i)->Id();
    if (id.compare(QLatin1String("fine"), Qt::CaseInsensitive) != 0) ids << SqlStrLiteral(id);
  }
  return ids.join(QLatin1Char(','));
}

QString PlaceFieldCondition(const QString& Condition, const QString& FieldName) {
  // An empty condition stays empty instead of leaving a bare field name in the query.
  if (Condition.isEmpty()) return {};
  return FieldName + QLatin1Char(' ') + Condition;
}
