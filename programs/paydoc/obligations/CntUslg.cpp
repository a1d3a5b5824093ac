/*
 * Provides the list of service contracts and budget obligations, its edit window and the reference
 * classes that tie them to the AmbContract table. One switch, CntUslgFull, chooses between the
 * full form and a reduced one without obligations; columns, filters, buttons and the closed-period
 * check all consult it. The list builds its SQL around the alias Cnt, prepares the records being
 * added or copied, and passes marked rows to the export in BOExport. SelectContract narrows the
 * same list to one correspondent through preset values on the shared reference object, which the
 * list reads when it filters and when it adds. The edit window opens the obligation on its own
 * record and falls back to viewing when the period is closed.
 */
#include "CntUslg.h"

#include "FormSvedBO.h"
#include "PrSprBO.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbQuery.h"
#include "AmbVersion.h"
#include "BOExport.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DataSetWalk.h"
#include "FileDialogs.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "Prompter.h"
#include "RefFormRows.h"
#include "AmbFldRefLookup.h"
#include "FldEdit.h"
#include "SelectEdit.h"
#include "SqlUtils.h"
#include "StandInRowMark.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace {
bool GCntUslgFull = true;
}  // namespace
// Other code reads the switch through this constant reference; changing it goes through
// SetCntUslgFull, which keeps the reference registry in step.
const bool& CntUslgFull = GCntUslgFull;
// A replaceable hook that decides whether "№" is written as "#" in the export. ExportObligations
// also accepts it unset and then takes false.
std::function<bool()> BONomerToResh = [] { return false; };
// Dir carries the last folder in and the chosen one out; false means the user gave up. It can be
// replaced to choose a folder without a dialog.
std::function<bool(QString& Dir)> ChooseBOExportFolder = [](QString& Dir) {
  return SelectFolder(Dir, 1 | 2 | 4, QStringLiteral("Папка для экспорта"));
};

namespace {

TCntUslgRef* GCntUslg = nullptr;

const QString kFullCaption = QStringLiteral("Бюджетные обязательства");

// Runs while the program's static objects are being set up, so both references are registered
// before main. kFullCaption must stay above it, since objects in one source file are initialised
// from top to bottom.
const bool GRegistered = [] {
  RegisterRefClass<TCntUslgRef>(kCntUslgRef, QStringLiteral("AmbContract"), kFullCaption);
  RegisterRefClass<TCntUslgBORef>(kCntUslgBORef, QStringLiteral("AmbContract"), kFullCaption);
  return true;
}();

// Money green of the platform's palette.
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

// Expects the bare field name. The IsLong column is declared as Cnt.IsLong, so callers cut off the
// alias first.
bool IsFlagColumn(const QString& Field) {
  return Field.compare(QStringLiteral("IsBO"), Qt::CaseInsensitive) == 0 ||
         Field.compare(QStringLiteral("IsLong"), Qt::CaseInsensitive) == 0;
}

// A record without the field is left alone, so the names can be listed without checking each of
// them.
void ClearField(TFldsRec* Rec, const char* Name) {
  if (TFldRec* f = Rec->FindField(QString::fromLatin1(Name))) f->Clear();
}

}  // namespace

// Call it before lists and edit windows are made: their constructors read the switch once, and
// windows already open keep the controls they were built with.
void SetCntUslgFull(bool Full) {
  GCntUslgFull = Full;
  RefRegList().ItemByNumber(kCntUslgRef).Caption = Full ? kFullCaption : QStringLiteral("Договоры услуг");
  // The reduced form has no obligation reference: 3000 cannot be made.
  TRefRegItem& bo = RefRegList().ItemByNumber(kCntUslgBORef);
  // An empty class takes the obligation reference out of use; going back to the full form restores
  // it.
  bo.RefClass = Full ? RefClassOf<TCntUslgBORef>() : TCustomRefClass();
}

// ---- references ----

TCntUslgRef::TCntUslgRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridCntUslg::staticMetaObject;
  EditFormClass = &TFormAmbCnt::staticMetaObject;
  SelectionTableSupport = true;
}

// The record must be a TBuhBOHdrRec, because the obligation button in the edit window casts to
// that type and does nothing if the cast fails.
std::unique_ptr<TTableRec> TCntUslgRef::CreateRecord() { return std::make_unique<TBuhBOHdrRec>(GetDatabaseName()); }

