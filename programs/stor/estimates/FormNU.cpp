#include "FormNU.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CheckUniq.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltString.h"
#include "FormCalc.h"
#include "FormulaPage.h"
#include "IAmbDBGrid.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SmNu.h"
#include "SmRefs.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

constexpr int kKindNumbers[3] = {0, 6, 7};

// Shared by every code list of the program.
struct TNuFindState {
  QStringList History;
  int Column = 0;
  QString Field;
};
TNuFindState& FindState() {
  static TNuFindState s;
  return s;
}

}  // namespace

// ==== the list ====

TGridNU::TGridNU(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridNU"));
  DesignCaption = QStringLiteral("Список расчетных кодов");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  ScriptQuery = true;
  TableName = QStringLiteral("SmNU");
  KeyFields = QStringLiteral("Code");
  DefaultOrder = QStringLiteral("Code");
  EditFormClass = TFormClass::Of<TFormNU>();
  SetStoreColumns(true);

  PanelTop = new QToolBar(QStringLiteral("Виды кодов"), PanelGrid);
  PanelTop->setObjectName(QStringLiteral("PanelTop"));
  PanelTop->setMovable(false);
  PanelGrid->addToolBar(Qt::TopToolBarArea, PanelTop);
  auto button = [this](const char* Name, const char* Caption, const char* Hint) {
    auto* b = new QToolButton(PanelTop);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(QString::fromUtf8(Caption));
    b->setToolTip(QString::fromUtf8(Hint));
    b->setCheckable(true);
    b->setChecked(true);
    PanelTop->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, b] { RunCommand([this, b] { KindButtonClick(b); }); });
    return b;
  };
  BtnFee = button("BtnFee", "Н", "Начисления");
  BtnTax = button("BtnTax", "У", "Удержания/Налоги");
  BtnOther = button("BtnOther", "Пр", "Предварительные суммы");
  BtnFee->setProperty("kind", 2);
  BtnTax->setProperty("kind", 1);
  BtnOther->setProperty("kind", 0);
  PanelTop->addSeparator();
  PanelTop->addWidget(new QLabel(QStringLiteral(" Текст для поиска "), PanelTop));
  cbFind = new QComboBox(PanelTop);
  cbFind->setObjectName(QStringLiteral("cbFind"));
  cbFind->setEditable(true);
  cbFind->setInsertPolicy(QComboBox::NoInsert);
  cbFind->setMinimumWidth(160);
  cbFind->setToolTip(QStringLiteral("Alt+N следующий фрагмент"));
  cbFind->installEventFilter(this);
  PanelTop->addWidget(cbFind);
  PanelTop->addWidget(new QLabel(QStringLiteral(" По колонке "), PanelTop));
  cbColumn = new QComboBox(PanelTop);
  cbColumn->setObjectName(QStringLiteral("cbColumn"));
  PanelTop->addWidget(cbColumn);
  connect(cbFind, &QComboBox::editTextChanged, this, [this](const QString& Text) {
    if (!Text.isEmpty() && cbFind->hasFocus()) FindNext(true);
  });
  connect(cbColumn, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    FindState().Column = Index;
    FindState().Field = cbColumn->itemData(Index).toString();
  });
  auto* findNext = new QAction(this);
  findNext->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
  findNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(findNext);
  connect(findNext, &QAction::triggered, this, [this] { FindNext(false); });
  connect(nDelCol, &QAction::triggered, this, [this] { FillColumns(); });
  connect(nAllCol, &QAction::triggered, this, [this] { FillColumns(); });

  nPrints->addSeparator();
  nSaveToFile = nPrints->addAction(QStringLiteral("Сохранить в файл"));
  nSaveToFile->setObjectName(QStringLiteral("nSaveToFile"));
  connect(nSaveToFile, &QAction::triggered, this, [this] { RunCommand([] { SaveCalcCodeListing(); }); });

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр списка кодов Н/У");
  FltName = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Название"),
                         QStringLiteral("nu"), QStringLiteral("Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  Fltbody = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Fltbody"), QStringLiteral("Фрагмент формулы"),
                         QStringLiteral("nu"), QStringLiteral("body"), FltOpt(fsoSubMStr));
  // The formula's text as typed: % and _ stay wildcards, the rest goes as a literal.
  Fltbody->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    auto* s = static_cast<TFltString*>(F);
    QString pattern = SqlLikeEscape(s->Value, TLikeMode::Pattern);
    if (s->HasOption(fsoSubLStr) && !s->HasOption(fsoSubMStr)) pattern += QLatin1Char('%');
    else pattern = QLatin1Char('%') + pattern + (s->HasOption(fsoSubRStr) && !s->HasOption(fsoSubMStr) ? QString() : QStringLiteral("%"));
    Value = SqlLikeCond(QStringLiteral("nu.body"), pattern);
    if (s->GetInverted()) Value = QStringLiteral("NOT (") + Value + QLatin1Char(')');
    Replace = rsReplace;
  };

  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actFilter}));
  CollectActions();
  resize(640, 480);
}

