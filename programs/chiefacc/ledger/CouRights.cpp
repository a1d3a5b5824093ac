/*
 * Edits which users may change which centres. TGridCouHdrRights lists the headers in CouHdrRights,
 * one per user with a kind of access, and TFormCouHdrRights edits one header and carries
 * TGridCouLstRights as its page. That page shows the centres and marks those linked to the header
 * in CouLstRights. The header is saved through the form's record, while a mark is written to the
 * database at once by ToggleCentre, which stores a new header first to get its key. Changes on
 * both paths end in ResetCouRights.
 */
#include "CouRights.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "AmbDBGridModel.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldRec.h"
#include "FltString.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SelectEdit.h"
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

QString N(int V) { return SqlIntLiteral(V); }

// A header starts with the narrowest kind; the column refuses a null.
class TCouHdrRightsRec : public TTableRec {
public:
  explicit TCouHdrRightsRec(const QString& Database) {
    SetDatabaseName(Database);
    SetRecName(QStringLiteral("CouHdrRights"));
    Reopen();
    SetKeyFields(QStringLiteral("Id"), QString());
  }
  void ClearValues() override {
    TTableRec::ClearValues();
    if (TFldRec* kind = FindField(QStringLiteral("Kind"))) kind->SetAsInteger(0);
    // No user yet: a header stored before its user is chosen must not claim anyone.
    if (TFldRec* user = FindField(QStringLiteral("UsrCode"))) user->SetValue(Variant::Null());
  }
};

// Columns without a field are answered with false, so the drawing and mouse handlers can pass
// whatever column they get.
bool SameField(const TColumn* Column, const char* Name) {
  return Column && Column->Field() && Column->Field()->FieldName().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The list and the form's combo box both take their texts from here. An unknown kind gives an
// empty text.
QString CouRightsKindText(int Kind) {
  switch (Kind) {
    case 0: return QStringLiteral("к своему");
    case 1: return QStringLiteral("по списку");
    case 2: return QStringLiteral("ко всем");
    default: return {};
  }
}

// ==== TGridCouHdrRights ====

TGridCouHdrRights::TGridCouHdrRights(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridCouHdrRights"));
  setWindowTitle(QStringLiteral("Доступы к изменению ЦОУ"));
  FRec = std::make_unique<TCouHdrRightsRec>(CurrentDatabaseName());
  // The grid gets a plain pointer; FRec remains the owner of the record.
  SetRecord(FRec.get());
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("CouHdrRights");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("UsrName");
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormCouHdrRights>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort}));

  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по доступам к изменению ЦОУ");
  // The user's name as the list selects it ("Usr.<column> UsrName").
  TUslRef* users = UserRef();
  // The select item is an expression followed by its alias, and only the part before the first
  // space is kept: "Usr.Name UsrName" gives "Usr.Name". The filter goes into WHERE, where SQL does
  // not accept a select alias.
  const QString name = users ? users->NameSelectItem(QStringLiteral("Usr")).section(QLatin1Char(' '), 0, 0) : QStringLiteral("Usr.Name");
  FltUsrName = AddFltString(flt, nullptr, -1, QStringLiteral("FltUsrName"), QStringLiteral("Пользователь"), QString(), name,
                            FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  // Both filters start switched off, so the list at first includes the users marked deleted.
  FltUsrName->SetIsOn(false);
  FltDel = CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Usr.Del"), QString(), QStringLiteral("Удаленные"),
                          QStringLiteral("FltDel"), FltFieldCount(flt, nullptr));
  FltDel->SetIsOn(false);

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    // Kind is a number in the table but is shown as words, hence the left alignment.
    if (SameField(Column, "Kind")) Alignment = taLeftJustify;
  };
  // Users marked deleted stand out in bold.
  Grid->OnDrawColumnCell = [](TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, TGridDrawState State) {
    TDataSet* ds = G->DataSet();
    const TField* del = ds ? ds->FindField(QStringLiteral("Del")) : nullptr;
    const int row = G->GridModel()->DataSetRow(G->rowAt(R.center().y()));
    // Leaving early keeps the grid's own drawing; only cells of deleted users are painted again
    // below.
    if (!Column || !Column->Field() || !del || row < 0) return;
    QString text;
    {
      // The painted row, not the current one.
      TActiveRowScope scope(*ds, row);
      // Del and the text are both read while the scope is active. The painting after it uses just
      // the copied text and no longer touches the dataset.
      if (del->IsNull() || del->AsInteger() == 0) return;
      text = Column->Field()->DisplayText();
    }
    const bool selected = State & (gdSelected | gdFocused);
    P->save();
    // The fill covers what the cell already shows, so the bold text is not drawn over an earlier
    // one. Save and restore keep the pen and the bold font from passing to the next cells.
    P->fillRect(R, G->palette().color(selected ? QPalette::Highlight : QPalette::Base));
    P->setPen(G->palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont font = P->font();
    font.setBold(true);
    P->setFont(font);
    TAlignment align = taLeftJustify;
    G->DrawCellText(P, R, text, false, false, align, G->TopMargin, G->LeftMargin);
    P->restore();
  };
  CollectActions();
  resize(520, 380);
}

