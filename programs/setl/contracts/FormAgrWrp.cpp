/*
 * Edits a workplace row together with billing attributes that are kept as separate name and value
 * rows of AgrParStr. LoadPlaceBilling turns those rows into a TPlaceBilling, BindControls spreads
 * it over the inputs, Collect gathers it back, and PlaceBillingSaveSql turns it into statements
 * that delete the old rows and insert new ones. The place code is part of the row names, so the
 * window remembers the code it was bound with and deletes by that one even if the user has changed
 * it.
 */
#include "FormAgrWrp.h"

#include "AgrRef.h"
#include "AgrTransaction.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BillKinds.h"
#include "FldRec.h"
#include "Nomenclature.h"
#include "QueryException.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "Tax.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace {

const QString kPaySection = QStringLiteral("Платежи");
const QString kPlacesSection = QStringLiteral("Places");
constexpr int kKeyLength = 100;

QString KeyPrefix(const QString& Place) { return QStringLiteral("Bil\\") + Place + QLatin1Char('\\'); }

// The place's key rows: the prefix matched literally, so "_" or "%" in a code match only
// themselves.
QString KeyRowsCond(const QString& Place) {
  return QStringLiteral("Section=") + SqlStrLiteral(kPaySection) + QStringLiteral(" AND ") +
         SqlLikeCond(QStringLiteral("Name"), SqlLikeEscape(KeyPrefix(Place), TLikeMode::Literal) + QLatin1Char('%'));
}

// Surrounding spaces are allowed, but the rest must be a whole number: " 12 " gives 12, while
// "1,5" or an empty text gives 0.
int IntOf(const QString& Text) {
  bool ok = false;
  const int v = Text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

// Takes both a decimal comma, as the window shows it, and a point, as the table stores it: "18,5"
// and "18.5" both give 18.5.
double NumberOf(const QString& Text) {
  bool ok = false;
  QString t = Text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

// Section and Name are quoted here, but Value and IntVal go into the statement as they are, so the
// caller must pass finished SQL literals or NULL. The length limit applies to the whole name,
// prefix included.
QString InsertRow(const QString& Section, const QString& Name, const QString& Value, const QString& IntVal) {
  return QStringLiteral("INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES (") + SqlStrLiteral(Section) +
         QLatin1Char(',') + SqlStrLiteral(Name.left(kKeyLength)) + QLatin1Char(',') + Value + QLatin1Char(',') + IntVal +
         QStringLiteral(");");
}

int KeyOf(const TAmbFldRefLookup* Lookup) {
  const Variant v = Lookup->GetKeyValue();
  return v.IsNull() || v.IsEmpty() ? 0 : v.ToInt();
}

// The reverse of KeyOf: code 0 becomes an empty key, so an attribute without a value leaves the
// lookup blank instead of searching for key 0.
void SetKey(TAmbFldRefLookup* Lookup, int Key) { Lookup->SetKeyValue(Key ? Variant(std::int64_t(Key)) : Variant()); }

}  // namespace

// Closes whatever Query had open and uses it for two reads in turn, so the caller must not be in
// the middle of a result set. Attributes with no row keep the defaults of TPlaceBilling.
TPlaceBilling LoadPlaceBilling(TAmbQuery* Query, const QString& Place) {
  TPlaceBilling b;
  if (Place.isEmpty()) return b;
  const QString prefix = KeyPrefix(Place);
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT Name, Value FROM AgrParStr WHERE ") + KeyRowsCond(Place)});
  for (Query->First(); !Query->Eof(); Query->Next()) {
    // For place A1 the prefix has 7 characters, so Bil\A1\DocType leaves "doctype". Lower-casing
    // makes the match independent of the stored case; names not listed below are skipped.
    const QString key = Query->Fields(0)->AsString().mid(prefix.size(), kKeyLength).toLower();
    const QString value = Query->Fields(1)->AsString();
    if (key == QLatin1String("doctype")) b.DocType = IntOf(value);
    else if (key == QLatin1String("blctype")) b.BlcType = IntOf(value);
    else if (key == QLatin1String("lsntype")) b.LsnType = IntOf(value);
    else if (key == QLatin1String("lsttype")) b.LstType = IntOf(value);
    else if (key == QLatin1String("taxpaytype")) b.TaxPayType = IntOf(value);
    else if (key == QLatin1String("byflat")) b.ByFlat = IntOf(value);
    else if (key == QLatin1String("taxpayrate")) b.TaxPayRate = NumberOf(value);
    else if (key == QLatin1String("bilservicecaption")) b.BilServiceCaption = value;
  }
  Query->Close();
  // If the place has several rows in this section, the one with the lowest ID is taken.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT Value, IntVal FROM AgrParStr WHERE Section=") + SqlStrLiteral(kPlacesSection) +
                 QStringLiteral(" AND Name=") + SqlStrLiteral(Place) + QStringLiteral(" ORDER BY ID LIMIT 1")});
  if (!Query->IsEmpty()) {
    b.UseMark = Query->Fields(0)->AsString();
    b.NN = Query->Fields(1)->IsNull() ? 0 : Query->Fields(1)->AsInteger();
  }
  Query->Close();
  return b;
}

