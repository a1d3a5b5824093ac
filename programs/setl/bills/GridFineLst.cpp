/*
 * Shows the penalty lines of one requirement, the master record, together with the bill each line
 * was charged on. SetMasterRecord settles which master field gives the key, and BuildQuery writes
 * that key into the select, so the master has to be set before the list is opened. Viewing a row
 * uses a bill record and the bill's form.
 */
#include "GridFineLst.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "BillSql.h"
#include "FormAgrBil.h"
#include "SqlUtils.h"
#include "WindowActions.h"

TGridFineLst::TGridFineLst(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Список начислений пени"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("keylsf");
  SetStoreColumns(true);
  SetActions(MakeActionSet({actView}));
  SetRights(MakeActionSet({actView}));
  resize(760, 300);
}

TGridFineLst::~TGridFineLst() = default;

void TGridFineLst::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  // The requirement is itself a bill, so its keybill is what listfine.keyfine refers to. A field
  // chosen earlier is kept.
  if (MasterField.isEmpty()) SetMasterField(QStringLiteral("keybill"));
}

void TGridFineLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Рег.дата;ldatereg;10") << QStringLiteral("За месяц;monname;15") << QStringLiteral("Год;pyear;5")
       << QStringLiteral("Нач.периода;datebegin;10") << QStringLiteral("Кон.периода;dateend;10") << QStringLiteral("Кол-во дн.;numday;10")
       << QStringLiteral("Пеня (%);fine;8") << QStringLiteral("От суммы;sumbase;14") << QStringLiteral("Начислено;sumcalc;14")
       << QStringLiteral("№ счета;numreg;10") << QStringLiteral("Дата счета;bdatereg;10") << QStringLiteral("Оплачено по счету;sumpay;14");
}

void TGridFineLst::BuildQuery() {
  TGridTools::BuildQuery();
  // Without a master there is no key to limit the lines by, so the build stops here.
  if (!MasterRecord) throw EAmbError(QStringLiteral("No ParentRec!"));
  Variant key;
  GetMasterKey(key);
  // The outer join keeps a line whose bill is not found, with empty bill columns. Both tables have
  // datereg, hence the aliases ldatereg and bdatereg that GetColumns uses. A null master key is
  // written as 0.
  qSelect->SQL().Assign({QStringLiteral("SELECT l.keylsf,l.keyfine,l.keybill,l.pmonth,l.pyear,l.datereg ldatereg,l.datebegin,"),
                         QStringLiteral("l.dateend,l.fine,l.datefine,l.numday,l.sumbase,l.sumcalc,"),
                         QStringLiteral("b.numreg,b.datereg bdatereg,b.sumpay,") + amb::bill::sql::MonthNameCase(QStringLiteral("l.pmonth")) +
                             QStringLiteral(" monname"),
                         QStringLiteral("FROM listfine l LEFT OUTER JOIN bill b ON b.keybill=l.keybill"),
                         QStringLiteral("WHERE l.keyfine=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt()),
                         QStringLiteral("ORDER BY l.datereg,l.keylsf")});
}

TFldsRec* TGridFineLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // Of the same kind as the form below: both work on a bill, not on a penalty line.
  return new TBilRec(qSelect->DatabaseName());
}

TFormClass TGridFineLst::GetEditFormClass(int ForMode) {
  (void)ForMode;
  return TFormClass::Of<TFormAgrBil>();
}
