/*
 * Extends the reference edit window with a lookup for one unit of measure, which is stored outside
 * the edited row, as a link row in TblToTbl. Binding reads the link by the record's key and fills
 * the lookup; saving lets the base class write the record first and then replaces the link. Both
 * take the reference's database and share the same link condition, so the row read is the row
 * replaced.
 */
#include "FormAgrMnsRef.h"

#include "AgrRef.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "FldRec.h"
#include "GridAgrRef.h"
#include "Nomenclature.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormAgrMnsRef::TFormAgrMnsRef(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormAgrMnsRef"));
  auto* w = new QWidget(this);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(4, 0, 4, 0);
  EEdIzm = NewFldRefLookup(w, QStringLiteral("EEdIzm"), QString(), 70, 200);
  EEdIzm->SetSysNo(kUnitRef);
  l->addWidget(new QLabel(QStringLiteral("Единица изм."), w));
  l->addWidget(EEdIzm);
  if (auto* name = w->findChild<QWidget*>(QStringLiteral("EEdIzmName"))) l->addWidget(name, 1);
  AddControl(w);
}

int TFormAgrMnsRef::KindKey(TFldsRec* Rec) const {
  if (!Rec || !Ref()) return 0;
  const TFldRec* f = Rec->FindField(Ref()->GetCodeFieldName());
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

void TFormAgrMnsRef::BindControls() {
  TFormRef::BindControls();
  // Cleared before the early return, so a record without a key shows no unit left from the one
  // bound before.
  EEdIzm->SetKeyValue(Variant());
  const int key = KindKey(GetRecord());
  if (!Ref() || key == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT DstId FROM TblToTbl Tbl WHERE ") +
                 GuardKindUnitLinkCond(QStringLiteral("Tbl"), Ref()->GetName(), SqlIntLiteral(key)) + QStringLiteral(" LIMIT 1")});
  if (!q.IsEmpty()) EEdIzm->SetKeyValue(q.Fields(0)->Value());
  q.Close();
}

bool TFormAgrMnsRef::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TFormRef::SaveRecord(SaveMode, Rec)) return false;
  // A new kind's unit is kept too: the clerk chose it in the same window.
  if (!Ref() || (SaveMode != actChange && SaveMode != actAdd && SaveMode != actCopy)) return true;
  // Read after the base save, so a key set in Rec during that save is seen here.
  const int key = KindKey(Rec);
  if (key == 0) return true;
  const Variant unit = EEdIzm->GetKeyValue();
  const int u = unit.IsNull() || unit.IsEmpty() ? 0 : unit.ToInt();
  const QString src = SqlStrLiteral(Ref()->GetName().toLower()), id = SqlIntLiteral(key);
  // The old link goes and the new one comes in one statement; the table names are stored
  // lower-cased, as the kinds' list reads them.
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  // With unit 5 the SELECT ends in WHERE 5<>0 and gives one row to insert; with no unit it ends in
  // 0<>0, so the old link is deleted and nothing replaces it.
  RunQueryLines(&q, false,
                {QStringLiteral("WITH d AS (DELETE FROM TblToTbl Tbl WHERE ") +
                 GuardKindUnitLinkCond(QStringLiteral("Tbl"), Ref()->GetName(), id) +
                 QStringLiteral(") INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) SELECT ") + src + QLatin1Char(',') + id +
                 QStringLiteral(",'edizm',") + SqlIntLiteral(u) + QStringLiteral(" WHERE ") + SqlIntLiteral(u) + QStringLiteral("<>0")});
  return true;
}

namespace {

const bool kMnsFormBound = [] {
  GlbAgrMnsFormClass = &TFormAgrMnsRef::staticMetaObject;
  return true;
}();

}  // namespace