TGridNU::~TGridNU() {
  if (!TempTableName.isEmpty()) DropTempTables(TempTableName);
}

TFldsRec* TGridNU::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSMNuRec(qSelect->DatabaseName());
}

void TGridNU::SetShownKinds(unsigned char Kinds) {
  ShownKinds = Kinds == 0 ? AllNuTypes() : Kinds;
  for (QToolButton* b : {BtnFee, BtnTax, BtnOther}) {
    const bool in = ShownKinds & (1u << b->property("kind").toInt());
    b->setEnabled(in);
    b->setChecked(in);
  }
}

void TGridNU::GetKindCondition(QString& Cond) {
  Cond = ShownKinds == 0 ? QStringLiteral("nu.nutype=-1") : QStringLiteral("nu.nutype ") + NuTypeCondition(ShownKinds);
}

void TGridNU::KindButtonClick(QToolButton* Button) {
  const unsigned bit = 1u << Button->property("kind").toInt();
  ShownKinds = Button->isChecked() ? (ShownKinds | bit) : (ShownKinds & ~bit);
  Reopen();
}

void TGridNU::GetWhere(QString& Text) {
  TGridToolBar::GetWhere(Text);
  QString kinds;
  GetKindCondition(kinds);
  AppendAndCond(Text, kinds);
}

void TGridNU::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Код;Code;20") << QStringLiteral("Наименование;Name;180") << QStringLiteral("Тип;NuTypeName;15");
}

void TGridNU::BuildQuery() {
  TGridToolBar::BuildQuery();
  if (!TempTableName.isEmpty()) DropTempTables(TempTableName);
  TempTableName = CreateTempTable(QStringLiteral("TmpSMNU"),
                                  {QStringLiteral("Code INT NULL,"), QStringLiteral("Name VARCHAR(50) NULL,"),
                                   QStringLiteral("NuType SMALLINT NULL,"), QStringLiteral("NuTypeName VARCHAR(20) NULL")},
                                  qSelect->DatabaseName());
  if (TempTableName.isEmpty()) return;
  const QString& t = TempTableName;
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("INSERT INTO ") + t + QStringLiteral("(Code,Name,NuType)"),
                  QStringLiteral("SELECT nu.Code, left(nu.Name, 50), nu.NuType"), QStringLiteral("FROM SmNU nu"), where,
                  Fltbody->GetIsOn() ? QStringLiteral("GROUP BY nu.Code, nu.Name, nu.NuType") : QString(), QStringLiteral("GO")};
  for (int i = 0; i < 3; ++i)
    sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET") << QStringLiteral("NuTypeName = ") + SqlStrLiteral(SmKindName(kKindNumbers[i]))
        << QStringLiteral("WHERE NuType ") + NuTypeCondition(static_cast<unsigned char>(1u << i)) << QStringLiteral("GO");
  sql << QStringLiteral("SELECT Code,Name,NuType,NuTypeName") << QStringLiteral("FROM ") + t << order;
  qSelect->SQL().Assign(sql);
}

