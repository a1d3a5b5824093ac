/*
 * Lists debit/credit pairs from two tables and edits them in a window with both accounts and a
 * description. The list and window for invalid pairs derive from those for allowed pairs and
 * replace the select list, the record class, the columns and the saving. BuildQuery joins the
 * virtual SelectList with the condition from GetWhere and the order clause, so a derived list
 * changes its table without its own query code. In the window for invalid pairs, SetRecord keeps
 * the loaded values and SaveRecord compares against them to decide whether the change stamp moves.
 */
#include "GridPrvRule.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DisplayFormats.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "ListActions.h"
#include "LogRecCustom.h"
#include "PrvFilters.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

// ==== lists ====

TGridPrvRule::TGridPrvRule(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPrvRule"));
  setWindowTitle(QStringLiteral("Допустимые проводки"));
  EditFormClass = TFormClass::Of<TFormPrvRule>();
  FormCreate();
}

// Runs once per list from the base constructor, so the derived list gets the same database, key,
// order and filters before its own constructor body starts.
void TGridPrvRule::FormCreate() {
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Deb,Cre");
  SetStoreColumns(true);
  DropChooseAndRefresh(*this);
  // The menu opens these lists without AskFilterFirst, and OpenWindow only ever turns this flag
  // on, so the value set here stands.
  AskFilter = true;
  auto* flt = EnsureDBFlt(this);
  AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltDeb"), QStringLiteral("Дебет"), QString(), QStringLiteral("Deb"), false);
  AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltCre"), QStringLiteral("Кредит"), QString(), QStringLiteral("Cre"), false);
  AddPrvCommFilter(flt, QStringLiteral("Name"));
}

TFldsRec* TGridPrvRule::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPrvRuleRec(BuhDatabaseName());
}

void TGridPrvRule::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Each entry reads caption;field;size, so Deb appears under "Дебет" with size 20.
  List << QStringLiteral("Дебет;Deb;20") << QStringLiteral("Кредит;Cre;20") << QStringLiteral("Описание;Name;50");
}

void TGridPrvRule::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // The derived list inherits this condition, so both tables must have a Plan_Id field.
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Plan_Id")));
}

// The text holds the fields and the FROM clause together, because BuildQuery puts it straight
// after SELECT.
QString TGridPrvRule::SelectList() const { return QStringLiteral("Id,Deb,Cre,Name FROM BuhPrvRule"); }

void TGridPrvRule::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  // WHERE is written without testing the text, so the statement relies on GetWhere having added at
  // least the chart condition.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), SelectList(), QStringLiteral("WHERE ") + where, order});
}

TGridPrvInvalid::TGridPrvInvalid(QWidget* Parent) : TGridPrvRule(Parent) {
  setObjectName(QStringLiteral("GridPrvInvalid"));
  setWindowTitle(QStringLiteral("Недопустимые проводки"));
  // The base constructor has already set the edit window for allowed pairs, so this assignment has
  // to come after it to win.
  EditFormClass = TFormClass::Of<TFormPrvInvalid>();
  static_cast<TDBFlt*>(Flt)->Title = QStringLiteral("Фильтр по Недопустимым проводкам");
}

TFldsRec* TGridPrvInvalid::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPrvInvalidRec(BuhDatabaseName());
}

void TGridPrvInvalid::GetColumns(QStringList& List) {
  TGridPrvRule::GetColumns(List);
  List << QStringLiteral("Пользователь;UserName;25") << QStringLiteral("Дата изменения;ChgDate;15");
}

// The star also brings UserName and ChgDate, which the two extra columns need.
QString TGridPrvInvalid::SelectList() const { return QStringLiteral("  * FROM BuhPrvInvalid"); }

// ==== edit windows ====

namespace {

}  // namespace

