/*
 * Shows and edits the calculated values of an estimate: sums derived by an operation, an argument,
 * attributes and an optional formula. The list builds its whole query itself, ordered as the
 * calculator works, and can hide lines without sums. In the edit window, choosing a code fills the
 * line from the code reference; the attributes stay in their check list until CheckBeforeSave
 * moves them into the record, and the formula stays in its memo until WriteBody stores it once the
 * row is saved. RefreshFromCode lets the user choose which parameters to copy again from the
 * reference, changing the line in memory only.
 */
#include "GridSmLst.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormSoder.h"
#include "FormTemplHdr.h"
#include "FormulaPage.h"
#include "LookupWithName.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SmNu.h"
#include "SmRec.h"
#include "SmRefs.h"
#include "SmSection.h"
#include "SqlUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

// ==== the list ====

TGridSmLst::TGridSmLst(QWidget* Parent) : TGridInhList(Parent) {
  setObjectName(QStringLiteral("GridSmLst"));
  DesignCaption = QStringLiteral("Вычисляемые значения");
  setWindowTitle(DesignCaption);
  KeyFields = QStringLiteral("LstKey");
  EditFormClass = TFormClass::Of<TFormSmLst>();
  // The subtype tells apart the two column layouts of GetColumns, with and without the machine
  // sums.
  SetFormSubType(SmWithMachines() ? QStringLiteral("1") : QStringLiteral("0"));
  auto* bar = new QToolBar(PanelGrid);
  bar->setObjectName(QStringLiteral("pCheckBar"));
  bar->setMovable(false);
  pCheck = new QWidget(bar);
  pCheck->setObjectName(QStringLiteral("pCheck"));
  auto* l = new QHBoxLayout(pCheck);
  l->setContentsMargins(4, 0, 4, 0);
  cbNull = new QCheckBox(QStringLiteral("Не показывать нулевые суммы"), pCheck);
  cbNull->setObjectName(QStringLiteral("cbNull"));
  // Ticked before the signal is connected, so that building the window does not reopen the list.
  cbNull->setChecked(true);
  l->addWidget(cbNull);
  bar->addWidget(pCheck);
  PanelGrid->addToolBar(Qt::TopToolBarArea, bar);
  connect(cbNull, &QCheckBox::toggled, this, [this] { RunCommand([this] { Reopen(); }); });
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  CollectActions();
}