void TCntUslgRef::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("KeyCnt"));
  MapField(RefRoleShifr, QStringLiteral("NumCnt"));
  MapField(RefRoleName, QStringLiteral("Comm"));
  MapField(RefRoleDel, QStringLiteral("del"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Номер"));
  SetFieldCaption(RefRoleName, QStringLiteral("Комментарий"));
  // The SQL written out in the list, its joins, filters and EXISTS condition, refers to the table
  // as Cnt, so this alias can't be changed on its own.
  SetAlias(QStringLiteral("Cnt"));
}

TCntUslgBORef::TCntUslgBORef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TCntUslgRef(List, TableName, Caption) {
  SelectionTableSupport = false;
}

TCntUslgRef* CntUslgRef() { return CurrentDatabase()->RefList().GetCachedRef(GCntUslg, kCntUslgRef); }

// Lets the user pick a contract of one correspondent. The outputs are set only after the row has
// been chosen and read, so on false the caller's values are unchanged.
bool SelectContract(int& Key, QString& Number, TDateTime& Date, int CorRef, int CorCode) {
  TCntUslgRef* ref = CntUslgRef();
  if (!ref) return false;
  ref->PresetCorRef = CorRef;
  ref->PresetCorCode = CorCode;
  // The reference object is cached and shared, so presets left on it would narrow every later list
  // of contracts. The destructor clears them on each way out, exceptions included.
  struct TClear {
    TCntUslgRef* R;
    ~TClear() {
      R->PresetCorRef = 0;
      R->PresetCorCode = 0;
    }
  } clear{ref};
  Variant key;
  QString text, name;
  if (!ref->ResolveText(key, text, name, false, true, false, false, false, nullptr, false) || key.IsNull()) return false;
  if (!ref->ReadByCode(key)) return false;
  TTableRec* rec = ref->Record();
  Key = rec->FieldByName(QStringLiteral("KeyCnt"))->GetAsInteger();
  Number = rec->FieldByName(QStringLiteral("NumCnt"))->GetAsString();
  Date = rec->FieldByName(QStringLiteral("DateCnt"))->GetAsDateTime();
  return true;
}

// ---- list ----

TGridCntUslg::TGridCntUslg(QWidget* Parent) : TGridSpr(Parent) {
  // The export button, its menu and the reports exist only in the full form. In the reduced one
  // BtnBOExp is not created, which is why RefreshActionControls tests it.
  if (CntUslgFull) {
    const QVector<TBOVersionItem>& items = BOVersionItems();
    BtnBOExp = new QAction(QString::fromUtf8(items[0].Caption), this);
    BtnBOExp->setObjectName(QString::fromLatin1(items[0].Item));
    BtnBOExp->setToolTip(QString::fromUtf8(items[0].Hint));
    BOExpMenu = new QMenu(this);
    BOExpMenu->setObjectName(QStringLiteral("BOExpMenu"));
    for (int i = 1; i < items.size(); ++i) {
      QAction* a = BOExpMenu->addAction(QString::fromUtf8(items[i].Caption));
      a->setObjectName(QString::fromLatin1(items[i].Item));
      a->setToolTip(QString::fromUtf8(items[i].Hint));
      // The action passes itself along, and ExportObligations finds the version by its object
      // name, so that name has to be the one listed in BOVersionItems.
      connect(a, &QAction::triggered, this, [this, a] { RunCommand([this, a] { ExportObligations(a); }); });
    }
    BtnBOExp->setMenu(BOExpMenu);
    connect(BtnBOExp, &QAction::triggered, this, [this] { RunCommand([this] { ExportObligations(BtnBOExp); }); });
    QList<QAction*> acts = ButtonBar->actions();
    // Placed before the first existing action; on an empty bar the null argument makes it an
    // append.
    ButtonBar->insertAction(acts.isEmpty() ? nullptr : acts.first(), BtnBOExp);
    // A click on the button itself exports in the newest version, and the arrow beside it opens
    // the older ones.
    if (auto* b = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(BtnBOExp)))
      b->setPopupMode(QToolButton::MenuButtonPopup);
    // The three Excel reports of the current obligation.
    auto* reports = new QMenu(QStringLiteral("Excel отчеты"), this);
    reports->setObjectName(QStringLiteral("nExcelReports"));
    for (int kind = 1; kind <= 3; ++kind) {
      auto* pr = new TPr_SprBO(this);
      pr->OwnerWindow = this;
      // A report may give no menu item and is then left out; if none gives one, the empty menu is
      // deleted instead of being added.
      if (QAction* item = pr->CreateReportMenuItem(kind, {1, 2, 6, 7})) reports->addAction(item);
    }
    if (reports->actions().isEmpty()) delete reports;
    else MenuBar->addMenu(reports);
  }
  if (TAmbDBGrid* grid = DataGrid())
    grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
      DrawCell(G, Col, Row, P, R, S);
    };
}

