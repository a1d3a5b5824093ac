/*
 * Shows and edits the numbered description lines of one card. CardListOwnerKey turns the master
 * record into the key the lines are stored under; BuildQuery and CheckAction both use it, so the
 * lines listed and the lines added share one owner. GetColumns captions the value columns with
 * bare numbers, and RebuildColumnsIfNeeded reads those numbers back to hang each column under its
 * group of the header. TFormMFCardLst lays the same values out in the same groups for editing one
 * line.
 */
#include "GridMFCardLst.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbDBGridView.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "MfRec.h"
#include "MfRight.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// The presence of field OfcKey, not its value, marks the master as a card, so it is looked for
// first. A card whose key is still null answers 0, as does a missing master or one with neither
// field.
int CardListOwnerKey(const TFldsRec* Master) {
  if (!Master) return 0;
  if (const TFldRec* card = Master->FindField(QStringLiteral("OfcKey"))) return card->IsNull() ? 0 : card->GetAsInteger();
  if (const TFldRec* card = Master->FindField(QStringLiteral("OfcCode"))) {
    // Zero counts as no card, like null. A line with i_key 57 then answers -57, while one with
    // OfcCode 12 answers 12. The minus keeps such provisional owners apart from positive card keys
    // in the same OfcCode column.
    if (!card->IsNull() && card->GetAsInteger() != 0) return card->GetAsInteger();
    const TFldRec* line = Master->FindField(QStringLiteral("i_key"));
    return line && !line->IsNull() ? -line->GetAsInteger() : 0;
  }
  return 0;
}

TGridMFCardLst::TGridMFCardLst(QWidget* Parent) : TGridDBGridView(Parent) {
  setObjectName(QStringLiteral("GridMFCardLst"));
  setWindowTitle(QStringLiteral("Краткая индивидуальная характеристика объекта"));
  EditFormClass = TFormClass::Of<TFormMFCardLst>();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MFCardLst");
  KeyFields = QStringLiteral("ID");
  SetStoreColumns(true);
  SetRebuildColumns(true);
  // Viewing is granted even without AssetsRights; CardDescActions can add actions to it but not
  // take it away.
  TActionSet rights = MakeActionSet({actView});
  if (AssetsRights) rights |= AssetsRights->CardDescActions;
  SetRights(rights);
}

TFldsRec* TGridMFCardLst::CreateRecordFor(QObject* Owner) { return new TMFCardLstRec(Owner, qSelect->DatabaseName()); }

void TGridMFCardLst::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("№№;NN;3") << QStringLiteral("1;Name1;3");
  // The captions must stay plain numbers equal to the field's suffix: RebuildColumnsIfNeeded
  // parses them, and a caption it can't read lands ungrouped at the top level.
  for (int i = 2; i <= 11; ++i) List << QStringLiteral("%1;Name%1;12").arg(i);
}

void TGridMFCardLst::BuildQuery() {
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Id,NN,"), QStringLiteral("Name1,Name2,Name3,Name4,Name5,Name6,"),
                         QStringLiteral("Name7,Name8,Name9,Name10,Name11"), QStringLiteral("FROM MFCardLst"),
                         QStringLiteral("WHERE OfcCode=") + SqlIntLiteral(OwnerKey()), QStringLiteral("ORDER BY NN")});
}

void TGridMFCardLst::CheckAction(int& Action, const Variant& Key) {
  TGridDBGridView::CheckAction(Action, Key);
  // The inherited call takes Action by reference and may change it, so the test comes after it. A
  // copy gets its owner and number set anew as well, in place of those of the line it was made
  // from.
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  const int owner = OwnerKey();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT"), QStringLiteral("COALESCE(MAX(NN),0)+1"), QStringLiteral("FROM MFCardLst"),
                           QStringLiteral("WHERE OfcCode=") + SqlIntLiteral(owner)});
  DataRec->FieldByName(QStringLiteral("OfcCode"))->SetAsInteger(owner);
  DataRec->FieldByName(QStringLiteral("NN"))->SetAsInteger(q.Fields(0)->AsInteger());
}