// Only an SmHdr owner has a line table here; for another owner the name comes back empty.
// BuildQuery names SmLst directly and does not use this result.
void TGridSmLst::GetLineTable(QString& Name) {
  QString owner;
  TFormSoder::GetOwnerTableName(Contents(), owner);
  Name = owner.compare(QLatin1String("SmHdr"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SmLst") : QString();
}

int TGridSmLst::Execute() {
  pCheck->setVisible(GetEstimateKey() != 0);
  return TGridInhList::Execute();
}

// Passes 0 as the default, the number that BuildQuery treats as the header's own values rather
// than those of a section.
int TGridSmLst::GetDefaultSection() {
  const TSmSection* s = EstimateSection();
  return SectionOfSet(s ? s->IssueLstSet : 0, 0);
}

TFldsRec* TGridSmLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmLstRec(qSelect->DatabaseName());
}

void TGridSmLst::GetColumns(QStringList& List) {
  List.clear();
  // Iss and LstName are not stored columns but aliases made in BuildQuery, so renaming them there
  // empties these two columns.
  List << QStringLiteral("Раздел;Iss;7") << QStringLiteral("Наименование;InSmeta;50") << QStringLiteral("Вид;LstName;7")
       << QStringLiteral("№;CalcNum;3") << QStringLiteral("О;Operation;2") << QStringLiteral("Аргумент;Argument;9")
       << QStringLiteral("Сборник;bNum;10") << QStringLiteral("Сумма;AllSum;8") << QStringLiteral("От Суммы;BaseSum;10")
       << QStringLiteral("В т.ч.ЗП;ZpSum;8");
  if (SmWithMachines()) List << QStringLiteral("В т.ч.Маш.;MSum;10") << QStringLiteral("ЗП на Маш.;MZpSum;10");
}

// Replaces the SQL as a whole, so the select, join and table hooks of the base list have no part
// in the final text. LstName is empty for a MainSpr other than 6, 7 or 0.
void TGridSmLst::BuildQuery() {
  TFormDataSet::BuildQuery();
  const int k = GetEstimateKey();
  // The calculator's order: the sections' values (Ord k) by number, then the header's (k + 1).
  QStringList sql{QStringLiteral("SELECT Ls.*, Ls.IssNum Iss,"),
                  QStringLiteral("CAST(CASE Ls.MainSpr WHEN 6 THEN 'Налог   ' WHEN 7 THEN 'Начисл. ' WHEN 0 THEN 'Итог    ' END AS VARCHAR(10)) LstName,"),
                  QStringLiteral("CASE WHEN Ls.IssNum>0 THEN Ls.HdrCode ELSE Ls.HdrCode+1 END Ord"),
                  QStringLiteral("FROM SmLst Ls")};
  // Lines with a negative IssNum never reach the list, whichever section is selected.
  QString where = QStringLiteral("Ls.IssNum>=0");
  if (k != 0) {
    where += QStringLiteral(" AND Ls.HdrCode=") + SqlIntLiteral(k);
    // A selected section of 0 adds no condition, so the header's values and those of all sections
    // are shown together.
    if (const int s = GetSelectedSection(); s != 0) where += QStringLiteral(" AND Ls.IssNum=") + SqlIntLiteral(s);
    // A line stays if either its sum or its wages differ from zero, with null counted as zero.
    // Machine sums are not tested: a line with only MSum filled is hidden.
    if (cbNull->isChecked()) where += QStringLiteral(" AND (COALESCE(Ls.AllSum,0)<>0 OR COALESCE(Ls.ZpSum,0)<>0)");
  } else {
    where += QStringLiteral(" AND 1=0");
  }
  sql << QStringLiteral("WHERE ") + where << QStringLiteral("ORDER BY Ls.HdrCode,Ord,Ls.IssNum,Ls.CalcNum");
  qSelect->SQL().Assign(sql);
}

void TGridSmLst::CheckAction(int& Action, const Variant& Key) {
  // The base may change Action, so it is tested only afterwards.
  TGridInhList::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  // A new line starts as kind 7, shown as "Начисл." in the list, until a chosen code brings its
  // own kind.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("MainSpr"))) f->SetAsInteger(7);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("IssNum")); f && f->GetAsInteger() == 0) f->SetAsInteger(GetDefaultSection());
}

void TGridSmLst::TemplBtnClick() {
  CopyFromTemplate([](TFormTemplHdr& Form, int Hdr, int Templ) { Form.CopyTemplateCalcValues(Hdr, Templ); });
}

// ==== the edit window ====

namespace {

TFldEdit* NumEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->SetFieldName(QString::fromLatin1(Field));
  e->IsNumeric = true;
  return e;
}

}  // namespace