// Every entry holds a caption, a field and a width, split by semicolons. The field, without its
// alias, has to be among the names that GetSelectFields returns, so the two lists change together.
void TGridCntUslg::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;DateCnt;10") << QStringLiteral("Номер;NumCnt;30") << QStringLiteral("Корреспондент;CorName;50")
       << QStringLiteral("Получатель платежа;RecName;50");
  if (CntUslgFull)
    List << QStringLiteral("Для БО;IsBO;5") << QStringLiteral("Корректировка;Cnt.IsLong;7")
         << QStringLiteral("№ изменения;Cnt.Nom_Izm;7") << QStringLiteral("Код ПБС;BPShifr;10")
         << QStringLiteral("Номер БО;Cnt.NumBO;15") << QStringLiteral("Дата БО;Cnt.DateBO;12")
         << QStringLiteral("Номер ОФК;Cnt.NumBOOfk;15") << QStringLiteral("Дата пост. на учет;Cnt.DateBOOfk;12")
         << QStringLiteral("Дата отправки ВО;DateSend;12") << QStringLiteral("Шаблон прв;Oper;5");
  List << QStringLiteral("Добавил ЦОУ;Cnt.RegCode;12") << QStringLiteral("Код;Cnt.KeyCnt;6;v");
}

// The subquery looks for a contract whose BoCode points at this row and gives null when there is
// none. LIMIT 1 keeps it to a single value if several do. RowCorrected reads it as lllcode to
// colour the row.
QString TGridCntUslg::GetSelectFields() {
  return QStringLiteral(
      "Op.Shifr Oper, Cnt.DateCnt, Cnt.NumCnt, Cor.Name CorName, Rec.Name RecName, Cnt.Del, Cnt.KeyCnt,"
      " BP.Shifr BPShifr, BP.Name BPCode, Cnt.DateSend, Cnt.IsBO, Cnt.NumBO, Cnt.NumBOOfk, Cnt.DateBO, Cnt.DateBoOfk,"
      " Cnt.IsLong, Cnt.Nom_Izm,"
      " (SELECT lll.KeyCnt FROM AmbContract lll WHERE lll.BoCode=Cnt.KeyCnt LIMIT 1) lllcode, Cnt.RegCode");
}

void TGridCntUslg::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  // A correspondent is identified by two values, the reference number and the code within it, so
  // both belong in the join. The outer join keeps contracts whose correspondent is not found.
  Sql << QStringLiteral("LEFT OUTER JOIN AllRef Cor ON Cor.CodeSpr=Cnt.SprCor AND Cor.Code=Cnt.CodeCor")
      << QStringLiteral("LEFT OUTER JOIN AllRef Rec ON Rec.CodeSpr=Cnt.SprRec AND Rec.Code=Cnt.CodeRec")
      << QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Cnt.BPCode")
      << QStringLiteral("LEFT OUTER JOIN buhhoper Op ON Op.code=Cnt.Oper");
}