void TGridMFCardLst::RebuildColumnsIfNeeded() {
  TGridDBGridView::RebuildColumnsIfNeeded();
  THeaderSections& top = Grid->HeaderSections();
  // The header tree is built anew on each call, after the inherited call has settled the columns;
  // without the clearing a second call would add every section again.
  top.Clear();
  const auto section = [](THeaderSections& Parent, const QString& Caption, int Column = -1) {
    THeaderSection* s = Parent.Add();
    s->Caption = Caption;
    s->ColumnIndex = Column;
    s->WordWrap = true;
    s->Alignment = taCenter;
    return s;
  };
  // Groups shared by several columns are made by under() when the first of their columns turns up
  // and reused for the rest, so a group without columns never appears.
  THeaderSection* materials = nullptr;
  THeaderSection* additions = nullptr;
  THeaderSection* precious = nullptr;
  THeaderSection* names = nullptr;
  THeaderSection* units = nullptr;
  const auto under = [&](THeaderSection*& Made, THeaderSections& Parent, const QString& Caption) {
    if (!Made) Made = section(Parent, Caption);
    return Made;
  };
  const int columns = Grid->Columns().Count();
  for (int i = 0; i < columns; ++i) {
    const QString title = Grid->Columns().Items(i)->Caption();
    bool ok = false;
    const int n = title.toInt(&ok);
    // Captions that are not a number from 1 to 11, such as that of NN, become plain top-level
    // sections.
    if (!ok || n < 1 || n > 11) {
      section(top, title, i);
      continue;
    }
    THeaderSections* parent = &top;
    if (n == 1) {
      parent = &section(top, QStringLiteral("Наименование признаков, характеризующих объект"))->Sections;
    } else if (n <= 6) {
      THeaderSection* m = under(materials, top, QStringLiteral("Материалы, размеры и прочие сведения"));
      if (n == 2)
        parent = &section(m->Sections, QStringLiteral("Основной объект"))->Sections;
      else
        parent = &under(additions, m->Sections,
                        QStringLiteral("Наименование важнейших пристроек,приспособлений и принадлежностей,относящихся к основному объекту"))
                      ->Sections;
    } else {
      // Up to four levels arise here: column 9 sits under the precious materials, then the unit of
      // measure, then its own caption, then the number 9. Column 11 skips the middle group and has
      // three.
      THeaderSection* p = under(precious, top, QStringLiteral("Содержание драгоценных материалов (металлов, камней и т.п.)"));
      if (n == 7 || n == 8) {
        THeaderSection* g = under(names, p->Sections, QStringLiteral("наименование"));
        parent = &section(g->Sections, n == 7 ? QStringLiteral("объекта (детали)") : QStringLiteral("драгоценного материала"))->Sections;
      } else if (n == 9 || n == 10) {
        THeaderSection* g = under(units, p->Sections, QStringLiteral("единица измерения"));
        parent = &section(g->Sections, n == 9 ? QStringLiteral("наименование") : QStringLiteral("код по ОКЕИ"))->Sections;
      } else {
        parent = &section(p->Sections, QStringLiteral("количество (масса)"))->Sections;
      }
    }
    // Only this lowest section carries a column index; the groups above it keep -1.
    section(*parent, title, i);
  }
  // The long captions wrap onto a second line at each level.
  Grid->HeaderLines = 2;
  Grid->HeaderChanged();
}

// ---- TFormMFCardLst ----