TFormSmLst::TFormSmLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSmLst"));
  DesignCaption = QStringLiteral("Вычисляемое значение");
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  auto* main = new QWidget(Pages);
  auto* mv = new QVBoxLayout(main);
  gMain = new QGroupBox(QStringLiteral(" Основные "), main);
  auto* form = new QFormLayout(gMain);
  EMainCode = NewFldRefLookup(gMain, QStringLiteral("EMainCode"), QStringLiteral("MainCode"), 80);
  EMainCode->SetSysNo(kSmNuRef);
  EMainCode->Required = true;
  form->addRow(QStringLiteral("Код"), LookupWithName(EMainCode));
  eOper = new TFldComboBox(gMain);
  eOper->setObjectName(QStringLiteral("eOper"));
  eOper->SetFieldName(QStringLiteral("Operation"));
  eOper->SetChoiceList({QStringLiteral("%"), QStringLiteral("="), QStringLiteral("*"), QStringLiteral("/")});
  form->addRow(QStringLiteral("Операция"), eOper);
  eArg = NumEdit(gMain, "eArg", "Argument");
  form->addRow(QStringLiteral("Аргумент"), eArg);
  clbPrz = new QListWidget(gMain);
  clbPrz->setObjectName(QStringLiteral("clbPrz"));
  clbPrz->setMaximumHeight(90);
  form->addRow(QStringLiteral("Признаки"), clbPrz);
  ebNum = NumEdit(gMain, "ebNum", "bnum");
  form->addRow(QStringLiteral("Сборник"), ebNum);
  eCalcNum = NumEdit(gMain, "eCalcNum", "CalcNum");
  form->addRow(QStringLiteral("Порядок вычисления"), eCalcNum);
  eInSmeta = new TFldEdit(gMain);
  eInSmeta->setObjectName(QStringLiteral("eInSmeta"));
  eInSmeta->SetFieldName(QStringLiteral("InSmeta"));
  form->addRow(QStringLiteral("Наименование"), eInSmeta);
  eIssNum = new TFldComboBox(gMain);
  eIssNum->setObjectName(QStringLiteral("eIssNum"));
  eIssNum->SetFieldName(QStringLiteral("IssNum"));
  eIssNum->SetStyle(csDropDownList);
  eIssNum->SetIsNumeric(true);
  eIssNum->Required = true;
  form->addRow(QStringLiteral("Раздел"), eIssNum);
  mv->addWidget(gMain);
  auto* results = new QGroupBox(QStringLiteral(" Результаты "), main);
  auto* rf = new QFormLayout(results);
  eAllSum = NumEdit(results, "eAllSum", "AllSum");
  eBaseSum = NumEdit(results, "eBaseSum", "BaseSum");
  eZpSum = NumEdit(results, "eZpSum", "ZpSum");
  eCalced = new TFldCheckBox(results);
  eCalced->setObjectName(QStringLiteral("eCalced"));
  eCalced->setText(QStringLiteral("Вычислено вручную"));
  eCalced->SetFieldName(QStringLiteral("Calced"));
  rf->addRow(QStringLiteral("Сумма"), eAllSum);
  rf->addRow(QStringLiteral("От суммы"), eBaseSum);
  rf->addRow(QStringLiteral("В т.ч. зарплата"), eZpSum);
  rf->addRow(eCalced);
  mv->addWidget(results);
  gMachines = new QGroupBox(QStringLiteral(" В т.ч. машины и оборудование "), main);
  auto* mf = new QFormLayout(gMachines);
  eMSum = NumEdit(gMachines, "eMSum", "MSum");
  eMZpSum = NumEdit(gMachines, "eMZpSum", "MZpSum");
  mf->addRow(QStringLiteral("Сумма"), eMSum);
  mf->addRow(QStringLiteral("В т.ч. зарплата"), eMZpSum);
  mv->addWidget(gMachines);
  gMachines->setVisible(SmWithMachines());
  Pages->addTab(main, QStringLiteral("Основные"));
  Formula = new TFormulaPage(Pages);
  Pages->addTab(Formula, QStringLiteral("Формула"));
  // Lets the formula page bring itself to the front, since it does not know the tabs that hold it.
  Formula->OnShowPage = [this] { Pages->setCurrentWidget(Formula); };
  Formula->OnSave = [this] { nCheckClick(); };
  AddControl(Pages, 1);
  BtnRefresh = new QPushButton(QStringLiteral("Обновить"), PanelBtn);
  BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
  BtnRefresh->setToolTip(QStringLiteral("Обновить параметры из справочника вычисляемых значений"));
  if (auto* bl = qobject_cast<QBoxLayout*>(PanelBtn->layout())) bl->insertWidget(0, BtnRefresh);
  connect(BtnRefresh, &QPushButton::clicked, this, [this] { BtnRefreshClick(); });
  // The clicked signal comes from the user only; setting the box from the record in BindControls
  // does not run the handler.
  connect(eCalced, &QCheckBox::clicked, this, [this] { eCalcedClick(); });
  EMainCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EMainCodeUpdateRecord(); };
  connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
    // The first page is left in add and copy modes only with a code chosen.
    if (Index != 0 && ModeIn(Mode, {actAdd, actCopy}) && FieldIntOf(GetRecord(), QStringLiteral("MainCode")) == 0) {
      // Signals are blocked so that going back to the first page is not reported as another page
      // change.
      const QSignalBlocker block(Pages);
      Pages->setCurrentIndex(0);
    }
  });
  resize(520, 600);
}