void TGridCntUslg::EnsureFilterFields() {
  // The fields are created once; a second call would add them all again.
  if (DBFlt()->GetFieldCount() > 0) return;
  TDBFlt* flt = DBFlt();
  auto next = [flt] { return FltFieldCount(flt, nullptr); };
  auto make = [&](const char* Class, const QString& Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, Column, QString(), QString::fromUtf8(Title),
                          QString::fromLatin1(Name), next());
  };
  // Sets an open-ended range: the lower bound is active and the upper one is not. It does not
  // switch the filter itself on.
  auto from = [](TFltField* F, TDateTime D) {
    if (auto* n = dynamic_cast<TFltNumeric*>(F)) {
      n->SetMinValue(D.Value());
      n->SetMinOn(true);
      n->SetMaxOn(false);
    }
  };
  from(make("TFltDate", QStringLiteral("Cnt.DateCnt"), "Дата регистрации", "FltDateCnt"), TDateTime::EncodeDate(1990, 1, 1));
  TGridSpr::EnsureFilterFields();
  const TFltStrOptions anywhere = FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltCorName"), QStringLiteral("Корреспондент по наименованию"),
               QString(), QStringLiteral("Cor.Name"), anywhere);
  FltCor = AddFltSelectMultiRef(flt, nullptr, next(), QStringLiteral("FltCor"), QStringLiteral("Корреспондент"),
                                QStringLiteral("Cnt.SprCor"), QStringLiteral("Cnt.CodeCor"), {1, 2, 3}, 1, false);
  AddFltSelectMultiRef(flt, nullptr, next(), QStringLiteral("FltRec"), QStringLiteral("Получатель платежа"),
                       QStringLiteral("Cnt.SprRec"), QStringLiteral("Cnt.CodeRec"), {1, 2, 3}, 1, false);
  FltCou = AddCouFilter(flt, QStringLiteral("Cnt.RegCode"));
  if (CntUslgFull) {
    // The full list opens with this filter on and set to true, so contracts not meant for
    // obligations stay hidden until the user turns it off.
    TFltField* isBO = FltIsBO = make("TFltBoolean", QStringLiteral("Cnt.IsBO"), "Для бюджетных обязательств", "FltIsBO");
    if (auto* b = dynamic_cast<TFltBoolean*>(isBO)) {
      b->Value = true;
      b->IsNull = false;
    }
    isBO->SetIsOn(true);
    make("TFltBoolean", QStringLiteral("Cnt.IsLong"), "Корректировка", "FltIsLong");
    from(make("TFltDate", QStringLiteral("Cnt.DateBO"), "Дата документа", "FltDateBO"),
         TDateTime::EncodeDate(TDateTime::Today().Year(), 1, 1));
    AddFltString(flt, nullptr, next(), QStringLiteral("FltNumBO"), QStringLiteral("№ документа"), QString(),
                 QStringLiteral("Cnt.NumBO"), anywhere);
    make("TFltDate", QStringLiteral("Cnt.DateBOOfk"), "Дата отметки ОФК", "FltDateBOOfk");
    AddFltString(flt, nullptr, next(), QStringLiteral("FltNumBOOfk"), QStringLiteral("№ по ОФК"), QString(),
                 QStringLiteral("Cnt.NumBOOfk"), anywhere);
    make("TFltDate", QStringLiteral("Cnt.DateSend"), "Дата экспорта", "FltDateSend");
    AddFltSelect(flt, nullptr, next(), QStringLiteral("FltOper"), QStringLiteral("Шаблон проводок"), QString(),
                 QStringLiteral("Cnt.Oper"), 126, true);
    FltCBCB = AddFltString(flt, nullptr, next(), QStringLiteral("FltCBCB"), QStringLiteral("КБК в бюджетном обязательстве"),
                           QString(), QStringLiteral("LBO.Cbc"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
    // The field's alias LBO exists only inside the subquery that GetWhere builds, so the condition
    // must stay out of the ordinary WHERE text, where the alias is unknown.
    FltCBCB->ToSQL = false;
  }
  // The centre condition is made by CouCondition in GetWhere, so the filter must not add one of
  // its own as well.
  if (FltCou) FltCou->ToSQL = false;
  FltKeyCnt = AddFltString(flt, nullptr, next(), QStringLiteral("FltKeyCnt"), QStringLiteral("Код"), Ref()->Alias(),
                           QStringLiteral("KeyCnt"), 0);
  FltKeyCnt->IsNumeric = true;
}

void TGridCntUslg::GetWhere(QString& Text) {
  // A preset correspondent is put into the filter before the base class builds its text, otherwise
  // the query would miss it. The reference number is set ahead of the code, which has a meaning
  // only within that reference.
  if (auto* ref = dynamic_cast<TCntUslgRef*>(Ref()); ref && ref->PresetCorRef > 0 && FltCor) {
    FltCor->ChangeSprNum(ref->PresetCorRef);
    FltCor->SetValue(Variant(ref->PresetCorCode));
    FltCor->SetIsOn(true);
  }
  TGridSpr::GetWhere(Text);
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Cnt.RegCode"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
  if (FltCBCB && FltCBCB->GetIsOn()) {
    // ToSQL is raised just for this call, so that the field yields its text here and nowhere else.
    // SQL ignores the case of unquoted names, so LBO in the filter matches Lbo in the subquery.
    FltCBCB->ToSQL = true;
    const QString cond = FltCBCB->BuildSql();
    FltCBCB->ToSQL = false;
    if (!cond.isEmpty())
      AppendAndCond(Text, QStringLiteral("EXISTS (SELECT Lbo.Id FROM AmbContractLst Lbo WHERE Lbo.HdrCode=Cnt.KeyCnt AND ") +
                              cond + QLatin1Char(')'));
  }
}

void TGridCntUslg::SetupFields(TDataSet* DataSet) {
  TGridSpr::SetupFields(DataSet);
  if (!DataSet) return;
  // RegCode stays a number in the data and is only displayed in another form, so code that reads
  // it as an integer keeps working.
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode")))
    ShowCouNumberText(f);
}

// Row is a data set row, not a grid row. The scope object makes it the active one while lllcode is
// read, so drawing needs no cursor movement of its own.
bool TGridCntUslg::RowCorrected(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || Row < 0) return false;
  TActiveRowScope scope(*ds, Row);
  TField* f = ds->FindField(QStringLiteral("lllcode"));
  return f && !f->IsNull() && f->AsInteger() != 0;
}

