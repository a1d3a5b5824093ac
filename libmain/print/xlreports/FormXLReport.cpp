/*
 * Runs an Excel report from its stored definition: takes filter and parameter values, fills the
 * template through TXLReport, then shows, prints or saves the workbook. ShowReportWindow creates
 * the window for XLObject() and calls SetPointParams, which decides the visible pages, before
 * showing it. BindControls builds datasets and data sources, but their SQL waits for Build because
 * it depends on the entered values. A button goes through BtnOkClick, which checks the input, to
 * Run, which settles the engine parameters and wraps Build in the before and after scripts. The
 * window stays open between runs, so Run and Build reset what the previous run left.
 */
#include "FormXLReport.h"

#include "AmbError.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DBFlt.h"
#include "DocumentViewer.h"
#include "FieldTypes.h"
#include "FldRec.h"
#include "FltConfig.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "OfficeAutomation.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "Prompter.h"
#include "StrUtils.h"
#include "WaitCursor.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

// When set, ShowReportWindow calls this with the prepared window instead of showing it modally;
// the returned number is ignored there.
std::function<int(TFormXLReport& Form)> XLReportExecHook;

namespace {

// A missing column and a failed blob read both give an empty string, so callers can ask for a
// column without first testing that it exists.
QString HdrText(TXLObject* X, const char* Name) {
  TFldRec* F = X->Hdr().FindField(QString::fromLatin1(Name));
  if (!F) return {};
  // Text columns are read on demand, like the template.
  if (dynamic_cast<TFldBlob*>(F)) {
    QByteArray Text;
    if (!X->Hdr().ReadBlob(F->FieldName(), Text)) return {};
    return QString::fromUtf8(Text);
  }
  return F->GetAsString();
}

QString ParamText(const TXLParamItem& P) {
  const Variant& V = P.Value;
  if (V.IsEmptyOrNull()) return {};
  switch (P.ParType) {
    case 1: return V.ToDateTime().IsZero() ? QString() : DateToStrDmy(V.ToDateTime());
    case 2: return QString::number(V.ToInt64());
    // Three decimals, then the trailing zeros go, with the point if nothing follows it: 2.5
    // becomes "2.500" and then "2.5", 10 becomes "10.000" and then "10". The zero before the point
    // stays because the match must reach the end of the text.
    case 3: return QString::number(V.ToDouble(), 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    case 4: return V.ToBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
  }
  return V.ToString();
}

// A text cell's value: the date and yes/no cells are read from their own editors.
Variant ParseParam(int ParType, const QString& Text) {
  // Trimming serves the numbers; a text parameter is returned with its spaces, from the untouched
  // Text.
  const QString T = Text.trimmed();
  switch (ParType) {
    // Empty or unparsable text gives 0, which XLCheckRequiredParam counts as no value.
    case 2: return Variant(T.toInt());
    case 3: {
      QString N = T;
      N.replace(u',', u'.');
      return Variant(N.toDouble());
    }
  }
  return Variant(Text);
}

}  // namespace

// Gives the single value that a report parameter bound to a filter field receives in Run. A
// numeric or date field contributes its MinValue, so an upper bound does not reach the parameter.
// A field of none of the tested kinds, or a null pointer, gives 0.
Variant XLFltFieldValue(TFltField* Field) {
  if (auto* S = qobject_cast<TFltString*>(Field)) return Variant(S->Value);
  if (auto* B = qobject_cast<TFltBoolean*>(Field)) return Variant(B->Value);
  if (auto* E = qobject_cast<TFltExist*>(Field)) return Variant(E->Value);
  if (auto* V = qobject_cast<TFltSelectValue*>(Field)) return V->Value;
  if (auto* Sel = qobject_cast<TFltSelect*>(Field)) return Sel->SelectedCode;
  if (auto* N = qobject_cast<TFltNumeric*>(Field)) {
    if (qobject_cast<TCustomFltDate*>(Field)) {
      // The date list has to be tested before the plain date: its MinValue is an entry number that
      // EntryDate turns into a date, not a date itself.
      if (qobject_cast<TFltCustomDateList*>(Field)) return Variant(TFltCustomDateList::EntryDate(int(N->MinValue())));
      return Variant(TDateTime(N->MinValue()));
    }
    // Rounds to the nearest whole number instead of cutting, so a stored 2.9999999 gives 3, not 2.
    if (qobject_cast<TCustomFltInteger*>(Field)) return Variant(static_cast<int>(std::llround(N->MinValue())));
    if (qobject_cast<TCustomFltReal*>(Field)) return Variant(N->MinValue());
  }
  return Variant(0);
}

// Returns the refusal text, or an empty string when the parameter may be used. Parameters tied to
// a filter field pass, because their value comes from the filter and the grid has no row for them.
QString XLCheckRequiredParam(const TXLParamItem& P) {
  if (!P.Required || !P.FltName.trimmed().isEmpty()) return {};
  const Variant& V = P.Value;
  bool Empty = V.IsEmptyOrNull();
  if (!Empty) switch (P.ParType) {
      case 1: Empty = V.ToDateTime().IsZero(); break;
      // Zero counts as not filled in, so a required whole number cannot be answered with 0; the
      // real number below follows the same rule with a small tolerance.
      case 2: Empty = V.ToInt64() == 0; break;
      case 3: Empty = std::fabs(V.ToDouble()) < 1e-10; break;
      // "Нет" is a valid answer; a yes/no parameter is empty only while it has no value at all.
      case 4: break;
      default: Empty = V.ToString().trimmed().isEmpty();
    }
  if (!Empty) return {};
  return QStringLiteral("Параметр \"") + P.Name + QStringLiteral("\" не должен быть пустым");
}

// The report object is taken from XLObject() once, here, so the right one must be current before
// the window is created. The page order set below matters too: index 0 is the filter and index 1
// the parameters in AutoOpenPages, GetPageFormClass, InitPageForm and SetPointParams.
TFormXLReport::TFormXLReport(QWidget* Parent)
    : TChildFormAvto(Parent), FObject(XLObject()), FReport(new TXLReport(this)), FDataSets(std::make_unique<TXLDataSetData>()) {
  setObjectName(QStringLiteral("FormXLReport"));
  setWindowTitle(QStringLiteral("Отчет"));
  DesignCaption = windowTitle();
  FixedCaptions = true;
  WritesRecord = false;
  XLContainer = new TOleContainer(this);
  XLContainer->setObjectName(QStringLiteral("XLContainer"));
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PgFlt = Pages->AddPage(QStringLiteral("Фильтр"), QStringLiteral("PgFlt"));
  pgParam = Pages->AddPage(QStringLiteral("Параметры"), QStringLiteral("pgParam"));
  auto* ParLayout = new QVBoxLayout(pgParam);
  GridParam = new QTableWidget(0, 2, pgParam);
  GridParam->setObjectName(QStringLiteral("GridParam"));
  GridParam->horizontalHeader()->hide();
  GridParam->verticalHeader()->hide();
  GridParam->horizontalHeader()->setStretchLastSection(true);
  ParLayout->addWidget(GridParam);
  AddControl(Pages, 1);
  AutoOpenPages = {0};
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  AddControl(ProgressBar);

  // The base's OK saves and closes; here it shows the report and the window stays.
  disconnect(BtnOk, &QAbstractButton::clicked, this, nullptr);
  // With no modal result the click does not close the window, so the user can change values and
  // run again.
  BtnOk->setProperty("ModalResult", mrNone);
  BtnOk->setText(QStringLiteral("Показать"));
  BtnOk->setToolTip(QString());
  BtnPrint = new QPushButton(QStringLiteral("Печать"), PanelBtn);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  BtnPrint->setToolTip(QStringLiteral("Печать отчета"));
  BtnDialog = new QPushButton(QStringLiteral("..."), PanelBtn);
  BtnDialog->setObjectName(QStringLiteral("BtnDialog"));
  BtnDialog->setToolTip(QStringLiteral("Расширенная печать"));
  auto* CopyLabel = new QLabel(QStringLiteral("Копий"), PanelBtn);
  eCopyCount = new QSpinBox(PanelBtn);
  eCopyCount->setObjectName(QStringLiteral("eCopyCount"));
  // 0 can be typed, but BtnOkClick raises it to 1 before printing.
  eCopyCount->setRange(0, 1000);
  eCopyCount->setValue(1);
  CopyLabel->setBuddy(eCopyCount);
  BtnCancel->setText(QStringLiteral("Выход"));
  // Run buttons and copies on the left, "Выход" on the right.
  if (auto* Buttons = qobject_cast<QHBoxLayout*>(PanelBtn->layout())) {
    while (Buttons->count() > 0) delete Buttons->takeAt(0);
    // The loop above deleted the layout items, not the buttons, so BtnOk and BtnCancel can be
    // added again in the new order.
    for (QWidget* W : std::initializer_list<QWidget*>{BtnOk, BtnPrint, BtnDialog, CopyLabel, eCopyCount}) Buttons->addWidget(W);
    Buttons->addStretch(1);
    Buttons->addWidget(BtnCancel);
  }

  FReport->OnProgress = [this](int Percent) { ProgressBar->setValue(Percent); };
  for (QPushButton* B : {BtnOk, BtnPrint, BtnDialog}) {
    B->setAutoDefault(false);
    // The clicked button is passed on because BtnOkClick tells showing, printing and the print
    // dialog apart by its pointer.
    connect(B, &QPushButton::clicked, this, [this, B] { BtnOkClick(B); });
  }
  resize(520, 420);
  // The placement is read now, so that a sub-type set later reads its own.
  EnsureLoaded();
}

// The filter belongs to FObject and the page merely displays it, so the page lets go of it before
// the window's children are destroyed.
TFormXLReport::~TFormXLReport() {
  if (FltForm) FltForm->SetFilter(nullptr);
}

// Refuses whatever control it is asked about: the header is read here through HdrText and the grid
// is handled by FillGrid and ReadGrid.
void TFormXLReport::AcceptFieldControl(QWidget*, bool& Accept) { Accept = false; }

void TFormXLReport::GetCaptionText(QString& Text) {
  Text = HdrText(FObject, "Name");
  if (Text.isEmpty()) Text = DesignCaption;
}

// Loads the definition into the window and the engine. Queries get their names, ranges and master
// links here; Build gives them their SQL.
void TFormXLReport::BindControls() {
  TChildFormAvto::BindControls();
  QString Caption;
  GetCaptionText(Caption);
  setWindowTitle(Caption);
  // The data sources below take pointers to this set's queries, so whenever the set is replaced
  // FReport->DataSources has to be cleared and filled again.
  FDataSets = std::make_unique<TXLDataSetData>(FObject->Hdr().DatabaseName());
  // An empty script still splits into one empty line; RunScript recognises it by its blank text
  // and does nothing.
  QueryBefore = HdrText(FObject, "QueryBefore").split(u'\n');
  QueryAfter = HdrText(FObject, "QueryAfter").split(u'\n');
  try {
    LoadOleFromField(&FObject->Hdr(), QStringLiteral("Template"), QStringLiteral("Excel.Sheet"), XLContainer);
  } catch (const std::exception& E) {
    // A template that fails to load does not stop the window from opening. The container is
    // emptied instead, and Build later refuses to run because no template file gets written.
    XLContainer->DestroyObject();
    const auto* Amb = dynamic_cast<const EAmbError*>(&E);
    AppMessageBox(QStringLiteral("Ошибка при работе с Microsoft Excel\n") + (Amb ? Amb->Message() : QString::fromUtf8(E.what())),
                  QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
  }
  FReport->MacroBefore = HdrText(FObject, "MacroBefore");
  FReport->MacroAfter = HdrText(FObject, "MacroAfter");
  FReport->ActiveSheet = HdrText(FObject, "ActiveSheet");
  FReport->DataSources.clear();
  // A master is looked up among the sets added so far, so it must come before its details in this
  // order. A detail whose master is not found gets no OnMasterRow.
  for (TXLTreeItem* T : FObject->Queries.SaveOrder()) {
    auto* Q = static_cast<TXLQueryItem*>(T);
    TXLDataSetItem* Item = FDataSets->AddDataSet(Q->Name, Q->MasterAlias);
    TXLDataSource S;
    S.DataSet = Item->Query();
    S.RangeName = Q->RangeName;
    S.Alias = Q->Name;
    S.MasterSourceAlias = Q->MasterAlias;
    S.MacroBefore = Q->MacroBefore;
    S.MacroAfter = Q->MacroAfter;
    S.Enabled = !Q->Disabled;
    if (TXLDataSetItem* M = Q->MasterAlias.isEmpty() ? nullptr : FDataSets->FindDataSet(Q->MasterAlias)) {
      TXLAmbQuery* MQ = M->Query();
      TXLAmbQuery* DQ = Item->Query();
      // Build does not run the queries that have a master; this callback brings the detail to the
      // rows of the master's current record.
      S.OnMasterRow = [MQ, DQ](TXLDataSource&, TDataSet&) { MQ->PositionDetail(*DQ); };
    }
    FReport->DataSources.push_back(std::move(S));
  }
  Copies = std::max(1, FObject->Copies);
  eCopyCount->setValue(Copies);
}

// Names match without regard to case and the first match wins. The pointer leads into
// FEngineParams, so take it afresh after adding an entry, as Run does with back().
TFormXLReport::TEngineParam* TFormXLReport::EngineParam(const QString& Name) {
  for (TEngineParam& P : FEngineParams)
    if (P.Name.compare(Name, Qt::CaseInsensitive) == 0) return &P;
  return nullptr;
}

// Lists the parameters the user fills in by hand. Grid row r stands for element r of this list, so
// FillGrid and ReadGrid stay in step only while the list keeps its order and FltName values.
std::vector<TXLParamItem*> TFormXLReport::GridParams() const {
  std::vector<TXLParamItem*> List;
  for (int i = 0; i < FObject->Params.Count(); ++i) {
    TXLParamItem* P = FObject->Params.Param(i);
    if (P->FltName.trimmed().isEmpty()) List.push_back(P);
  }
  return List;
}

// Takes over the data of the place the report was called from, then fits the pages to what is left
// to ask. Params is kept as a pointer and used again by Context, so it must outlive the runs; null
// is allowed and leaves just the report's own parameters. Dataset and record values are copied
// now, from the current row, under names like "Orders.ID" for field ID of item Orders. The flag
// true marks a point value, which Run does not overwrite.
void TFormXLReport::SetPointParams(const TXLPointParamData* Params) {
  FPointParams = Params;
  FEngineParams.clear();
  for (int i = 0; Params && i < Params->Count(); ++i) {
    const TXLPointParamItem* P = Params->Param(i);
    if (P->Kind == TXLPointParamItem::pkValue) {
      FEngineParams.push_back({P->Name, P->Value, true});
    } else if (P->Kind == TXLPointParamItem::pkDataSet) {
      if (P->DataSet && P->DataSet->Active())
        for (int f = 0; f < P->DataSet->FieldCount(); ++f)
          FEngineParams.push_back({P->Name + u'.' + P->DataSet->Fields(f)->FieldName(), P->DataSet->Fields(f)->AsVariant(), true});
    } else if (P->Record) {
      for (TFldRec* F : P->Record->Fields())
        if (F->FieldName().compare(QStringLiteral("TimeStamp"), Qt::CaseInsensitive) != 0)
          FEngineParams.push_back({P->Name + u'.' + F->FieldName(), F->Value(), true});
    }
  }
  // A parameter the point already supplied under the same name is not added again, so the point's
  // value wins.
  for (int i = 0; i < FObject->Params.Count(); ++i)
    if (!EngineParam(FObject->Params.Param(i)->Name)) FEngineParams.push_back({FObject->Params.Param(i)->Name, Variant(), false});
  // Filter fields not offered at this point are left out of the run.
  if (XLReportSwitches::UsePointsColumn && !FObject->PointID.isEmpty())
    for (int i = 0; i < FObject->Filters.Count(); ++i) {
      TXLFltItem* F = FObject->Filters.Flt(i);
      if (!F->Field || F->Points.trimmed().isEmpty()) continue;
      // With Points "A;B", PointID "b" keeps the field and "C" drops it. Parts are compared whole,
      // spaces included; a blank Points was passed over above and keeps the field everywhere.
      if (!F->Points.split(u';').contains(FObject->PointID, Qt::CaseInsensitive)) {
        FObject->Filters.Filter()->RemoveField(F->Field);
        // Clearing the pointer marks the item as not offered: InitPageForm and FillDropDownList
        // skip it, and Run falls back to the parameter's own value.
        F->Field = nullptr;
      }
    }
  TDBFlt* Flt = FObject->Filters.Filter();
  const bool HasFlt = Flt && Flt->GetFieldCount() > 0;
  // The grid must be filled before its row count can tell whether the parameter page is needed.
  FillGrid();
  const bool HasPar = GridParam->rowCount() > 0;
  Pages->setTabVisible(0, HasFlt);
  Pages->setTabVisible(1, HasPar);
  Pages->setVisible(HasFlt || HasPar);
  SettingsSubType = HasFlt || HasPar ? QString() : QStringLiteral("WithoutParam");
  if (!HasFlt && !HasPar) resize(width(), sizeHint().height());
  // The buttons alone keep a size of their own.
  SetSubType(SettingsSubType);
}

// The parameter page has no form of its own; its grid is created in the constructor.
TFormClass TFormXLReport::GetPageFormClass(int Index) {
  return Index == 0 ? TFormClass::Of<TFltForm>() : TFormClass();
}

// Prepares the filter page: hides its own buttons, since the window's buttons start the run, and
// connects the drop-down lists and the check of required fields. Without a filter nothing is set
// up and FltForm stays null, which the other methods test for.
void TFormXLReport::InitPageForm(TAmbForm* Form, int Index) {
  auto* Page = qobject_cast<TFltForm*>(Form);
  TDBFlt* Flt = FObject->Filters.Filter();
  if (Index != 0 || !Page || !Flt) return;
  FltForm = Page;
  FltForm->ButOk->hide();
  FltForm->ButCancel->hide();
  for (int i = 0; i < FObject->Filters.Count(); ++i) {
    TXLFltItem* Item = FObject->Filters.Flt(i);
    if (!Item->Field || Item->DropDownSQL.join(QString()).trimmed().isEmpty()) continue;
    if (!qobject_cast<TFltString*>(Item->Field) && !qobject_cast<TFltSelectValue*>(Item->Field)) continue;
    Item->Field->ButtonAlways = true;
    // The list is queried when the user opens it, so it reflects the data at that moment.
    Item->Field->OnBeforeDropDown = [this, Item](QObject*) { FillDropDownList(Item); };
  }
  // A required field left off stops the run.
  if (!Flt->OnCheckField)
    Flt->OnCheckField = [this](QObject*, TFltField* Field, bool& Checked, QString& Message) {
      for (int i = 0; i < FObject->Filters.Count(); ++i) {
        const TXLFltItem* Item = FObject->Filters.Flt(i);
        if (Item->Field != Field || !Item->Required || Field->GetIsOn()) continue;
        // The refusal reaches the user through CheckFields, which BtnOkClick calls before anything
        // is run.
        Checked = false;
        Message = QStringLiteral("Поле \"") + Item->Title + QStringLiteral("\" должно быть включено");
      }
    };
  RestoreFilterConfig(Flt);
}

// The filter page shows a filter, not a record, so it bypasses the base's opening. The filter is
// handed over only when it differs from the one already shown.
void TFormXLReport::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  if (Index != 0 || Form != FltForm.data()) {
    TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
    return;
  }
  TDBFlt* Flt = FObject->Filters.Filter();
  if (FltForm->Filter() != Flt) FltForm->SetFilter(Flt);
  FltForm->show();
}

// Fills a filter field's list from its own SQL, using the first text column of the result: for a
// number followed by a name, the name is taken. Without a text column the list becomes empty.
void TFormXLReport::FillDropDownList(TXLFltItem* Item) {
  if (!Item->Field) return;
  TAmbQuery Q;
  Q.SetDatabaseName(FObject->Hdr().DatabaseName());
  Q.SetParamCheck(true);
  Q.SQL().Assign(ExpandText(Item->DropDownSQL.join(u'\n'), nullptr).split(u'\n'));
  RunQueryScript(&Q, true);
  QStringList Values;
  const TField* Column = nullptr;
  for (int f = 0; Q.Active() && f < Q.FieldCount() && !Column; ++f)
    switch (Q.Fields(f)->DataType()) {
      case ftString: case ftMemo: case ftFmtMemo: case ftFixedChar: case ftWideString: Column = Q.Fields(f); break;
      default: break;
    }
  if (Column)
    for (Q.First(); !Q.Eof(); Q.Next()) Values << Column->AsString();
  Q.Close();
  Q.SQL().Clear();
  if (auto* List = qobject_cast<TFltSelectValue*>(Item->Field)) {
    // A line is "title=value"; a bare text is both, so that choosing it filters by it.
    for (QString& V : Values)
      if (!V.contains(u'=')) V = V + u'=' + V;
    List->SetStrings(Values);
  } else {
    Item->Field->SetChoiceList(&Values);
  }
}

void TFormXLReport::FillGrid() {
  const std::vector<TXLParamItem*> List = GridParams();
  GridParam->setRowCount(int(List.size()));
  for (int r = 0; r < int(List.size()); ++r) {
    TXLParamItem* P = List[size_t(r)];
    auto* Name = new QTableWidgetItem(P->Name);
    // Enabled alone, without the editable flag, keeps the parameter name read-only.
    Name->setFlags(Qt::ItemIsEnabled);
    GridParam->setItem(r, 0, Name);
    GridParam->setCellWidget(r, 1, MakeCell(*P));
  }
}

// The editor's class is what ReadGrid later goes by, so a new kind of cell needs a branch in both
// methods. The widget has no parent here; setCellWidget gives it to the table.
QWidget* TFormXLReport::MakeCell(const TXLParamItem& P) {
  switch (P.ParType) {
    case 1: {
      auto* Edit = new TDateEdit;
      const TDateTime D = P.Value.IsEmptyOrNull() ? TDateTime() : P.Value.ToDateTime();
      Edit->SetDate(D);
      return Edit;
    }
    case 4: {
      auto* Box = new QComboBox;
      Box->addItems({QStringLiteral("Нет"), QStringLiteral("Да")});
      Box->setCurrentIndex(!P.Value.IsEmptyOrNull() && P.Value.ToBool() ? 1 : 0);
      // A parameter without a value keeps none until the user picks one.
      if (P.Value.IsEmptyOrNull()) Box->setCurrentIndex(-1);
      return Box;
    }
  }
  auto* Edit = new QLineEdit(ParamText(P));
  Edit->setFrame(false);
  if (P.ParType == 2)
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?\\d*")), Edit));
  else if (P.ParType == 3)
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?\\d*[.,]?\\d*")), Edit));
  return Edit;
}

// Copies the cells back into FObject's parameters. It runs both before the check in BtnOkClick and
// at the start of Run, so a direct call of Run also sees the current entries.
void TFormXLReport::ReadGrid() {
  const std::vector<TXLParamItem*> List = GridParams();
  for (int r = 0; r < GridParam->rowCount() && r < int(List.size()); ++r) {
    TXLParamItem* P = List[size_t(r)];
    QWidget* W = GridParam->cellWidget(r, 1);
    if (auto* D = qobject_cast<TDateEdit*>(W)) {
      TDateTime Value;
      // A blank or invalid date is stored as 0, which the required check treats as empty.
      P->Value = DateFromEditText(MaskedEditText(D), Value, false) && !Value.IsZero() ? Variant(Value) : Variant(0);
    } else if (auto* B = qobject_cast<QComboBox*>(W)) {
      // Index -1 means nothing was picked; the parameter then keeps its missing value instead of
      // turning into "Нет".
      if (B->currentIndex() >= 0) P->Value = Variant(B->currentIndex() == 1);
    } else if (auto* E = qobject_cast<QLineEdit*>(W)) {
      P->Value = ParseParam(P->ParType, E->text());
    }
  }
}

// Gathers what XLCallText may need to answer a function in a text. Query is null for scripts and
// drop-down lists, which belong to no dataset.
TXLCallContext TFormXLReport::Context(TXLDataSetItem* Query) const {
  TXLCallContext C;
  C.Object = FObject;
  C.PointParams = FPointParams;
  C.PointID = FObject->PointID;
  C.FixFltWhere = HdrText(FObject, "FixFltWhere");
  C.Query = Query;
  return C;
}

QString TFormXLReport::ExpandText(const QString& Text, TXLDataSetItem* Query) {
  TXLFuncParseText Parser;
  Parser.Query = Query;
  const TXLCallContext C = Context(Query);
  // C is captured by reference, which holds because the parser is used up before this method
  // returns.
  Parser.OnText = [&C](TTemplateText*, const QString& Name, QString& Out, const QStringList& Args) {
    Out = XLCallText(C, Name, Args);
  };
  QString Out;
  Parser.ExpandText(Text, Out);
  return Out;
}

void TFormXLReport::RunScript(const QStringList& Lines) {
  // Expansion comes first, because a script made only of function calls may turn out blank and
  // then needs no query.
  const QString Text = ExpandText(Lines.join(u'\n'), nullptr);
  if (Text.trimmed().isEmpty()) return;
  TAmbQuery Q;
  Q.SetDatabaseName(FDataSets->DatabaseName);
  Q.SQL().Assign(Text.split(u'\n'));
  RunQueryScript(&Q, false);
}

// Carries out one run without checking required values; BtnOkClick does that beforehand, so other
// callers must do it themselves if they need it.
void TFormXLReport::Run(bool Show, const QString& FileName, bool Dialog, bool Print) {
  ReadGrid();
  TWaitCursor Wait;
  if (FltForm) FltForm->SaveLastConfig();
  // Values of the report parameters the point does not give.
  for (int i = 0; i < FObject->Params.Count(); ++i) {
    TXLParamItem* P = FObject->Params.Param(i);
    TEngineParam* E = EngineParam(P->Name);
    if (!E) {
      FEngineParams.push_back({P->Name, Variant(), false});
      E = &FEngineParams.back();
    }
    // Values from the point are fixed for the life of the window; the rest are worked out anew for
    // this run.
    if (E->Point) continue;
    auto* Flt = P->FltName.trimmed().isEmpty() ? nullptr : static_cast<TXLFltItem*>(FObject->Filters.ItemByName(P->FltName));
    // A bound filter field takes precedence; a parameter with no field, or whose field was removed
    // for this point, uses its own value.
    E->Value = Flt && Flt->Field ? XLFltFieldValue(Flt->Field) : P->Value;
  }
  // Parameters of the previous run would otherwise remain in the engine.
  FReport->ClearParams();
  for (const TEngineParam& E : FEngineParams) FReport->SetParam(E.Name, E.Value);

  try {
    RunScript(QueryBefore);
    Build(Show, FileName, Dialog, Print);
  } catch (...) {
    try {
      // The after script also runs when the before script or the build failed, so it can undo what
      // the before script set up. Its own error is dropped here, whereas after a successful run it
      // reaches the caller.
      RunScript(QueryAfter);
    } catch (...) {
      // the run's own error is the one the user sees
    }
    throw;
  }
  RunScript(QueryAfter);
}

void TFormXLReport::Build(bool Show, const QString& FileName, bool Dialog, bool Print) {

  // All queries receive their text before the first one is run. They are the same objects as in
  // the last run, hence the Close.
  for (int i = 0; i < FDataSets->Count(); ++i) {
    TXLDataSetItem* Item = FDataSets->DataSet(i);
    auto* Q = static_cast<TXLQueryItem*>(FObject->Queries.ItemByName(Item->Name));
    Item->Query()->Close();
    Item->Funcs.Clear();
    const QString Text = ExpandText(Q ? Q->Lines.join(u'\n') : QString(), Item);
    TXLAmbQuery* AQ = Item->Query();
    // SqlText keeps the expanded text with its parameter names, while SQL gets the form after
    // XLReplaceParams.
    AQ->SqlText = Text;
    AQ->ParamNames = XLParamReferences(Text);
    AQ->SQL().Assign({XLReplaceParams(Text, AQ->ParamNames, nullptr)});
  }
  for (int i = 0; i < FDataSets->Count(); ++i)
    if (FDataSets->DataSet(i)->MasterName.isEmpty()) RunQueryScript(FDataSets->DataSet(i)->Query(), true);

  // Each run works in a folder of its own, removed on every path.
  QTemporaryDir Work;
  if (!Work.isValid()) throw EAmbError(QStringLiteral("Невозможно создать временный каталог"));
  QString Ext = TOleContainer::ExtensionOf(XLContainer->OleClassName());
  if (Ext.isEmpty()) Ext = QStringLiteral(".xlsx");
  QString Name = HdrText(FObject, "Name");
  // Spaces and slashes would break the file name or point into another folder: "Sales 01/02"
  // becomes "Sales_01_02".
  Name.replace(u' ', u'_').replace(u'\\', u'_').replace(u'/', u'_');
  const QString Templ = QDir(Work.path()).filePath((Name.isEmpty() ? QStringLiteral("Report") : Name) + Ext);
  // A template that could not be loaded left the container empty: nothing is written.
  if (XLContainer->State() != osEmpty) XLContainer->SaveAsDocument(Templ);
  if (!QFile::exists(Templ))
    throw EAmbError(QStringLiteral("Файл шаблона ") + Templ + QStringLiteral(" не сохранился"));
  FReport->XLSTemplate = Templ;

  ProgressBar->setValue(0);
  // Printing takes precedence over the other outputs. Otherwise a file name decides: with one, the
  // workbook is written and opened only if Show is set; without one, it is shown whatever Show
  // says.
  if (Print || Dialog) {
    // A report that asks for an office of its own prints through a session that ends with
    // this run; the others share the program's one.
    std::unique_ptr<TOfficeSession> Own = FObject->SeparateExcel ? TOfficeSession::StartSeparate() : nullptr;
    // If no separate session was asked for or none was returned, the shared one is used.
    TOfficeSession& Session = Own ? *Own : ExcelApplication();
    // Without a file name the workbook goes into the work folder and disappears with it after
    // printing; a named file stays.
    const QString Target = FileName.isEmpty() ? QDir(Work.path()).filePath(QStringLiteral("Tmp.xlsx")) : FileName;
    FReport->BuildToFile(Target);
    XLPrintWorkbook(this, Target, std::max(1, Copies), Dialog, &Session);
  } else if (!FileName.isEmpty() && !Show) {
    FReport->BuildToFile(FileName);
  } else if (!FileName.isEmpty()) {
    FReport->BuildToFile(FileName);
    OpenWrittenDocument(FileName);
  } else {
    FReport->BuildAndShow();
  }
}

// The order matters: filter check, reading the grid, required parameters, then the run. The first
// refusal stops it with the window still open for correction.
void TFormXLReport::BtnOkClick(QPushButton* Sender) {
  if (FltForm && !FltForm->CheckFields()) return;
  ReadGrid();
  for (TXLParamItem* P : GridParams()) {
    const QString Refusal = XLCheckRequiredParam(*P);
    if (!Refusal.isEmpty()) {
      ShowMessage(Refusal);
      return;
    }
  }
  if (Sender == BtnPrint || Sender == BtnDialog) {
    // The copy count is taken over for the two print buttons only, and the corrected number is
    // shown back in the box.
    Copies = std::max(1, eCopyCount->value());
    eCopyCount->setValue(Copies);
  }
  Run(Sender == BtnOk, QString(), Sender == BtnDialog, Sender == BtnPrint);
}

// Shows the report window for the current XLObject() and returns when it is closed; Params must
// stay valid until then.
void ShowReportWindow(const TXLPointParamData* Params) {
  std::unique_ptr<TFormXLReport> Form;
  try {
    Form.reset(TChildFormAvto::CreateForRecord<TFormXLReport>(nullptr, actChange, &XLObject()->Hdr()));
  } catch (const EAbort&) {
    // An EAbort while the window is being created ends the call quietly; other errors go on to the
    // caller.
    return;
  }
  Form->SetPointParams(Params);
  if (XLReportExecHook)
    XLReportExecHook(*Form);
  else
    Form->ShowModal();
}