TFormMFCardLst::TFormMFCardLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormMFCardLst"));
  DesignCaption = QStringLiteral("Краткая индивидуальная характеристика объекта");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  auto* v = new QVBoxLayout(PMain);
  const auto edit = [this](QWidget* Owner, QGridLayout* G, int Row, int Col, const QString& Caption, const QString& Name,
                           const QString& Field) {
    auto* label = new QLabel(Caption, Owner);
    label->setWordWrap(true);
    auto* e = new TFldEdit(Owner);
    e->setObjectName(Name);
    e->SetFieldName(Field);
    e->SetLabelControl(label);
    G->addWidget(label, Row, Col * 2);
    G->addWidget(e, Row, Col * 2 + 1);
    return e;
  };
  auto* head = new QWidget(PMain);
  auto* hg = new QGridLayout(head);
  hg->setContentsMargins(0, 0, 0, 0);
  NN = edit(head, hg, 0, 0, QStringLiteral("№№"), QStringLiteral("NN"), QStringLiteral("NN"));
  NN->setFixedWidth(60);
  EName1 = edit(head, hg, 1, 0, QStringLiteral("Наименование признаков, характеризующих объект *"), QStringLiteral("EName1"),
                QStringLiteral("Name1"));
  v->addWidget(head);
  auto* mat = new QGroupBox(QStringLiteral("Материалы, размеры и прочие сведения"), PMain);
  auto* mg = new QGridLayout(mat);
  // Name is indexed by the number of the field, so elements 0 and 1 stay null; the editor of Name1
  // is EName1.
  Name[2] = edit(mat, mg, 0, 0, QStringLiteral("Основной объект"), QStringLiteral("Name2"), QStringLiteral("Name2"));
  auto* add = new QLabel(
      QStringLiteral("Наименование важнейших пристроек,приспособлений и принадлежностей,относящихся к основному объекту"), mat);
  add->setWordWrap(true);
  mg->addWidget(add, 1, 0, 1, 2);
  // Row 0 holds field 2 and row 1 the heading, so field 3 goes to row 2 and field 6 to row 5.
  for (int i = 3; i <= 6; ++i)
    Name[i] = edit(mat, mg, i - 1, 0, QString::number(i), QStringLiteral("Name%1").arg(i), QStringLiteral("Name%1").arg(i));
  v->addWidget(mat);
  auto* met = new QGroupBox(QStringLiteral("Содержание драгоценных материалов (металлов, камней и т.п.)"), PMain);
  auto* pg = new QGridLayout(met);
  pg->addWidget(new QLabel(QStringLiteral("наименование"), met), 0, 0, 1, 2);
  Name[7] = edit(met, pg, 1, 0, QStringLiteral("объекта (детали)"), QStringLiteral("Name7"), QStringLiteral("Name7"));
  Name[8] = edit(met, pg, 2, 0, QStringLiteral("драгоценного материала"), QStringLiteral("Name8"), QStringLiteral("Name8"));
  pg->addWidget(new QLabel(QStringLiteral("единица измерения"), met), 3, 0, 1, 2);
  Name[9] = edit(met, pg, 4, 0, QStringLiteral("наименование"), QStringLiteral("Name9"), QStringLiteral("Name9"));
  Name[10] = edit(met, pg, 5, 0, QStringLiteral("код по ОКЕИ"), QStringLiteral("Name10"), QStringLiteral("Name10"));
  Name[11] = edit(met, pg, 6, 0, QStringLiteral("количество (масса)"), QStringLiteral("Name11"), QStringLiteral("Name11"));
  v->addWidget(met);
  auto* note = new QLabel(QStringLiteral("* Для животных, многолетних насаждений, земельных участков - порода (породность), кличка, "
                                         "масть, приметы, количество деревьев (кустов), номер участка (полосы), площадь в "
                                         "квадратных метрах."),
                          PMain);
  note->setObjectName(QStringLiteral("LNote"));
  note->setWordWrap(true);
  v->addWidget(note);
  AddControl(PMain);
  resize(560, 0);
}

// Deleting the panel takes its child editors along while the base form still exists. Qt also
// removes it from the form's children, so it is not deleted twice.
TFormMFCardLst::~TFormMFCardLst() {
  delete PMain;
  PMain = nullptr;
}