void TGridNU::DoAfterReopen() {
  TGridToolBar::DoAfterReopen();
  if (!TempTableName.isEmpty()) {
    DropTempTables(TempTableName);
    TempTableName.clear();
  }
  cbFind->setEnabled(true);
  cbColumn->setEnabled(true);
}

void TGridNU::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  if (Action == actAdd && DataRec)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("NuType"))) f->SetAsInteger(7);
}

void TGridNU::FillColumns() {
  IAmbDBGrid* grid = GetGridIntf();
  if (!grid) return;
  cbColumn->clear();
  int select = -1;
  for (int i = 0; i < grid->GetColumnCount(); ++i) {
    if (!grid->GetColumnVisible(i)) continue;
    QString caption, field;
    grid->GetColumnCaption(i, caption);
    grid->GetColumnFieldName(i, field);
    cbColumn->addItem(caption, field);
    if (field.compare(FindState().Field, Qt::CaseInsensitive) == 0) select = cbColumn->count() - 1;
  }
  if (select < 0 && FindState().Field.isEmpty() && FindState().Column < cbColumn->count()) select = FindState().Column;
  cbColumn->setCurrentIndex(select);
  if (select >= 0) FindState().Field = cbColumn->itemData(select).toString();
}

void TGridNU::showEvent(QShowEvent* Event) {
  TGridToolBar::showEvent(Event);
  FillColumns();
  const QSignalBlocker block(cbFind);
  cbFind->clear();
  cbFind->addItems(FindState().History);
  cbFind->setCurrentIndex(-1);
  cbFind->setEditText(QString());
}

void TGridNU::FindNext(bool FromStart) {
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  const QString field = cbColumn->currentIndex() >= 0 ? cbColumn->currentData().toString() : QString();
  TField* f = field.isEmpty() ? nullptr : ds->FindField(field);
  if (!f) {
    ShowMessage(QStringLiteral("Не определена колонка!"));
    return;
  }
  const QString text = cbFind->currentText().toUpper();
  if (text.isEmpty()) {
    ShowMessage(QStringLiteral("Нет текста для поиска!"));
    return;
  }
  ds->DisableControls();
  const TBookmark mark = ds->GetBookmark();
  bool found = false;
  if (FromStart) ds->First();
  else ds->Next();
  for (; !ds->Eof(); ds->Next())
    if (f->DisplayText().trimmed().toUpper().contains(text)) {
      found = true;
      break;
    }
  if (!found) ds->GotoBookmark(mark);
  ds->EnableControls();
}

void TGridNU::LeaveFind() {
  const QString text = cbFind->currentText();
  QStringList& history = FindState().History;
  if (text.isEmpty() || (!history.isEmpty() && history.first() == text)) return;
  history.removeAll(text);
  history.prepend(text);
  const QSignalBlocker block(cbFind);
  cbFind->clear();
  cbFind->addItems(history);
  cbFind->setEditText(text);
}

bool TGridNU::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == cbFind) {
    if (Event->type() == QEvent::FocusOut) LeaveFind();
    if (Event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(Event);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
        if (Grid) Grid->setFocus();
        return true;
      }
    }
  }
  return TGridToolBar::eventFilter(Watched, Event);
}

// ==== the edit window ====