// The deletes must come before the inserts: when the code has not changed, both address the same
// names and the new rows would be deleted at once. An empty OldPlace, as for a new row, gives
// inserts alone.
QStringList PlaceBillingSaveSql(const QString& OldPlace, const QString& Place, const TPlaceBilling& Billing) {
  QStringList sql;
  if (!OldPlace.isEmpty()) {
    sql << QStringLiteral("DELETE FROM AgrParStr WHERE ") + KeyRowsCond(OldPlace) + QLatin1Char(';');
    sql << QStringLiteral("DELETE FROM AgrParStr WHERE Section=") + SqlStrLiteral(kPlacesSection) + QStringLiteral(" AND Name=") +
               SqlStrLiteral(OldPlace) + QLatin1Char(';');
  }
  const QString prefix = KeyPrefix(Place);
  const QString null = QStringLiteral("NULL");
  // A zero code writes no row; as the old rows are deleted first, the attribute then reads back as
  // its default 0.
  const auto code = [&](const char* Key, int Value) {
    if (Value != 0) sql << InsertRow(kPaySection, prefix + QLatin1String(Key), SqlStrLiteral(QString::number(Value)), null);
  };
  code("DocType", Billing.DocType);
  code("BlcType", Billing.BlcType);
  code("LsnType", Billing.LsnType);
  code("LstType", Billing.LstType);
  code("TaxPayType", Billing.TaxPayType);
  if (Billing.TaxPayRate != 0)
    sql << InsertRow(kPaySection, prefix + QStringLiteral("TaxPayRate"), SqlStrLiteral(QString::number(Billing.TaxPayRate, 'g', 15)), null);
  // Unlike the codes above, this flag and the caption get a row even when they are 0 or empty.
  sql << InsertRow(kPaySection, prefix + QStringLiteral("ByFlat"), SqlStrLiteral(QString::number(Billing.ByFlat ? 1 : 0)), null);
  sql << InsertRow(kPaySection, prefix + QStringLiteral("BilServiceCaption"), SqlStrLiteral(Billing.BilServiceCaption.trimmed()), null);
  sql << InsertRow(kPlacesSection, Place, SqlStrLiteral(Billing.UseMark), SqlIntLiteral(Billing.NN));
  return sql;
}

TFormAgrWrp::TFormAgrWrp(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormAgrWrp"));
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PBil"));
  auto* g = new QGridLayout(w);
  g->setContentsMargins(4, 0, 4, 0);
  int row = 0;
  // Places a label, the lookup and its name field, if there is one, on the current grid row and
  // moves on to the next. The rows added after the lookups advance the same counter themselves.
  const auto lookup = [&](const char* Name, const QString& Caption) {
    TAmbFldRefLookup* e = NewFldRefLookup(w, QString::fromLatin1(Name), QString(), 70, 200);
    g->addWidget(new QLabel(Caption, w), row, 0);
    g->addWidget(e, row, 1);
    if (auto* name = w->findChild<QWidget*>(QString::fromLatin1(Name) + QStringLiteral("Name"))) g->addWidget(name, row, 2, 1, 2);
    ++row;
    return e;
  };
  EDocType = lookup("EDocType", QStringLiteral("Тип требования"));
  EDocType->SetSysNo(kBillKindRef);
  EBlcType = lookup("EBlcType", QStringLiteral("Тип блока"));
  EBlcType->SetSysNo(kBillKindRef);
  ELsnType = lookup("ELsnType", QStringLiteral("Номенклатура"));
  ELsnType->SetSysNo(kNomenclatureRef);
  ELstType = lookup("ELstType", QStringLiteral("Налог"));
  ELstType->SetSysNo(kTaxRef);
  ETaxPayType = lookup("ETaxPayType", QStringLiteral("Налог с продаж"));
  ETaxPayType->SetSysNo(kTaxRef);
  ETaxPayType->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ETaxPayTypeUpdateRecord(); };

  ETaxPayRate = new QLineEdit(w);
  ETaxPayRate->setObjectName(QStringLiteral("ETaxPayRate"));
  ETaxPayRate->setMaximumWidth(70);
  g->addWidget(new QLabel(QStringLiteral("Ставка"), w), row, 0);
  g->addWidget(ETaxPayRate, row, 1);
  g->addWidget(new QLabel(QStringLiteral("%"), w), row++, 2);

  EBilServiceCaption = new QComboBox(w);
  EBilServiceCaption->setObjectName(QStringLiteral("EBilServiceCaption"));
  EBilServiceCaption->setEditable(true);
  EBilServiceCaption->addItems({QStringLiteral("За охрану"), QStringLiteral("За обслуживание")});
  g->addWidget(new QLabel(QStringLiteral("Услуга в счёте"), w), row, 0);
  g->addWidget(EBilServiceCaption, row++, 1, 1, 3);

  EByFlat = new QCheckBox(QStringLiteral("По квартирам"), w);
  EByFlat->setObjectName(QStringLiteral("EByFlat"));
  g->addWidget(EByFlat, row, 1);
  ENN = new QSpinBox(w);
  ENN->setObjectName(QStringLiteral("ENN"));
  // QSpinBox moves a value set outside this range to the nearest bound.
  ENN->setRange(0, 999999);
  g->addWidget(new QLabel(QStringLiteral("№ п/п"), w), row, 2, Qt::AlignRight);
  g->addWidget(ENN, row++, 3);
  g->setColumnStretch(3, 1);
  AddControl(w);

  // The service inputs are kept for their names only: they store nothing.
  PService = new QWidget(this);
  PService->setObjectName(QStringLiteral("PService"));
  PService->hide();
}