// The five sums can be typed only while the line is marked as calculated by hand; otherwise they
// are read-only.
void TFormSmLst::SetSumsEditable(bool Value) {
  for (TFldEdit* e : {eAllSum, eBaseSum, eZpSum, eMSum, eMZpSum}) e->setReadOnly(!Value);
}

// MainSpr has no control of its own in the window; the group title is where its kind is shown.
void TFormSmLst::ShowKindCaption() {
  gMain->setTitle(QLatin1Char(' ') + SmKindName(FieldIntOf(GetRecord(), QStringLiteral("MainSpr"))) + QLatin1Char(' '));
}

// Fills the check list only and leaves the record alone. The attributes are a bit mask, kept in a
// signed field and handled here as unsigned.
void TFormSmLst::LoadAttributes(int Prz) {
  auto* table = dynamic_cast<TTableRec*>(GetRecord());
  FillAttributeList(clbPrz, table ? table->DatabaseName() : CurrentDatabaseName(), quint32(Prz));
}

void TFormSmLst::BindControls() {
  // Only a list derived from TGridInhList can supply the sections; without one the combo box is
  // left with no choices.
  QStringList choices;
  if (auto* list = qobject_cast<TGridInhList*>(ListWindow.data())) list->FillSectionChoices(choices);
  eIssNum->SetChoiceList(choices);
  TChildFormAvto::BindControls();
  // Follows the base's binding, because the stored Calced flag decides whether the sums are open
  // for typing.
  SetSumsEditable(FieldIntOf(GetRecord(), QStringLiteral("Calced")) == 1);
  LoadAttributes(FieldIntOf(GetRecord(), QStringLiteral("Prz")));
  // A line being added has no stored formula yet; its formula arrives from the reference when a
  // code is chosen.
  if (Mode != actAdd) Formula->ShowFormula(dynamic_cast<TTableRec*>(GetRecord()));
  ShowKindCaption();
}

void TFormSmLst::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool editing = IsEditMode(Mode);
  Formula->SetEditable(editing);
  // The code is fixed once the line exists. Later changes in the reference are brought in by
  // BtnRefreshClick instead.
  EMainCode->setEnabled(ModeIn(Mode, {actAdd, actCopy}));
  BtnRefresh->setEnabled(editing);
  if (ModeIn(Mode, {actAdd, actCopy})) EMainCode->setFocus();
  else if (Mode == actChange) eInSmeta->setFocus();
}

void TFormSmLst::FormShow() {
  TChildFormAvto::FormShow();
  Formula->PrepareOnShow();
}

void TFormSmLst::eCalcedClick() {
  // Posted at once, so that the record agrees with the box if BindControls runs again, as it does
  // after a refresh.
  eCalced->PostToField();
  SetSumsEditable(eCalced->isChecked());
}