// Handles three cases: ordinary cells go to the default drawing, text cells of corrected rows get
// a green background, and flag columns are painted as check boxes by hand.
void TGridCntUslg::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TColumn* column = G->GridModel()->Column(Col);
  const int row = G->GridModel()->DataSetRow(Row);
  // Selection and focus win over the green, so the user can still see where the cursor is on a
  // corrected row.
  const bool green = row >= 0 && RowCorrected(row) && !(State & (gdSelected | gdFocused));
  // Takes the part after the last dot, so Cnt.IsLong is recognised as IsLong, while a name without
  // an alias passes unchanged.
  const bool flag = column && IsFlagColumn(column->FieldName().section(QLatin1Char('.'), -1));
  if (!green && !flag) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  if (!flag) {
    G->DrawCellStyled(P, {Col, Row}, R, kMoneyGreen, G->palette().color(QPalette::Text), G->font());
    return;
  }
  bool on = false;
  if (TDataSet* ds = GetDataSet(); ds && row >= 0) {
    TActiveRowScope scope(*ds, row);
    if (TField* f = ds->FindField(column->FieldName().section(QLatin1Char('.'), -1))) on = !f->IsNull() && f->AsInteger() != 0;
  }
  // The default drawing is skipped for flag cells, so the background has to be filled here before
  // the box goes on top.
  if (green) P->fillRect(R, kMoneyGreen);
  else if (State & (gdSelected | gdFocused)) P->fillRect(R, G->palette().color(QPalette::Highlight));
  else P->fillRect(R, G->palette().color(QPalette::Base));
  // Leaves a margin in low rows and caps the box at 13 pixels: a height of 14 gives 10, a height
  // of 20 gives 13.
  const int side = std::min(R.height() - 4, 13);
  DrawCheckBox(P, QRect(R.center().x() - side / 2, R.center().y() - side / 2, side, side), on, true);
}

