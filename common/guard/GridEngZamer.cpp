/*
 * Implements one list and one edit window for two kinds of dated works on objects, with a constant
 * descriptor supplying the table, key, value column, reference and captions. The base list and
 * window build their SQL, columns, filters and labels from that descriptor; the derived classes
 * bind it to a record type and a window class. A list starts standalone over all objects and
 * becomes the page of one object when SetMasterRecord receives a record with an ObjKey field. That
 * switch decides the columns, the condition and the sort order, and an object's key is required
 * before a row can be added. The window edits the work itself and shows the object's owner and
 * contracts as plain text read afresh on each binding.
 */
#include "GridEngZamer.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EngFormControls.h"
#include "EngObjSql.h"
#include "EngRecords.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

// The values are positional and follow the member order of TEngWorkKind, so a member inserted in
// the middle of the struct would shift the captions and the filter name here without a compile
// error between strings.
const TEngWorkKind kZamerKind{"EngObjZamer", "ID",     "Value",       kMeasureRef, "Замеры", "Замеры", "Замер",
                              "Значение",    "Значение", "Замеры",   "FltZamer"};
// Here the window labels the Comm column "Комментарий" while the list heads the same column
// "Примечания", which is why the descriptor has separate value titles for window and list.
const TEngWorkKind kSrvKind{"EngObjSrv",   "SrvKey",     "Comm",        kWorkReglRef, "Регламентные работы", "Обслуживание", "Регламент",
                            "Комментарий", "Примечания", "Регламентные работы", "FltRegCode"};

namespace {

// Builds a column description in the "title;field;number" form: the first one in GetColumns
// becomes "Дата;srv.SrvDate;0".
QString Col(const QString& Title, const QString& Field) { return Title + QLatin1Char(';') + Field + QStringLiteral(";0"); }

// Descriptor captions are narrow strings holding Cyrillic, so they are decoded as UTF-8; table,
// column and filter names are plain ASCII and go through QLatin1String.
QString U8(const char* S) { return QString::fromUtf8(S); }

}  // namespace

// WorkKind is kept as a reference, so the descriptor must outlive the list; the two
// namespace-scope constants above do.
TGridEngWorks::TGridEngWorks(const TEngWorkKind& Kind, QWidget* Parent) : TGridTools(Parent), WorkKind(Kind) {
  DesignCaption = U8(Kind.ListCaption);
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QLatin1String(Kind.Key);
  TableName = QLatin1String(Kind.Table);
  SetStoreColumns(true);
  // obj, rname and EName are aliases that BuildQuery gives its output columns, so renaming one
  // there means changing this order too.
  DefaultOrder = QStringLiteral("obj,srv.SrvDate,rname,EName");
  // Enabled with a current row only: an empty list (a new object's page) has no object to show.
  BtnObject = AddButton("BtnObject", QStringLiteral("Объект"), QStringLiteral("Просмотр объекта"), 2000);
  // "Объект" stands before the filter button.
  if (QAction* filter = FindActionControl(actFilter) ? qobject_cast<QAction*>(FindActionControl(actFilter)) : nullptr) {
    ButtonBar->removeAction(BtnObject);
    ButtonBar->insertAction(filter, BtnObject);
  }
  connect(BtnObject, &QAction::triggered, this, [this] {
    RunCommand([this] {
      // ObjCode is not a visible column, but BuildQuery selects it for this button. The check on
      // the open, non-empty query keeps the field from being read without a row.
      if (qSelect->Active() && !qSelect->IsEmpty()) ShowTechObject(qSelect->FieldByName(QStringLiteral("ObjCode"))->AsInteger(), this);
    });
  });
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр регламентных работ");
  // Counts the filter's fields anew at each call, so each field goes behind those already added
  // and the order of the calls below is the order in the filter.
  const auto end = [flt] { return FltFieldCount(flt, nullptr); };
  // The aliases named in these filter fields (srv and eng) are those of the FROM clause in
  // BuildQuery, where the finished condition is inserted.
  auto* kind = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("kind"), QStringLiteral("eng"),
                                                     QStringLiteral("Тип"), QStringLiteral("FltKind"), end()));
  const QStringList kinds{QStringLiteral("Объекты;1"), QStringLiteral("Квартиры;2")};
  kind->SetChoiceList(&kinds);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltMntCode"), QStringLiteral("Монтер"), QString(), QStringLiteral("Srv.EmpCode"), 3, false);
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("SrvDate"), QStringLiteral("Srv"), QStringLiteral("Дата проведения"),
                 QStringLiteral("FltSrvDate"), end());
  AddFltSelect(flt, nullptr, end(), QLatin1String(Kind.KindFilterName), U8(Kind.KindFilterTitle), QString(), QStringLiteral("Srv.RegCode"),
               Kind.Ref, false);
  AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Объект"), QStringLiteral("eng"), QStringLiteral("name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // An owner's code has a meaning only together with the object's kind: kind 1 refers to a firm,
  // the other kinds to a flat. FldSprNum therefore names the column that holds the kind.
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltOwner"), QStringLiteral("Собственник..."), QString(), QStringLiteral("eng.OwnCode"),
               kFirmRef, false)
      ->FldSprNum = QStringLiteral("eng.Kind");
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Eng.PcnCode"), kPcnRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPrtCode"), QStringLiteral("Участок"), QString(), QStringLiteral("Eng.PrtCode"), kSiteRef,
               false);
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("eng"));
  CollectActions();
  // Adding is left out because a list over all objects has no object to give a new row;
  // ReadRecordForAction refuses the action in that case as well.
  SetActions(MakeActionSet({actChange, actDelete, actView, actFilter, actSort}));
}