// Copies the code's values only while adding or copying, so looking at or changing an existing
// line does not overwrite what was edited in it. If the code cannot be read, the line's values
// stay as they were.
void TFormSmLst::EMainCodeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  if (rec && ModeIn(Mode, {actAdd, actCopy})) {
    TSMNURef* ref = CalcCodeRef();
    if (ref && ref->ReadByCode(Variant(FieldIntOf(rec, QStringLiteral("MainCode"))))) {
      TFldsRec* code = ref->Record();
      // A value is copied only when both records have the field; a missing one is passed over
      // silently.
      auto set = [&](const char* To, const char* From) {
        TFldRec* t = rec->FindField(QLatin1String(To));
        const TFldRec* f = code ? code->FindField(QLatin1String(From)) : nullptr;
        if (t && f) t->AssignValue(*f);
      };
      set("MainSpr", "NuType");
      set("InSmeta", "NameInDoc");
      set("Operation", "Operation");
      set("Argument", "Argument");
      eInSmeta->ShowFieldValue();
      eOper->SetRecord(rec);
      eArg->ShowFieldValue();
      // The code's attributes go to the check list, not to the record; CheckBeforeSave collects
      // them. The formula likewise goes to the memo and is stored by WriteBody.
      LoadAttributes(FieldIntOf(code, QStringLiteral("Prz")));
      Formula->ShowFormula(dynamic_cast<TTableRec*>(code));
    }
  }
  ShowKindCaption();
}

bool TFormSmLst::CheckBeforeSave() {
  // The controls first: leaving the code may still bring the code's attributes.
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // The mask passes through a signed int: with only bit 31 set, 2147483648 is stored as
  // -2147483648, and LoadAttributes turns it back into the same bits.
  const quint32 prz = CheckedAttributes(clbPrz);
  if (TFldsRec* rec = GetRecord())
    if (TFldRec* f = rec->FindField(QStringLiteral("Prz"))) f->SetAsInteger(static_cast<int>(prz));
  return true;
}

bool TFormSmLst::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  // Deleting skips the formula check, so a line whose formula is wrong can still be removed.
  return Mode == actDelete || Formula->CheckFormula();
}

// Writes the formula apart from the other fields, so the row has to be stored already. A memo
// holding only blanks counts as empty.
void TFormSmLst::WriteBody(TFldsRec* Rec) {
  auto* table = dynamic_cast<TTableRec*>(Rec);
  if (!table) return;
  const QString text = Formula->eText->toPlainText();
  // An emptied memo clears the stored formula, so that it no longer runs.
  QByteArray body = text.trimmed().isEmpty() ? QByteArray() : text.toUtf8();
  table->WriteBlob(QStringLiteral("Body"), body);
}

void TFormSmLst::AfterSave(int SaveMode, TFldsRec* Rec) {
  TChildFormAvto::AfterSave(SaveMode, Rec);
  // After a deletion there is no row left to hold the formula.
  if (SaveMode != actDelete) WriteBody(Rec);
}

// Saves from the formula page without closing the window. The checks run in the same order as for
// a normal save: attributes are collected first, then the formula is tested, and a failure leaves
// everything unsaved.
void TFormSmLst::nCheckClick() {
  if (!IsEditMode(Mode)) return;
  if (!CheckBeforeSave() || !ValidateRecord()) return;
  // The first save uses the window's mode and may insert the line. Once FSaved is set, further
  // saves are changes, so pressing save twice while adding does not insert the line twice.
  if (!SaveRecord(FSaved ? int(actChange) : Mode, GetRecord())) return;
  FSaved = true;
  WriteBody(GetRecord());
  Formula->eText->document()->setModified(false);
  Formula->UpdateStatusBar();
  // The line now exists, so the window goes on as a change: the code is locked and the formula can
  // still be edited.
  SetMode(actChange);
}

// Changes the record and the controls only; nothing is stored until the user saves.
void TFormSmLst::BtnRefreshClick() {
  auto* table = dynamic_cast<TTableRec*>(GetRecord());
  if (!table) return;
  QByteArray body;
  bool formula = false;
  if (!RefreshFromCode(*table, body, &formula)) return;
  BindControls();
  // Must follow BindControls, which shows the line's stored formula again and would replace the
  // new text. A code without a formula leaves one blank, which WriteBody treats as empty and so
  // clears the stored formula.
  if (formula) Formula->eText->setPlainText(body.isEmpty() ? QStringLiteral(" ") : QString::fromUtf8(body));
  Formula->UpdateStatusBar();
}