QString TFormAgrWrp::PlaceOf(TFldsRec* Rec) const {
  const TFldRec* f = Rec ? Rec->FindField(QStringLiteral("Place")) : nullptr;
  return f ? f->GetAsString().trimmed() : QString();
}

void TFormAgrWrp::BindControls() {
  TFormRef::BindControls();
  // Taken from the record before the user can edit it; SaveRecord needs this code to find the rows
  // to replace.
  FOldPlace = PlaceOf(GetRecord());
  TAmbQuery q;
  if (Ref()) q.SetDatabaseName(Ref()->GetDatabaseName());
  const TPlaceBilling b = LoadPlaceBilling(&q, FOldPlace);
  // The mark has no input in this window. It is carried along because saving deletes and rewrites
  // the whole row of the section that holds it.
  FUseMark = b.UseMark;
  SetKey(EDocType, b.DocType);
  SetKey(EBlcType, b.BlcType);
  SetKey(ELsnType, b.LsnType);
  SetKey(ELstType, b.LstType);
  SetKey(ETaxPayType, b.TaxPayType);
  ETaxPayRate->setText(b.TaxPayRate != 0 ? QString::number(b.TaxPayRate, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) : QStringLiteral("0"));
  EByFlat->setChecked(b.ByFlat != 0);
  EBilServiceCaption->setEditText(b.BilServiceCaption);
  ENN->setValue(b.NN);
}

// Fills the rate from the chosen tax, but only if its Operation is "%". For another operation, an
// unknown tax or an empty lookup, the rate already in the input stays.
void TFormAgrWrp::ETaxPayTypeUpdateRecord() {
  const int key = KeyOf(ETaxPayType);
  if (key == 0) return;
  TAmbQuery q;
  if (Ref()) q.SetDatabaseName(Ref()->GetDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Operation, Argument FROM Tax WHERE keyTax=") + SqlIntLiteral(key)});
  if (!q.IsEmpty() && q.Fields(0)->AsString().trimmed() == QLatin1String("%"))
    ETaxPayRate->setText(q.Fields(1)->AsString().replace(QLatin1Char('.'), QLatin1Char(',')));
  q.Close();
}

TPlaceBilling TFormAgrWrp::Collect() const {
  TPlaceBilling b;
  b.DocType = KeyOf(EDocType);
  b.BlcType = KeyOf(EBlcType);
  b.LsnType = KeyOf(ELsnType);
  b.LstType = KeyOf(ELstType);
  b.TaxPayType = KeyOf(ETaxPayType);
  b.TaxPayRate = NumberOf(ETaxPayRate->text());
  b.ByFlat = EByFlat->isChecked() ? 1 : 0;
  b.BilServiceCaption = EBilServiceCaption->currentText();
  b.UseMark = FUseMark;
  b.NN = ENN->value();
  return b;
}

// The row and its attribute rows go in one transaction: a failure of either leaves both as
// they were.
bool TFormAgrWrp::SaveRecord(int SaveMode, TFldsRec* Rec) {
  auto* table = dynamic_cast<TTableRec*>(Rec);
  // The attributes are written only in an edit mode and through a table record that has a query;
  // in other cases the base class saves the record alone.
  if (!IsEditMode(SaveMode) || !table || !table->Query()) return TFormRef::SaveRecord(SaveMode, Rec);
  const QString place = PlaceOf(Rec);
  // The statements are built from the controls before the transaction starts, so nothing in the
  // base save can alter what they contain.
  const QStringList sql = PlaceBillingSaveSql(FOldPlace, place, Collect());
  // The record's own query runs the transaction and the attribute statements.
  TAmbQuery* q = table->Query();
  try {
    RunAgrTransaction(q, [&] {
      // A refused base save is turned into an exception, because a plain return would let the body
      // go on as if the row had been written. It is caught below and becomes a quiet False.
      if (!TFormRef::SaveRecord(SaveMode, Rec)) throw EAbort();
      q->Close();
      RunQueryLines(q, false, sql);
    });
  } catch (const EAbort&) {
    return false;
  } catch (const EQueryException& e) {
    ShowQueryError(e);
    return false;
  }
  // Moved on only after success. A second save from the same window then replaces the rows just
  // written, while after a failure the old code still matches the table.
  FOldPlace = place;
  return true;
}

namespace {

// Runs during static initialization and exists for its side effect: the window class is registered
// by its metaobject, and the Q_INVOKABLE constructor lets Qt create the window from it.
const bool kAgrWrpFormBound = [] {
  GlbAgrWrpFormClass = &TFormAgrWrp::staticMetaObject;
  return true;
}();

}  // namespace
