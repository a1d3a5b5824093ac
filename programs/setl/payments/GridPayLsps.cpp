/*
 * Shows allocations together with their payment, bill and payer, and opens the window that does
 * so. The constructor builds the filter, whose columns use the aliases Lsp, Pay and Bil;
 * BuildQuery puts the resulting clause behind joins that define those aliases, and GetColumns and
 * SetupFields find the result columns by their names. Renaming an alias therefore means changing
 * it in all of these places.
 */
#include "GridPayLsps.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbFormList.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FltVigoPlace.h"
#include "GridBilLsp.h"
#include "WindowActions.h"

namespace {

constexpr int kPayTypeRef = 102;

// Case is ignored because a database may return the unquoted alias PayNum as paynum.
bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// Works on a copy, so the caller's set keeps its add and copy.
TActionSet WithoutNew(TActionSet Set) {
  Set.reset(actAdd);
  Set.reset(actCopy);
  return Set;
}

}  // namespace

TGridPayLsps::TGridPayLsps(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPayLsps"));
  DesignCaption = QStringLiteral("Разноски платежей");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  TableName = QStringLiteral("listpay");
  KeyFields = QStringLiteral("keylsp");
  DefaultOrder = QStringLiteral("lsp.datepay");
  EditFormClass = TFormClass::Of<TFormLsp>();
  SetStoreColumns(true);
  SetAutoSave(true);
  // Inside a constructor this call reaches the override below. A call made by the base's
  // constructor does not, since the object is not yet of this class then.
  SetActions(MakeActionSet({actChange, actDelete, actView, actFilter}));

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (Разноски платежей)");
  // Counted anew at each use, so every filter field is appended after the ones made before it and
  // the order of creation is the order in the filter.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  const auto date = [&](const char* Name, const char* Title, const QString& Column) {
    TFltField* f = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name), at());
    f->SetIsOn(false);
    return f;
  };
  const auto text = [&](const char* Name, const char* Title, const QString& Column) {
    return AddFltString(flt, nullptr, at(), QLatin1String(Name), QString::fromUtf8(Title), QString(), Column, FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  };
  date("FltLspDate", "Дата разноски", QStringLiteral("Lsp.DatePay"));
  FltPayFromSpr = AddCorRefSelect(flt, nullptr, at(), QStringLiteral("FltPayFromSpr"), QStringLiteral("Плательщик из справочника"),
                                  QStringLiteral("Pay.sprpay"), QStringLiteral("Pay.codepay"), false);
  FltPayFromSpr->SetIsOn(false);
  Fltflgdir = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Pay.flgdir"), QString(),
                                                       QStringLiteral("Исходящие"), QStringLiteral("Fltflgdir"), at()));
  // The list opens on incoming payments.
  Fltflgdir->Value = false;
  // The value false has to count as a real answer: it is set together with a cleared IsNull, and
  // the field is switched on, unlike the date filters.
  Fltflgdir->IsNull = false;
  Fltflgdir->SetIsOn(true);
  text("FltPayNum", "Платеж", QStringLiteral("Pay.numreg"));
  date("FltPayDate", "От", QStringLiteral("Pay.datereg"));
  text("FltBilNum", "Требование", QStringLiteral("Bil.numreg"));
  date("FltBilDate", "От", QStringLiteral("Bil.datereg"));
  AddFltSelect(flt, nullptr, at(), QStringLiteral("FltCodeType"), QStringLiteral("Тип платежа из справочника"), QString(),
               QStringLiteral("Pay.codetype"), kPayTypeRef, false)
      ->SetIsOn(false);
  FltPlace = AddVigoPlaceFilter(flt, nullptr, at(), QStringLiteral("Pay.Place"));
  // The place filter is tied to the payer filter, which therefore has to be created first.
  FltPlace->SetPayerFilter(FltPayFromSpr);

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    const QString f = Column ? Column->FieldName() : QString();
    if (Same(f, "PayNum") || Same(f, "BilNum")) Alignment = taRightJustify;
  };
  CollectActions();
  resize(1000, 520);
}

TGridPayLsps::~TGridPayLsps() = default;

void TGridPayLsps::SetActions(const TActionSet& Set) { TGridTools::SetActions(WithoutNew(Set)); }

void TGridPayLsps::SetRights(const TActionSet& Set) { TGridTools::SetRights(WithoutNew(Set)); }

TFldsRec* TGridPayLsps::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TLspRec(qSelect->DatabaseName());
}

void TGridPayLsps::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The inner joins leave out an allocation without its payment or bill, while an unknown payer
  // only leaves FrmName null. PayRest is the payment's rest, not the allocation's: 500 less 300
  // allocated and 50 refused gives 150. The clause in where stands directly behind the joins, so
  // it must bring its own WHERE.
  qSelect->SQL().Assign({QStringLiteral("SELECT lsp.sumpay LspSum,lsp.datepay LspDate, Frm.Name FrmName, Pay.numreg PayNum,Pay.datereg PayDate,"),
                         QStringLiteral("COALESCE(Pay.sumprc,0)-COALESCE(Pay.sumpay,0)-COALESCE(Pay.sumstr,0) PayRest,"),
                         QStringLiteral("Pay.sumprc PayPrc,Pay.sumpay PayPay,Pay.sumstr PayStr,"),
                         QStringLiteral("bil.numreg BilNum,bil.datereg BilDate,bil.sumprc BilPrc,"),
                         QStringLiteral("lsp.keylsp,lsp.keypay,lsp.keybill"),
                         QStringLiteral("FROM listpay lsp JOIN bill bil ON (bil.keybill=lsp.keybill)"),
                         QStringLiteral("JOIN Pay Pay ON (Pay.keypay=lsp.keypay)"),
                         QStringLiteral("LEFT OUTER JOIN allref frm ON (frm.codespr=Pay.sprpay and frm.code=Pay.codepay)"), where, order});
}

void TGridPayLsps::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Each entry is title, field and width. The titles "От" and "Сумма" occur twice, first for the
  // payment and then for the bill; only the field name tells them apart.
  List << QStringLiteral("Разнесено;LspSum;8") << QStringLiteral("На;LspDate;10") << QStringLiteral("Плательщик;FrmName;30")
       << QStringLiteral("Платеж;PayNum;10") << QStringLiteral("От;PayDate;10") << QStringLiteral("Остаток;PayRest;10")
       << QStringLiteral("Сумма;PayPrc;10") << QStringLiteral("Оплачено;PayPay;10") << QStringLiteral("Отказ;PayStr;10")
       << QStringLiteral("Требование;BilNum;10") << QStringLiteral("От;BilDate;10") << QStringLiteral("Сумма;BilPrc;10");
}

void TGridPayLsps::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  // A money column added to the query needs its alias here too, or it is shown without the money
  // format.
  for (const char* name : {"LspSum", "PayRest", "PayPrc", "PayPay", "PayStr", "BilPrc"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(money);
}

void OpenPayLspList() {
  TGridPayLsps* w = nullptr;
  // Stays true when there is no form list, since the window is then made directly. A window that
  // was found again keeps its flags and is only executed.
  bool made = true;
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
  else w = new TGridPayLsps();
  if (made) {
    w->NonModal = true;
    w->FreeOnClose = true;
  }
  w->Execute();
}