// Fills in a new or copied record before the user sees it. Other actions get no more than the base
// class does.
void TGridCntUslg::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec) return;
  if (Action == actAdd) {
    auto* ref = dynamic_cast<TCntUslgRef*>(Ref());
    // Mirrors the preset used in GetWhere, so a contract added while choosing one belongs to the
    // correspondent asked for and shows up in the narrowed list.
    if (ref && ref->PresetCorRef > 0) {
      if (TFldRec* f = rec->FindField(QStringLiteral("SprCor"))) f->SetAsInteger(ref->PresetCorRef);
      if (TFldRec* f = rec->FindField(QStringLiteral("CodeCor"))) f->SetAsInteger(ref->PresetCorCode);
    } else if (FltCor) {
      // The filter's reference even when it is off, so that the code can be chosen at once.
      if (TFldRec* f = rec->FindField(QStringLiteral("SprCor"))) f->SetAsInteger(FltCor->SprNum());
      if (TFldRec* f = rec->FindField(QStringLiteral("CodeCor")); f && FltCor->GetIsOn())
        f->SetAsInteger(FltCor->SelectedCode.ToInt());
    }
    // A new row belongs to the user's own centre; RefreshActionControls later uses this value to
    // decide who may change it.
    if (TFldRec* f = rec->FindField(QStringLiteral("RegCode"))) f->SetAsInteger(OwnCouNo());
    // The templates of the newest row, whatever its centre.
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Oper,Oper1,Oper2,OperMax,OperEkon"),
                    QStringLiteral("FROM AmbContract"), QStringLiteral("ORDER BY KeyCnt DESC LIMIT 1")});
    RunQuery(&q, true);
    if (!q.Eof())
      for (const char* n : {"Oper", "Oper1", "Oper2", "OperMax", "OperEkon"})
        if (TFldRec* f = rec->FindField(QString::fromLatin1(n))) f->SetAsInteger(q.FieldByName(QString::fromLatin1(n))->AsInteger());
    return;
  }
  if (Action == actCopy) {
    if (TFldRec* f = rec->FindField(QStringLiteral("RegCode"))) f->SetAsInteger(OwnCouNo());
    // A copy starts as an unsent, unregistered, original obligation without sums. Clearing BOCode
    // matters for the list as well: a copied link would count as another correction of the row it
    // points to.
    for (const char* n : {"DateBOOFK", "NumBOOFK", "DateSend", "SumVal", "SumRub", "AvansProc", "AvansSum", "IsLong", "BOCode"})
      ClearField(rec, n);
  }
}

void TGridCntUslg::RefreshActionControls() {
  TGridSpr::RefreshActionControls();
  TDataSet* ds = GetDataSet();
  const bool any = ds && ds->Active() && !ds->IsEmpty();
  // Away from the head centre, rows of centres the user has no access to can't be changed or
  // deleted. A missing RegCode field counts as no access.
  if (any && OwnCouNo() != HeadCouNo()) {
    TField* reg = ds->FindField(QStringLiteral("RegCode"));
    if (!(reg && CouAllowed(reg->AsInteger()))) {
      if (BtnChange) BtnChange->setEnabled(false);
      if (BtnDelete) BtnDelete->setEnabled(false);
    }
  }
  if (BtnBOExp) {
    TField* isBO = any ? ds->FindField(QStringLiteral("IsBO")) : nullptr;
    // Export follows the change button, so this must come after the centre check above, which may
    // have disabled it. The current row must also be marked as meant for obligations.
    const bool on = BtnChange && BtnChange->isEnabled() && isBO && isBO->AsInteger() == 1;
    BtnBOExp->setEnabled(on);
    for (QAction* a : BOExpMenu->actions()) a->setEnabled(on);
  }
}