TGridCouHdrRights::~TGridCouHdrRights() = default;

TFldsRec* TGridCouHdrRights::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // Gives a new record on each call, separate from the FRec that serves the list.
  return new TCouHdrRightsRec(CurrentDatabaseName());
}

void TGridCouHdrRights::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Пользователь;UsrName;20") << QStringLiteral("Тип доступа;Hdr.Kind;12");
}

void TGridCouHdrRights::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  TUslRef* users = UserRef();
  // Usr.Del has no column of its own in the list, but the drawing handler needs it to find deleted
  // users and FltDel filters on it. Removing it from the select would silently end the bold
  // marking.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Hdr.Id,Hdr.Kind,Usr.Del,"),
                         QStringLiteral("Hdr.UsrCode,") + (users ? users->NameSelectItem(QStringLiteral("Usr")) : QStringLiteral("'' UsrName")),
                         QStringLiteral("FROM CouHdrRights Hdr"), users ? users->GetJoin(QStringLiteral("Usr"), QStringLiteral("Hdr.UsrCode")) : QString(),
                         where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, order});
}

void TGridCouHdrRights::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Only the displayed text changes: a stored 1 reads "по списку" while the field still returns 1.
  if (TField* kind = DataSet->FindField(QStringLiteral("Kind")))
    kind->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : CouRightsKindText(F.AsInteger()); };
}

void TGridCouHdrRights::DoDataChanged() {
  TGridTools::DoDataChanged();
  ResetCouRights();
}

// ==== TFormCouHdrRights ====