// ==== the refresh dialog ====

TFormRefreshLst::TFormRefreshLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRefreshLst"));
  DesignCaption = QStringLiteral("Обновить из справочника ");
  // The dialog has no record to store; RefreshFromCode reads the answer from its check boxes.
  WritesRecord = false;
  auto* panel = new QWidget(this);
  auto* v = new QVBoxLayout(panel);
  auto box = [&](const char* Name, const char* Text, bool Checked) {
    auto* c = new QCheckBox(QString::fromUtf8(Text), panel);
    c->setObjectName(QString::fromLatin1(Name));
    c->setChecked(Checked);
    v->addWidget(c);
    return c;
  };
  ChkOper = box("ChkOper", "    Операцию", true);
  ChkArg = box("ChkArg", "    Аргумент", true);
  ChkPrz = box("ChkPrz", "    Признаки", true);
  // Off by default, so a name edited in the line survives a refresh unless the user asks for it.
  ChkName = box("ChkName", "Наименование", false);
  ChkAll = box("ChkAll", "Всё", false);
  ChkFrml = box("ChkFrml", "Формулу", true);
  AddControl(panel, 1);
  connect(ChkAll, &QCheckBox::clicked, this, [this] { ChkAllClick(); });
}

// Ticking "Всё" ticks the five boxes and locks them. Clearing it unlocks them but leaves them
// ticked, as the earlier choice is not remembered.
void TFormRefreshLst::ChkAllClick() {
  const bool all = ChkAll->isChecked();
  for (QCheckBox* c : {ChkOper, ChkArg, ChkPrz, ChkName, ChkFrml}) {
    if (all) c->setChecked(true);
    c->setEnabled(!all);
  }
}

// Returns false with Line and Stream untouched when the dialog is cancelled, nothing is ticked or
// the code is not in the reference. The line's kind, MainSpr, is not among the refreshed values.
bool RefreshFromCode(TTableRec& Line, QByteArray& Stream, bool* FormulaTaken) {
  if (FormulaTaken) *FormulaTaken = false;
  TFormRefreshLst dialog;
  dialog.SetMode(actChange);
  if (dialog.ShowModal() != mrOk) return false;
  // ChkAll needs no test of its own, because clicking it ticks the other five.
  if (!dialog.ChkOper->isChecked() && !dialog.ChkArg->isChecked() && !dialog.ChkPrz->isChecked() && !dialog.ChkName->isChecked() &&
      !dialog.ChkFrml->isChecked())
    return false;
  TSMNuRec code(CurrentDatabaseName());
  code.ClearValues();
  // The code is the only value set before Read, which looks the row up by it; the copies below
  // rely on that row.
  code.FindField(QStringLiteral("Code"))->SetAsInteger(FieldIntOf(Line, QStringLiteral("MainCode")));
  if (!code.Read()) {
    ShowMessage(QStringLiteral("Код отсутствует в справочнике!"));
    return false;
  }
  auto copy = [&](const char* To, const char* From) {
    TFldRec* t = Line.FindField(QLatin1String(To));
    const TFldRec* f = code.FindField(QLatin1String(From));
    if (t && f) t->AssignValue(*f);
  };
  if (dialog.ChkOper->isChecked()) copy("Operation", "Operation");
  if (dialog.ChkArg->isChecked()) copy("Argument", "Argument");
  if (dialog.ChkPrz->isChecked()) copy("Prz", "Prz");
  if (dialog.ChkName->isChecked()) copy("InSmeta", "NameInDoc");
  if (dialog.ChkFrml->isChecked()) {
    code.ReadBlob(QStringLiteral("Body"), Stream);
    // Tells an empty formula from one not asked for: with true and an empty Stream the caller
    // clears its formula, with false it keeps it.
    if (FormulaTaken) *FormulaTaken = true;
  }
  return true;
}