// Runs the whole dialogue: confirmation, collecting the keys, the checks, the folder, the export
// and the refresh. Leaving it at any earlier step writes no file and stamps nothing.
void TGridCntUslg::ExportObligations(QAction* Item) {
  const TBOVersionItem* item = Item ? FindBOVersionItem(Item->objectName()) : nullptr;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!item || !ds || !grid || !ds->Active() || ds->IsEmpty()) return;
  TBOExportInput in;
  in.Version = item->Version;
  in.BudgetName = CurrentBudName();
  in.Product = GetProductName();
  in.FileVersion = GetFileVersion();
  in.NomerToResh = BONomerToResh && BONomerToResh();
  // CheckBOExport tests this too, but asking here spares the user a confirmation that could lead
  // nowhere.
  if (in.BudgetName.isEmpty()) {
    ShowMessage(QStringLiteral("Не определен бюджет!"));
    return;
  }
  // Made before the rows are counted, so the number in the question and the rows walked below come
  // from the same marks.
  const TStandInRowMark standIn(grid);
  const int count = grid->SelectedRows().Count();
  if (!AskYesNo(QStringLiteral("Создать БО для ") + QString::number(count) + QStringLiteral(" документа(ов)?"),
                QStringLiteral("БО"), true))
    return;
  // Visiting the bookmarks moves the data set, and the walk returns it to the row where the user
  // was. The keys keep the order of the marks, and the first of them sets the recipient code and
  // the file kind.
  WalkKeepingPlace(ds, [&] {
    for (int i = 0; i < count; ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      in.Keys << ds->FieldByName(QStringLiteral("KeyCnt"))->AsInteger();
    }
  });

  // Checked before the folder is asked for, so the user doesn't choose one for an export that will
  // be refused.
  const QString refusal = CheckBOExport(in);
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return;
  }
  // Works on a copy, so a cancelled dialog leaves the remembered folder as it was.
  QString dir = FLastDir;
  if (!ChooseBOExportFolder || !ChooseBOExportFolder(dir)) return;
  FLastDir = dir;
  in.Folder = dir;
  const Variant key = ds->FieldByName(QStringLiteral("KeyCnt"))->Value();
  // The leading colons pick the free function from BOExport; without them the name would mean this
  // method.
  const TBOExportResult res = ::ExportObligations(in);
  ShowMessage(res.Message);
  LocateKey(key);
  // Reads the list again even after a failed export, so that a new DateSend becomes visible; the
  // key saved before the export keeps the user's row.
  Reopen();
}

// ---- edit window ----

TFormAmbCnt::TFormAmbCnt(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Договор");
  EDateCnt = AddRefFormEdit(this, QStringLiteral("от"), QStringLiteral("EDateCnt"), QStringLiteral("DateCnt"));
  ECodeCor = AddRefFormLookup(this, QStringLiteral("Корреспондент"), QStringLiteral("ECodeCor"), QStringLiteral("CodeCor"));
  // The correspondent's reference (legal entities, individuals, employees) chosen before the
  // code; the code's lookup follows it and empties the code when it changes.
  ESprCor = new TFldComboBox(RefFormLine(ECodeCor));
  ESprCor->setObjectName(QStringLiteral("ESprCor"));
  ESprCor->SetFieldName(QStringLiteral("SprCor"));
  QStringList refs;
  // Each choice is a caption and its number, split by a semicolon. A reference the database can't
  // name is left out of the list.
  for (int n : {1, 2, 3}) {
    QString table, caption;
    if (GetRefTableAndCaption(n, table, caption)) refs << caption + QLatin1Char(';') + QString::number(n);
  }
  ESprCor->SetIsNumeric(true);
  ESprCor->SetChoiceList(refs);
  if (auto* corRow = qobject_cast<QBoxLayout*>(RefFormLine(ECodeCor)->layout())) corRow->insertWidget(1, ESprCor);
  // The lookup takes its reference number from SprCor in the record, and RefControl ties it to the
  // box where that number is chosen.
  ECodeCor->SetFieldNameRef(QStringLiteral("SprCor"));
  ECodeCor->RefControl = ESprCor;
  // The window binds its editors to the record directly, so the lookup hears of the new number
  // from the choice itself.
  ESprCor->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeCor->RecordChanged(ESprCor); };
  auto* main = qobject_cast<QBoxLayout*>(PMain->layout());
  auto* line = new QWidget(PMain);
  line->setObjectName(QStringLiteral("pERegCode"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("ЦОУ"), line);
  label->setMinimumWidth(90);
  ERegCode = new TAmbFldLookup(line);
  ERegCode->setObjectName(QStringLiteral("ERegCode"));
  ERegCode->SetFieldName(QStringLiteral("RegCode"));
  ERegCode->SetLabelControl(label);
  row->addWidget(label);
  row->addWidget(ERegCode, 1);
  if (main) main->addWidget(line);
  auto* box = new TFldCheckBox(PMain);
  box->setObjectName(QStringLiteral("EIsBO"));
  box->setText(QStringLiteral("для бюджетного обязательства"));
  box->SetFieldName(QStringLiteral("IsBO"));
  EIsBO = box;
  BtnBO = new QPushButton(QStringLiteral("Обязательство"), PMain);
  BtnBO->setObjectName(QStringLiteral("BtnBO"));
  connect(BtnBO, &QPushButton::clicked, this, [this] {
    // Without a record of the obligation type the button does nothing, since EditObligation works
    // on that type directly.
    auto* rec = dynamic_cast<TBuhBOHdrRec*>(Record);
    if (!rec) return;
    // The obligation is this window's record, under this window's lock.
    if (EditObligation(ModeIn(Mode, {actView, actDelete}) ? actView : actChange, rec)) ApplyModeToControls();
  });
  if (main) {
    main->addWidget(box);
    main->addWidget(BtnBO);
  }
  // The controls are created in the reduced form too and merely hidden, so UpdateBOButton and
  // SetRecord can use them without testing for null.
  if (!CntUslgFull) {
    box->setVisible(false);
    BtnBO->setVisible(false);
  }
  connect(box, &QCheckBox::toggled, this, [this] { UpdateBOButton(); });
}