TFormPrvRule::TFormPrvRule(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPrvRule"));
  DesignCaption = QStringLiteral("Допустимые проводки");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  EDeb = NewFldRefLookup(main, QStringLiteral("EDeb"), QStringLiteral("Deb"), 120, 200);
  ECre = NewFldRefLookup(main, QStringLiteral("ECre"), QStringLiteral("Cre"), 120, 200);
  eComm = new TFldEdit(main);
  eComm->setObjectName(QStringLiteral("eComm"));
  eComm->SetFieldName(QStringLiteral("Name"));
  g->addWidget(new QLabel(QStringLiteral("Дебет"), main), 0, 0);
  g->addWidget(EDeb, 0, 1);
  g->addWidget(EDeb->DisplayControl(), 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Кредит"), main), 1, 0);
  g->addWidget(ECre, 1, 1);
  g->addWidget(ECre->DisplayControl(), 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Описание"), main), 2, 0);
  g->addWidget(eComm, 2, 1, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(main, 1);
  // FormCreate uses both lookups, so it can run only after they exist; the derived window gets it
  // through this constructor.
  FormCreate();
  resize(520, 10);
}

void TFormPrvRule::FormCreate() {
  EDeb->SetupForRef(BuhPlanRef(), EDeb->width(), nullptr, true, 4);
  ECre->SetupForRef(BuhPlanRef(), ECre->width(), nullptr, true, 4);
}

TFormPrvInvalid::TFormPrvInvalid(QWidget* Parent) : TFormPrvRule(Parent) {
  setObjectName(QStringLiteral("FormPrvInvalid"));
  DesignCaption = QStringLiteral("Недопустимые проводки");
  setWindowTitle(DesignCaption);
  LbUserName = new QLabel(QStringLiteral("Пользователь"), PanelBtn);
  LbUserName->setObjectName(QStringLiteral("LbUserName"));
  lUserName = new QLabel(PanelBtn);
  lUserName->setObjectName(QStringLiteral("lUserName"));
  // The labels go in front of what the button panel already holds, at positions 0 and 1.
  if (auto* box = qobject_cast<QBoxLayout*>(PanelBtn->layout())) {
    box->insertWidget(0, LbUserName);
    box->insertWidget(1, lUserName);
  }
}

// Shows who changed the pair and when, then takes the snapshot that SaveRecord compares with. A
// null record leaves the snapshot empty; a missing user or a null date leaves its side of the
// label blank.
void TFormPrvInvalid::SetRecord(TFldsRec* Rec) {
  TFormPrvRule::SetRecord(Rec);
  FKept.clear();
  if (!Rec) return;
  const TFldRec* user = Rec->FindField(QStringLiteral("UserName"));
  const TFldRec* date = Rec->FindField(QStringLiteral("ChgDate"));
  lUserName->setText((user ? user->GetAsString().trimmed() : QString()) + QStringLiteral(" от ") +
                     (date && !date->IsNull() ? FormatDateTime(QStringLiteral("dd.mm.yyyy"), date->GetAsDateTime()) : QString()));
  for (int i = 0; i < Rec->FieldCount(); ++i) {
    const TFldRec* f = Rec->GetField(i);
    // Names are kept in lower case and null as an empty string, the same forms SaveRecord uses, so
    // a null turning into an empty text is no change.
    FKept.insert(f->FieldName().toLower(), f->IsNull() ? QString() : f->GetAsString());
  }
}

bool TFormPrvInvalid::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (auto* log = dynamic_cast<TLogRecCustom*>(Rec)) {
    // A new or copied pair is stamped without comparing. Otherwise the loop stops at the first
    // difference: Cre going from 50 to 51 sets the flag, while saving untouched values leaves it
    // false.
    bool changed = ModeIn(SaveMode, {actAdd, actCopy});
    for (int i = 0; !changed && Rec && i < Rec->FieldCount(); ++i) {
      const TFldRec* f = Rec->GetField(i);
      const QString name = f->FieldName().toLower();
      // The key and the stamp's own fields say nothing about the pair itself, so they must not
      // count as a change.
      if (name == QStringLiteral("id") || name == QStringLiteral("username") || name == QStringLiteral("chgdate")) continue;
      changed = FKept.value(name) != (f->IsNull() ? QString() : f->GetAsString());
    }
    // Set before the base save below, which writes the record.
    log->StampChanges = changed;
  }
  return TFormPrvRule::SaveRecord(SaveMode, Rec);
}