TFormCouHdrRights::TFormCouHdrRights(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCouHdrRights"));
  DesignCaption = QStringLiteral("Доступы к изменению ЦОУ");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  EUsrCode = NewFldRefLookup(main, QStringLiteral("EUsrCode"), QStringLiteral("UsrCode"), 80, 240);
  EKind = new TFldComboBox(main);
  EKind->setObjectName(QStringLiteral("EKind"));
  EKind->SetFieldName(QStringLiteral("Kind"));
  EKind->SetStyle(csDropDownList);
  QStringList kinds;
  // Each choice is a text and its stored value, such as "по списку;1". The upper bound has to
  // follow the kinds known to CouRightsKindText, or a new kind could not be chosen.
  for (int k = 0; k <= 2; ++k) kinds << CouRightsKindText(k) + QLatin1Char(';') + QString::number(k);
  EKind->SetChoiceList(kinds);
  EKind->SetIsNumeric(true);
  EKind->setMaxVisibleItems(3);
  g->addWidget(new QLabel(QStringLiteral("Пользователь"), main), 0, 0);
  g->addWidget(EUsrCode, 0, 1);
  g->addWidget(EUsrCode->DisplayControl(), 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Тип доступа"), main), 1, 0);
  g->addWidget(EKind, 1, 1, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(main);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->AddPage(QStringLiteral("Доступы"), QStringLiteral("PageRights"));
  AddControl(Pages, 1);
  AutoOpenPages << 0;
  EUsrCode->SetupForRef(UserRef(), EUsrCode->width(), nullptr, true, 4);
  resize(480, 440);
}

TFormClass TFormCouHdrRights::GetPageFormClass(int Index) {
  // Page 0 is the list of centres, the one put into AutoOpenPages; other indexes have no form.
  return Index == 0 ? TFormClass::Of<TGridCouLstRights>() : TFormClass();
}

void TFormCouHdrRights::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // The user is required only while checking is on, because marking a centre may store a new
  // header before its user is chosen.
  EUsrCode->Required = Active;
}

bool TFormCouHdrRights::ValidateRecord() {
  TFldsRec* rec = GetRecord();
  const TFldRec* user = rec ? rec->FindField(QStringLiteral("UsrCode")) : nullptr;
  const TFldRec* id = rec ? rec->FindField(QStringLiteral("Id")) : nullptr;
  // Without a user there is nothing to compare, so the decision stays with the base class.
  if (!user || user->IsNull() || !id) return TChildFormAvto::ValidateRecord();
  // One header per user: the rights read takes the kind of the first one it finds.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The header's own row is excluded, so saving it again does not clash with itself: header 7 of
  // user 12 looks for UsrCode=12 AND Id<>7. A header without a key yet uses 0, the value that
  // stands for "no header" in this code.
  RunQueryLines(&q, true, {QStringLiteral("SELECT 1 FROM CouHdrRights WHERE UsrCode=") + N(user->GetAsInteger()) +
                           QStringLiteral(" AND Id<>") + N(id->IsNull() ? 0 : id->GetAsInteger())});
  if (!q.IsEmpty()) {
    ShowMessage(QStringLiteral("Для этого пользователя доступы уже заданы"));
    return false;
  }
  return TChildFormAvto::ValidateRecord();
}

// ==== TGridCouLstRights ====

TGridCouLstRights::TGridCouLstRights(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridCouLstRights"));
  setWindowTitle(QStringLiteral("Доступы к ЦОУ"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
  GridTemplate->Version = 1;
  SetActions(TActionSet());
  ButtonBar->setVisible(false);
  Grid->OnDrawColumnCell = [this](TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, TGridDrawState State) {
    if (!SameField(Column, "Chg")) return;
    const bool selected = State & (gdSelected | gdFocused);
    P->fillRect(R, G->palette().color(selected ? QPalette::Highlight : QPalette::Base));
    // The mark is taken from the painted cell by its position, not from the current row. The query
    // returns "*" or a space, hence the trim.
    const QString mark = G->GridModel()->CellText(G->rowAt(R.center().y()), G->columnAt(R.center().x()));
    DrawCheckBox(P, R.adjusted(1, 1, -1, -1), mark.trimmed() == QLatin1String("*"), CanToggle());
  };
  Grid->OnAfterMouseDown = [this](TAmbDBGrid* G, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (Button != Qt::LeftButton || Shift != Qt::NoModifier) return;
    // ToggleCentre works on the dataset's current row, so this relies on the click having already
    // moved the current row to the cell under the mouse. A click in the column but outside the box
    // changes nothing.
    if (!G->indexAt(QPoint(X, Y)).isValid() || !OnChgColumn(X) || !IsOnCellCheckBox(G, X, Y, 2)) return;
    RunCommand([this] { ToggleCentre(); });
  };
  CollectActions();
  resize(360, 300);
}

// Whatever set is passed, the list gets no actions, so a centre cannot be added or deleted from
// here; the mark is the one thing that can be changed.
void TGridCouLstRights::SetActions(const TActionSet& Set) {
  (void)Set;
  TGridTools::SetActions(TActionSet());
}

void TGridCouLstRights::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Тип;RefName;15") << QStringLiteral("Изменение;Chg;10");
}

void TGridCouLstRights::BuildQuery() {
  TGridTools::BuildQuery();
  TCouRef* centres = CouRef();
  const QString table = centres && !centres->GetTableName().isEmpty() ? centres->GetTableName() : QStringLiteral("AmbReg");
  // The header condition belongs to the join and not to WHERE; otherwise centres without a mark
  // would disappear from the list. If header 7 is linked only to centre 5, centres 3 and 5 both
  // appear, 3 with a space and 5 with "*". For a header not stored yet the key is 0 and the join
  // finds no marks, since ToggleCentre never writes key 0.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Ref.Id,"),
                         QStringLiteral("CASE WHEN COALESCE(Lst.Id,0)<>0 THEN '*' ELSE ' ' END Chg,") +
                             (centres ? centres->NameSelectItem(QStringLiteral("Ref")) : QStringLiteral("Ref.Name RefName")),
                         QStringLiteral("FROM ") + table + QStringLiteral(" Ref"),
                         QStringLiteral("LEFT OUTER JOIN CouLstRights Lst ON Lst.CouCode=Ref.Id AND Lst.HdrCode=") + N(HeaderKey()),
                         QStringLiteral("WHERE COALESCE(Ref.Del,0)=0"), QStringLiteral("ORDER BY Ref.Id")});
}