// A record with an ObjKey field turns the list into that object's page, even when the key is still
// 0. Nothing here switches back: a null record or one without the field leaves the previous mode
// and object in place.
void TGridEngWorks::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  if (Rec && Rec->FindField(QStringLiteral("ObjKey"))) {
    Standalone = false;
    ObjKey = FieldIntOf(Rec, QStringLiteral("ObjKey"));
  }
}

void TGridEngWorks::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  // Works are dated records of their own: none is copied.
  s.reset(size_t(actCopy));
  TGridTools::SetActions(s);
}

// A page omits the object, address, owner and contract columns, which would repeat the same values
// in each row.
void TGridEngWorks::GetColumns(QStringList& List) {
  List.clear();
  const QString value = QStringLiteral("srv.") + QLatin1String(WorkKind.Value);
  List << Col(QStringLiteral("Дата"), QStringLiteral("srv.SrvDate")) << Col(QStringLiteral("Монтер"), QStringLiteral("EName"))
       << Col(U8(WorkKind.KindTitle), QStringLiteral("rname"));
  if (!Standalone) {
    List << Col(U8(WorkKind.ValueListTitle), value);
    return;
  }
  List << Col(QStringLiteral("Объект"), QStringLiteral("Obj")) << Col(QStringLiteral("Улица"), QStringLiteral("street"))
       << Col(QStringLiteral("Дом"), QStringLiteral("eng.BldNum")) << Col(U8(WorkKind.ValueListTitle), value)
       << Col(QStringLiteral("Собственник"), QStringLiteral("OwnName")) << Col(QStringLiteral("Договор"), QStringLiteral("AgrNum"));
}

// The standalone list takes its condition from the filter and its order from the user's sorting; a
// page ignores both and uses the object's key with a fixed order.
void TGridEngWorks::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  if (Standalone) GetOrderByClause(order);
  else order = QStringLiteral("ORDER BY SrvDate,rname,EName");
  QString cond;
  if (!Standalone) {
    // A page of an object not yet written has no rows rather than every object's.
    cond = QStringLiteral("srv.ObjCode=") + SqlIntLiteral(ObjKey);
  } else {
    cond = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
  }
  // The outer joins keep a work in the list even if its reference, employee or object row is gone.
  // The condition is appended after arg() has run, so a percent sign in a filter pattern, such as
  // '%1%', is not taken for a placeholder.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT srv.%1, srv.ObjCode, srv.SrvDate, srv.%2, r.name AS rname, %3 AS EName, eng.name AS obj, st.name AS street,"
                      " eng.BldNum, CASE eng.Kind WHEN 1 THEN (SELECT f.Name FROM Firm f WHERE f.code=eng.OwnCode)"
                      " ELSE (SELECT fl.FIO FROM Flat fl WHERE fl.keycnt=eng.OwnCode) END AS OwnName, %4 AS AgrNum"
                      " FROM %5 srv LEFT OUTER JOIN reference r ON r.code=srv.RegCode LEFT OUTER JOIN Employee e ON e.keyemp=srv.EmpCode"
                      " LEFT OUTER JOIN EngObj eng ON eng.ObjKey=srv.ObjCode LEFT OUTER JOIN reference st ON st.code=eng.StrCode")
               .arg(QLatin1String(WorkKind.Key), QLatin1String(WorkKind.Value), EmployeeNameExpr(QStringLiteral("e")),
                    FirstContractTextSql(QStringLiteral("srv.ObjCode")), QLatin1String(WorkKind.Table)) +
           (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond),
       order});
}

// Prepares the record for an action. An addition without an object is turned into actNone before
// the base is called, so no record is prepared; otherwise the base runs first and the defaults go
// into the DataRec it leaves.
void TGridEngWorks::ReadRecordForAction(int& Action, const Variant& Key) {
  if (Action == actAdd && ObjKey <= 0) {
    ShowMessage(QStringLiteral("Не определен объект"));
    Action = actNone;
    return;
  }
  TGridTools::ReadRecordForAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  SetFieldOf(DataRec, QStringLiteral("ObjCode"), Variant(std::int64_t(ObjKey)));
  DataRec->FieldByName(QStringLiteral("SrvDate"))->SetAsDateTime(TDateTime::Today());
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The employee is a proposal taken from the object's current assignment; the window's EEmpCode
  // lookup can still change it.
  SetFieldOf(DataRec, QStringLiteral("EmpCode"), Variant(std::int64_t(CurrentAssignee(&q, ObjKey, 1))));
}