TFormNU::TFormNU(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormNU"));
  DesignCaption = QStringLiteral("Расчетный код");
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  auto* descr = new QWidget(Pages);
  auto* dv = new QVBoxLayout(descr);
  auto* main = new QGroupBox(QStringLiteral(" Основные "), descr);
  auto* form = new QFormLayout(main);
  auto edit = [main](const char* Name, const char* Field, bool Required) {
    auto* e = new TFldEdit(main);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    e->Required = Required;
    return e;
  };
  eName = edit("eName", "Name", true);
  eCode = edit("eCode", "Code", true);
  eCode->IsNumeric = true;
  eNuType = new TFldComboBox(main);
  eNuType->setObjectName(QStringLiteral("eNuType"));
  eNuType->SetFieldName(QStringLiteral("NuType"));
  eNuType->Required = true;
  eNuType->SetStyle(csDropDownList);
  eNuType->SetChoiceList({SmKindName(7) + QStringLiteral(";7"), SmKindName(6) + QStringLiteral(";6"), SmKindName(0) + QStringLiteral(";0")});
  eNuType->SetIsNumeric(true);
  eOper = new TFldComboBox(main);
  eOper->setObjectName(QStringLiteral("eOper"));
  eOper->SetFieldName(QStringLiteral("Operation"));
  eOper->SetChoiceList({QStringLiteral("%"), QStringLiteral("="), QStringLiteral("*"), QStringLiteral("/")});
  eArg = edit("eArg", "Argument", false);
  eArg->IsNumeric = true;
  ENameInDoc = edit("ENameInDoc", "NameInDoc", true);
  form->addRow(QStringLiteral("Наименование:"), eName);
  form->addRow(QStringLiteral("Код:"), eCode);
  form->addRow(QStringLiteral("Тип:"), eNuType);
  form->addRow(QStringLiteral("Операция........:"), eOper);
  form->addRow(QStringLiteral("Аргумент:"), eArg);
  form->addRow(QStringLiteral("Наим. в док-те:"), ENameInDoc);
  dv->addWidget(main);
  auto* prz = new QGroupBox(QStringLiteral(" Признаки "), descr);
  auto* pv = new QVBoxLayout(prz);
  clbPrz = new QListWidget(prz);
  clbPrz->setObjectName(QStringLiteral("clbPrz"));
  clbPrz->setFlow(QListView::TopToBottom);
  clbPrz->setWrapping(true);
  clbPrz->setResizeMode(QListView::Adjust);
  pv->addWidget(clbPrz);
  dv->addWidget(prz, 1);
  Pages->addTab(descr, QStringLiteral("Описание"));
  Formula = new TFormulaPage(Pages);
  Pages->addTab(Formula, QStringLiteral("Формула"));
  Pages->setCurrentIndex(0);
  Formula->OnShowPage = [this] { Pages->setCurrentWidget(Formula); };
  Formula->OnSave = [this] { nCheckClick(); };
  AddControl(Pages, 1);
  eCode->installEventFilter(this);
  eName->installEventFilter(this);
  if (BtnOk) PanelBtn->setMinimumWidth(BtnOk->sizeHint().width() * 3);
  resize(560, 480);
}

void TFormNU::GetCaptionText(QString& Text) {
  TChildFormAvto::GetCaptionText(Text);
  if (Text.isEmpty()) Text = DesignCaption;
}

void TFormNU::BindControls() {
  TChildFormAvto::BindControls();
  TFldsRec* rec = GetRecord();
  auto* table = dynamic_cast<TTableRec*>(rec);
  const TFldRec* przField = rec ? rec->FindField(QStringLiteral("Prz")) : nullptr;
  const quint32 prz = przField && !przField->IsNull() ? quint32(przField->GetAsInteger()) : 0;
  FillAttributeList(clbPrz, table ? table->DatabaseName() : CurrentDatabaseName(), prz);
  clbPrz->setGridSize(QSize(std::max(120, clbPrz->viewport()->width() / 2 - 4), clbPrz->fontMetrics().height() + 6));
  if (Mode != actAdd) Formula->ShowFormula(table);
}