int TGridCouLstRights::HeaderKey() {
  Variant key;
  GetMasterKey(key);
  // A master without a key, as with a new header, gives 0.
  return key.IsEmptyOrNull() ? 0 : key.ToInt();
}

bool TGridCouLstRights::CanToggle() const {
  // The grid sits somewhere inside the form, so the parents are climbed until the form is found.
  // Outside such a form, or when it is in another mode such as viewing, marks are read-only.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* form = qobject_cast<TFormCouHdrRights*>(w)) return form->Mode == actAdd || form->Mode == actChange || form->Mode == actCopy;
  return false;
}

bool TGridCouLstRights::OnChgColumn(int X) const {
  const int col = Grid->columnAt(X);
  return col >= 0 && SameField(Grid->GridModel()->Column(col), "Chg");
}

bool TGridCouLstRights::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Space && Shift == Qt::NoModifier) {
    const TField* f = Grid->SelectedField();
    if (f && f->FieldName().compare(QLatin1String("Chg"), Qt::CaseInsensitive) == 0) {
      ToggleCentre();
      // Space on this column counts as handled even when the mode forbids a change, so it does not
      // reach the base grid.
      return true;
    }
  }
  return TGridTools::GridKeyDown(Key, Shift);
}

void TGridCouLstRights::ToggleCentre() {
  if (!CanToggle()) return;
  // A new header is stored first: its centres hang on its key.
  if (HeaderKey() == 0 && !SaveMaster()) return;
  // Read again because SaveMaster may just have given the header its key.
  const int header = HeaderKey();
  TDataSet* ds = GetDataSet();
  if (header == 0 || !ds || !ds->Active() || !HasRecords()) return;
  // The centre and its mark are copied before the writing, as Reopen later replaces the rows they
  // come from.
  const int centre = ds->FieldByName(QStringLiteral("Id"))->AsInteger();
  const bool marked = ds->FieldByName(QStringLiteral("Chg"))->AsString().trimmed() == QLatin1String("*");
  const QString cond = QStringLiteral(" WHERE HdrCode=") + N(header) + QStringLiteral(" AND CouCode=") + N(centre);
  // The delete runs in both directions: for a marked centre it is the whole change, for an
  // unmarked one it precedes the insert. Centre 5 marked under header 7 is removed with HdrCode=7
  // AND CouCode=5 and nothing is inserted. A conflict with a unique key skips the insert instead
  // of failing the batch.
  QStringList batch{QStringLiteral("BEGIN;"), QStringLiteral("DELETE FROM CouLstRights") + cond + QLatin1Char(';')};
  if (!marked)
    batch << QStringLiteral("INSERT INTO CouLstRights (HdrCode,CouCode) VALUES (") + N(header) + QLatin1Char(',') + N(centre) +
                 QStringLiteral(") ON CONFLICT DO NOTHING;");
  batch << QStringLiteral("COMMIT;");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  try {
    RunQueryLines(&q, false, batch);
  } catch (...) {
    // A failure after BEGIN would leave the transaction open on the connection, so it is rolled
    // back. An error of the rollback itself is swallowed so that the caller receives the first
    // error, which the throw below passes on.
    try {
      q.Close();
      RunQueryLines(&q, false, {QStringLiteral("ROLLBACK")});
    } catch (...) {
    }
    throw;
  }
  // The list is read again and stays on the centre just changed.
  Reopen();
  if (TDataSet* fresh = GetDataSet(); fresh && fresh->Active()) fresh->Locate(QStringLiteral("Id"), Variant(centre), 0);
  ResetCouRights();
  DoDataChanged();
}