TFormAmbCnt::~TFormAmbCnt() = default;

void TFormAmbCnt::SetRecord(TFldsRec* Rec) {
  // The head centre offers the centres of its area; elsewhere the row's, the own and the head.
  const TFldRec* reg = Rec ? Rec->FindField(QStringLiteral("RegCode")) : nullptr;
  // The choices are filled before the base class gets the record, so the row's centre is already
  // in the list by then. Without a record or the field, 0 is passed.
  FillCouDropDown(ERegCode, reg ? reg->GetAsInteger() : 0, 1, false, true, OwnCouNo() == HeadCouNo());
  TFormRef::SetRecord(Rec);
  // Set after the base class has run, so that its own captions don't replace these.
  if (lShifr) lShifr->setText(QStringLiteral("Номер"));
  if (lName) lName->setText(QStringLiteral("Комментарий"));
  UpdateBOButton();
}

// True when the contract has postings and its date lies in a period closed for its budget. The
// reduced form, a missing record and one without a key yet are never treated as closed.
bool CntInClosedPeriod(TFldsRec* Rec, const QString& Caption) {
  if (!Rec || !CntUslgFull) return false;
  auto field = [Rec](const char* N) { return Rec->FindField(QString::fromLatin1(N)); };
  TFldRec* key = field("KeyCnt");
  if (!key || key->IsNull()) return false;
  TDateTime check = field("DateBO") ? field("DateBO")->GetAsDateTime() : TDateTime();
  TFldRec* isLong = field("IsLong");
  TFldRec* ofk = field("DateBOOFK");
  // For an original obligation the earlier of the two dates counts: DateBO on 10 March and
  // DateBOOFK on 5 March give 5 March. A correction keeps its own DateBO, here 10 March.
  if (ofk && !ofk->IsNull() && !(isLong && isLong->GetAsInteger() != 0) && ofk->GetAsDateTime().Value() < check.Value())
    check = ofk->GetAsDateTime();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT KeyProv "), QStringLiteral("FROM BUHPROV"),
                  QStringLiteral("WHERE htable_id=") + SqlStrLiteral(QStringLiteral("ambcontract")),
                  QStringLiteral("AND hdoc_id=") + SqlIntLiteral(key->GetAsInteger()), QStringLiteral("LIMIT 1")});
  RunQuery(&q, true);
  // Without a single posting for this contract the period doesn't matter, and it stays editable
  // whatever its date.
  if (q.Eof()) return false;
  TBuhSection* buh = BuhSection();
  if (!buh) return false;
  TFldRec* bud = field("BudCode");
  // A missing budget field is passed as 0. Caption goes on to the accounting section's check along
  // with the date.
  return !buh->CheckDateOpen(bud ? bud->GetAsInteger() : 0, Caption, check);
}

int TFormAmbCnt::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  int mode = TFormRef::ResolveMode(RequestedMode, Rec);
  // Tested after the base class, so a mode it has already lowered is left alone. Both changing and
  // deleting turn into viewing when the period is closed.
  if ((mode == actChange || mode == actDelete) && CntInClosedPeriod(Rec, QStringLiteral("Дата регистрации"))) mode = actView;
  return mode;
}

void TFormAmbCnt::UpdateBOButton() {
  // Follows the check box and not the stored field, so the button reacts as soon as the box is
  // ticked, before anything is saved.
  BtnBO->setEnabled(CntUslgFull && EIsBO->isChecked() && Mode != actDelete);
}