TGridEngZamer::TGridEngZamer(QWidget* Parent) : TGridEngWorks(kZamerKind, Parent) {
  setObjectName(QStringLiteral("GridEngZamer"));
  // The window has to be of the same kind as the list, because its value editor is bound to the
  // descriptor's value column, which must exist in the record made by CreateRecord.
  EditFormClass = TFormClass::Of<TFormEngZamer>();
}
TFldsRec* TGridEngZamer::CreateRecord() { return new TEngObjZamerRec(qSelect->DatabaseName()); }

TGridEngSrv::TGridEngSrv(QWidget* Parent) : TGridEngWorks(kSrvKind, Parent) {
  setObjectName(QStringLiteral("GridEngSrv"));
  EditFormClass = TFormClass::Of<TFormEngSrv>();
}
TFldsRec* TGridEngSrv::CreateRecord() { return new TEngObjSrvRec(qSelect->DatabaseName()); }

// ---- the window ----

TFormEngWorks::TFormEngWorks(const TEngWorkKind& Kind, QWidget* Parent) : TChildFormAvto(Parent) {
  DesignCaption = U8(Kind.FormCaption);
  setWindowTitle(DesignCaption);
  // The record is written on OK only.
  QWidget* w = nullptr;
  // This call supplies w, the parent of the editors below, so it has to come before any of them is
  // created.
  QGridLayout* g = EngOkOnlyGrid(this, w);
  ESrvDate = new TDateEdit(w);
  ESrvDate->setObjectName(QStringLiteral("ESrvDate"));
  ESrvDate->SetFieldName(QStringLiteral("SrvDate"));
  ESrvDate->Required = true;
  ESrvDate->setMaximumWidth(110);
  g->addWidget(new QLabel(QStringLiteral("Произведен"), w), 0, 0);
  g->addWidget(ESrvDate, 0, 1);
  // E refers to the member pointer itself, so the call both places the lookup in the grid and
  // fills ERegCode or EEmpCode.
  const auto lookup = [&](int Row, const QString& Caption, TAmbFldRefLookup*& E, const char* Name, const char* Field, int Ref) {
    g->addWidget(new QLabel(Caption, w), Row, 0);
    g->addWidget(EngLookupWithName(w, E, Name, Field, Ref), Row, 1, 1, 2);
  };
  lookup(1, U8(Kind.KindTitle), ERegCode, "ERegCode", "RegCode", Kind.Ref);
  EValue = new TFldEdit(w);
  EValue->setObjectName(QStringLiteral("EValue"));
  EValue->SetFieldName(QLatin1String(Kind.Value));
  g->addWidget(new QLabel(U8(Kind.ValueTitle), w), 2, 0);
  g->addWidget(EValue, 2, 1, 1, 2);
  lookup(3, QStringLiteral("Монтер"), EEmpCode, "EEmpCode", "EmpCode", 3);
  // The owner and the contracts are plain line edits without a field name: BindControls fills
  // them, and they are not part of the record.
  EOwner = new QLineEdit(w);
  EOwner->setObjectName(QStringLiteral("EOwner"));
  EOwner->setReadOnly(true);
  g->addWidget(new QLabel(QStringLiteral("Собственник"), w), 4, 0);
  g->addWidget(EOwner, 4, 1, 1, 2);
  EAgreements = new QLineEdit(w);
  EAgreements->setObjectName(QStringLiteral("EAgreements"));
  EAgreements->setReadOnly(true);
  g->addWidget(new QLabel(QStringLiteral("Договор"), w), 5, 0);
  g->addWidget(EAgreements, 5, 1, 1, 2);
  // The spare width goes to column 2, which the wide editors span, while the date stays in column
  // 1.
  g->setColumnStretch(2, 1);
  AddControl(w);
}

// Without a record the object's key is 0, and the lookups below run with that key instead of being
// skipped. An object that is not found leaves the owner's text empty.
void TFormEngWorks::BindControls() {
  TChildFormAvto::BindControls();
  const int obj = Record ? FieldIntOf(Record, QStringLiteral("ObjCode")) : 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QString owner;
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT CASE o.Kind WHEN 1 THEN (SELECT f.Name FROM Firm f WHERE f.code=o.OwnCode)"
                                " ELSE (SELECT fl.FIO FROM Flat fl WHERE fl.keycnt=o.OwnCode) END FROM EngObj o WHERE o.ObjKey=") +
                 SqlIntLiteral(obj)});
  if (!q.IsEmpty()) owner = q.Fields(0)->AsString();
  // The query is closed here because ObjectContractTexts uses the same one again.
  q.Close();
  EOwner->setText(owner);
  QString texts;
  // The separator follows each text, the last one included: contracts "12" and "15" are shown as
  // "12; 15; ".
  for (const QString& t : ObjectContractTexts(&q, obj)) texts += t + QStringLiteral("; ");
  EAgreements->setText(texts);
}

TFormEngZamer::TFormEngZamer(QWidget* Parent) : TFormEngWorks(kZamerKind, Parent) { setObjectName(QStringLiteral("FormEngZamer")); }
TFormEngSrv::TFormEngSrv(QWidget* Parent) : TFormEngWorks(kSrvKind, Parent) { setObjectName(QStringLiteral("FormEngSrv")); }