void TFormNU::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  eCode->setEnabled(Mode == actAdd);
  const bool editing = IsEditMode(Mode);
  Formula->SetEditable(editing);
  if (Mode == actAdd || Mode == actCopy) eCode->setFocus();
  else if (Mode == actChange) eName->setFocus();
}

void TFormNU::FormShow() {
  TChildFormAvto::FormShow();
  Formula->PrepareOnShow();
}

bool TFormNU::eCodeExit() {
  bool ok = false;
  const int code = eCode->text().trimmed().toInt(&ok);
  if (ok && code >= 0 && code <= 32767) return true;
  ShowMessage(QStringLiteral("Код должен быть целым и меньше 32768"));
  if (eCode->isVisible() && eCode->isEnabled()) eCode->setFocus();
  return false;
}

bool TFormNU::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut && isVisible() && IsEditMode(Mode)) {
    if (Watched == eCode && eCode->isEnabled()) {
      // Once the focus has moved, so that the check can bring it back.
      if (!eCode->text().trimmed().isEmpty()) QTimer::singleShot(0, this, [this] { eCodeExit(); });
    } else if (Watched == eName && ENameInDoc->text().trimmed().isEmpty() && !eName->text().trimmed().isEmpty()) {
      ENameInDoc->setText(eName->text());
      ENameInDoc->PostToField();
    }
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}

quint32 TFormNU::CheckedPrz() const { return CheckedAttributes(clbPrz); }

bool TFormNU::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (TFldsRec* rec = GetRecord())
    if (TFldRec* f = rec->FindField(QStringLiteral("Prz"))) f->SetAsInteger(static_cast<int>(CheckedPrz()));
  return true;
}

bool TFormNU::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (Mode == actAdd && !FSaved) {
    auto* table = dynamic_cast<TTableRec*>(GetRecord());
    if (table && !TCheckUniq::IsUnique(table, QString(), QStringLiteral("Code"))) {
      ShowMessage(QStringLiteral("Такой код уже задействован"));
      return false;
    }
  }
  return Mode == actDelete || Formula->CheckFormula();
}

bool TFormNU::SaveRecord(int SaveMode, TFldsRec* Rec) {
  const int mode = FSaved && IsEditMode(SaveMode) ? int(actChange) : SaveMode;
  const bool written = TChildFormAvto::SaveRecord(mode, Rec);
  if (written && IsEditMode(SaveMode)) FSaved = true;
  return written;
}

void TFormNU::AfterSave(int SaveMode, TFldsRec* Rec) {
  TChildFormAvto::AfterSave(SaveMode, Rec);
  if (IsEditMode(SaveMode)) WriteBody(Rec);
}

int TFormNU::AskSaveChanges() {
  // "Сохранение" wrote it all and nothing changed since: leaving keeps it without a question.
  TFldsRec* rec = GetRecord();
  const TFldRec* prz = rec ? rec->FindField(QStringLiteral("Prz")) : nullptr;
  if (FSaved && rec && !rec->Modified() && !Formula->eText->document()->isModified() && prz &&
      quint32(prz->GetAsInteger()) == CheckedPrz())
    return IDYES;
  return TChildFormAvto::AskSaveChanges();
}

void TFormNU::WriteBody(TFldsRec* Rec) {
  auto* table = dynamic_cast<TTableRec*>(Rec);
  if (!table) return;
  const QString text = Formula->eText->toPlainText();
  QByteArray body = text.trimmed().isEmpty() ? QByteArray() : text.toUtf8();
  table->WriteBlob(QStringLiteral("Body"), body);
}

void TFormNU::nCheckClick() {
  if (!IsEditMode(Mode)) return;
  if (!CheckBeforeSave() || !ValidateRecord()) return;
  if (!SaveRecord(Mode, GetRecord())) return;
  WriteBody(GetRecord());
  Formula->eText->document()->setModified(false);
  Formula->UpdateStatusBar();
  SetMode(actChange);
  SetModified(true);
}
