/*
 * Edits a journal of operations and shows the kind, account and account list lines only where the
 * section reports that the journal has them. The account list lives in the record as
 * comma-separated paths in Acc, while AccCodes holds the matching chart codes. BindControls
 * derives the codes from the text, and SelectAccounts does so again before it opens the list, then
 * writes the choice back to both. ReadAccCodes and the list query share one account condition, so
 * they agree on which accounts may be chosen.
 */
#include "FormZho.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "SelLstForm.h"
#include "SqlUtils.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <memory>

namespace {

QWidget* MakeRow(QWidget* Parent, const char* Name, const QString& Caption, QWidget*& Row) {
  Row = new QWidget(Parent);
  Row->setObjectName(QLatin1String(Name));
  auto* h = new QHBoxLayout(Row);
  h->setContentsMargins(0, 0, 0, 0);
  auto* l = new QLabel(Caption, Row);
  l->setMinimumWidth(90);
  h->addWidget(l);
  // The row joins the parent's layout only if that is a box layout; with another kind the caller
  // would have to place it.
  if (auto* main = qobject_cast<QBoxLayout*>(Parent->layout())) main->addWidget(Row);
  return Row;
}

// Requires a dot in the path, so an account such as 20 is left out and 20.1 qualifies, provided
// its TypeSub is 1.
const QString kAccCond = QStringLiteral("TypeSub=1 AND position('.' in Path)>0");

}  // namespace

// The name column starts with the path and a space, and SelectAccounts cuts the path back out of
// it. COALESCE keeps the path for an account without a name, since joining text with NULL would
// give NULL.
QStringList ZhoAccountListSql() {
  return {QStringLiteral("SELECT Code, Path||' '||COALESCE(Name,'') Name FROM buhplan"),
          QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") + kAccCond,
          QStringLiteral("ORDER BY Path")};
}

TFormZho::TFormZho(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormZho"));
  QWidget* row = nullptr;
  MakeRow(PMain, "PKind", QStringLiteral("Тип"), PKind);
  EKind = new TFldComboBox(PKind);
  EKind->setObjectName(QStringLiteral("EKind"));
  EKind->SetFieldName(QStringLiteral("Kind"));
  EKind->SetIsNumeric(true);
  EKind->SetChoiceList({QStringLiteral(" ;0"), ZhoKindText(1) + QStringLiteral(";1"), ZhoKindText(2) + QStringLiteral(";2"),
                        ZhoKindText(3) + QStringLiteral(";3")});
  EKind->setMaxVisibleItems(4);
  PKind->layout()->addWidget(EKind);
  MakeRow(PMain, "PPath", QStringLiteral("Счет"), PPath);
  EPath = new TAmbFldRefLookup(PPath);
  EPath->setObjectName(QStringLiteral("EPath"));
  EPath->SetFieldName(QStringLiteral("Path"));
  EPath->setFixedWidth(120);
  auto* label = new TAmbLabel(PPath);
  label->setObjectName(QStringLiteral("EPathName"));
  label->SetBevelInner(bvLowered);
  EPath->SetDisplayControl(label);
  PPath->layout()->addWidget(EPath);
  PPath->layout()->addWidget(label);
  MakeRow(PMain, "PAcc", QStringLiteral("Счета"), PAcc);
  EAcc = new TFldEdit(PAcc);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  EAcc->SetFieldName(QStringLiteral("Acc"));
  EAcc->SetButtonEditStyle(AmbBESCustom);
  EAcc->OnButtonClick = [this](QObject*) { SelectAccounts(); };
  PAcc->layout()->addWidget(EAcc);
  (void)row;

  TBuhSection* section = BuhSection();
  PKind->setVisible(section && HasZhoKind(section));
  const bool path = section && HasZhoPath(section);
  PPath->setVisible(path);
  if (path) EPath->SetupForRef(BuhPlanRef(), EPath->width(), nullptr, true, 4);
  else EPath->SetFieldName(QString());
  PAcc->setVisible(section && HasZhoAcc(section));
  // The test is isVisibleTo, because isVisible is false for every child until the window itself is
  // shown.
  if (!PKind->isVisibleTo(this)) EKind->SetFieldName(QString());
  if (!PAcc->isVisibleTo(this)) EAcc->SetFieldName(QString());
}

void TFormZho::BindControls() {
  TFormRef::BindControls();
  ReadAccCodes();
}

void TFormZho::ReadAccCodes() {
  AccCodes.clear();
  const TFldRec* acc = GetRecord() ? GetRecord()->FindField(QStringLiteral("Acc")) : nullptr;
  QStringList items;
  // Empty parts are dropped and the rest trimmed, so "20.1, 20.2," looks for the two paths 20.1
  // and 20.2.
  for (const QString& part : (acc ? acc->GetAsString() : QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!part.trimmed().isEmpty()) items << SqlStrLiteral(part.trimmed());
  // An empty Acc becomes a condition that is never true. The query then returns no rows and
  // AccCodes stays empty, where IN () would not be valid SQL.
  const QString cond = items.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("Path IN (") + items.join(QLatin1Char(',')) + QLatin1Char(')');
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Code FROM buhplan"),
                           QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") + kAccCond,
                           QStringLiteral("AND ") + cond, QStringLiteral("ORDER BY Path")});
  for (q.First(); !q.Eof(); q.Next()) AccCodes << q.Fields(0)->AsInteger();
  q.Close();
}

void TFormZho::SelectAccounts() {
  // Text still being typed is posted to the record first, because ReadAccCodes takes the paths
  // from there; if posting fails the list does not open.
  if (!EAcc->PostToField()) return;
  ReadAccCodes();
  QStringList marked;
  for (int code : AccCodes) marked << QString::number(code);
  QString selected = marked.join(QLatin1Char(','));
  const TLstTempl templ{QStringLiteral("Code"), QStringLiteral("Name")};
  // A cancelled list leaves the field and SelCodes as they were.
  if (!SelectListFromSql(false, templ, selected, nullptr, ZhoAccountListSql(), QStringLiteral("Список счетов"))) return;
  // Codes and paths in list order.
  SelCodes.clear();
  SelPaths.clear();
  AccCodes.clear();
  // The chosen codes serve only as a filter. The query is read again in path order, so a selection
  // "15,3" is stored in the order of the chart and not in that of the returned text.
  const QStringList chosen = selected.split(QLatin1Char(','), Qt::SkipEmptyParts);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, ZhoAccountListSql());
  for (q->First(); !q->Eof(); q->Next()) {
    const QString code = q->Fields(0)->AsString();
    if (!chosen.contains(code)) continue;
    SelCodes << code;
    // The text before the first space is the path: "20.1 Materials" gives 20.1. A path must
    // therefore hold no space.
    SelPaths << q->Fields(1)->AsString().section(QLatin1Char(' '), 0, 0);
    AccCodes << code.toInt();
  }
  q->Close();
  if (TFldRec* acc = GetRecord() ? GetRecord()->FindField(QStringLiteral("Acc")) : nullptr) acc->SetAsString(SelPaths.join(QLatin1Char(',')));
  EAcc->ShowFieldValue();
}
