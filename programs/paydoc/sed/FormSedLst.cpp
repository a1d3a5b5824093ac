/*
 * Shows one treasury document for viewing or editing, with the payer and the recipient side by
 * side and each matched to a legal entity. Controls are bound to record fields by name, so edits
 * land in the record and the window itself keeps just the payer code it opened with and the
 * payer's account. BindControls sets that baseline, the lookups and buttons change the codes, and
 * ValidateRecord compares the payer with the baseline and leaves SQL in the record's CarryOver.
 * EditSedDocument ties the steps together and must set PlpCode before the record, because the
 * enabled state depends on it.
 */
#include "FormSedLst.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Firm.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "RefClass.h"
#include "SedRec.h"
#include "SqlUtils.h"
#include "UsrRights.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

// Builds a control of type T tied to a record field by name. T must offer SetFieldName; the object
// name and the field name are separate, as with ENUM_PP over NUM_PP.
template <class T>
T* Bound(QWidget* Parent, const QString& Name, const QString& Field) {
  auto* w = new T(Parent);
  w->setObjectName(Name);
  w->SetFieldName(Field);
  return w;
}

// A missing record, a missing field and a null all come back as 0, so callers treat 0 as "no
// code".
int IntOf(TFldsRec* Rec, const char* Field) {
  const TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// The text counterpart of IntOf: whatever is missing or null becomes an empty string, and the rest
// is trimmed.
QString TextOf(TFldsRec* Rec, const QString& Field) {
  const TFldRec* f = Rec ? Rec->FindField(Field) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

// Code 0 returns at once without a query. A code that has no row in Firm gives an empty account as
// well, which ValidateRecord later writes as NULL.
QString FirmAccount(int Code) {
  if (Code == 0) return {};
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Account FROM Firm WHERE code = ") + SqlIntLiteral(Code)});
  RunQuery(&q, true);
  const QString a = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  return a;
}

// The seven requisites of a side: label, the document's column (before its _PAY/_RCP suffix
// where it has one), the legal entity's field.
struct TSide {
  const char* Label;
  const char* Column;
  const char* Firm;
};
// One table serves both building the boxes and filling a new legal entity, so the two cannot drift
// apart. With the suffix _PAY the second row gives the column INN_PAY, the edit EINN_PAY and the
// legal entity's field Inn. The order here is the order of the rows on screen.
const TSide kSide[] = {{"Наименование", "CNAME", "Name"}, {"ИНН", "INN", "Inn"},          {"КПП", "KPP", "KPP"},
                       {"Р/Счет", "BS", "Account"},      {"Банк", "NAME_BIC", "NameBank"}, {"Кор/Счет", "BS_KS", "Kabank"},
                       {"Бик", "BIC", "MFO"}};

}  // namespace

TFormSedLst::TFormSedLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSedLst"));
  DesignCaption = QStringLiteral("Документ");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 2);

  auto* top = new QGridLayout;
  const auto label = [this](const char* Text) { return new QLabel(QString::fromUtf8(Text), PMain); };
  ENUM_PP = Bound<TFldEdit>(PMain, QStringLiteral("ENUM_PP"), QStringLiteral("NUM_PP"));
  EDATE_PP = Bound<TDateEdit>(PMain, QStringLiteral("EDATE_PP"), QStringLiteral("DATE_PP"));
  ESUM_PP = Bound<TFldEdit>(PMain, QStringLiteral("ESUM_PP"), QStringLiteral("SUM_PP"));
  eVID_PL = Bound<TFldComboBox>(PMain, QStringLiteral("eVID_PL"), QStringLiteral("VID_PL"));
  eVID_PL->SetStyle(csDropDownList);
  eVID_PL->SetIsNumeric(true);
  // Each entry pairs the shown text with the stored number, so "электронно" is kept as 3 and the
  // blank entry as 0.
  eVID_PL->SetChoiceList({QStringLiteral(";0"), QStringLiteral("почтой;1"), QStringLiteral("телеграфом;2"),
                          QStringLiteral("электронно;3"), QStringLiteral("срочно;4")});
  EDATE_PP_IN = Bound<TDateEdit>(PMain, QStringLiteral("EDATE_PP_IN"), QStringLiteral("DATE_PP_IN"));
  EDATE_PP_SPS = Bound<TDateEdit>(PMain, QStringLiteral("EDATE_PP_SPS"), QStringLiteral("DATE_PP_SPS"));
  ENUM_SED = Bound<TFldEdit>(PMain, QStringLiteral("ENUM_SED"), QStringLiteral("NUM_SED"));
  EOkato = Bound<TFldEdit>(PMain, QStringLiteral("EOkato"), QStringLiteral("Okato"));
  EKBKDst = Bound<TFldEdit>(PMain, QStringLiteral("EKBKDst"), QStringLiteral("KBKDst"));
  EKBKDst->SetButtonEditStyle(TAmbButtonEditStyle(1));
  EKBK = Bound<TFldEdit>(PMain, QStringLiteral("EKBK"), QStringLiteral("KBK"));
  EKBK->SetButtonEditStyle(TAmbButtonEditStyle(1));
  top->addWidget(label("№ Документа"), 0, 0);
  top->addWidget(ENUM_PP, 0, 1);
  top->addWidget(label("Дата документа"), 0, 2);
  top->addWidget(EDATE_PP, 0, 3);
  top->addWidget(label("Сумма"), 0, 4);
  top->addWidget(ESUM_PP, 0, 5);
  top->addWidget(label("Вид платежа"), 1, 0);
  top->addWidget(eVID_PL, 1, 1);
  top->addWidget(label("Поступило в банк"), 1, 2);
  top->addWidget(EDATE_PP_IN, 1, 3);
  // The first letter is a Latin C, as the treasury's form has it.
  top->addWidget(new QLabel(QStringLiteral("Cписано со счета"), PMain), 1, 4);
  top->addWidget(EDATE_PP_SPS, 1, 5);
  top->addWidget(label("Казначейский №"), 2, 0);
  top->addWidget(ENUM_SED, 2, 1);
  top->addWidget(label("ОКАТО"), 2, 2);
  top->addWidget(EOkato, 2, 3);
  top->addWidget(label("КБК назначения"), 3, 0);
  top->addWidget(EKBKDst, 3, 1, 1, 2);
  top->addWidget(label("КБК"), 3, 3);
  top->addWidget(EKBK, 3, 4, 1, 2);
  v->addLayout(top);

  // Ref and Btn are references to the window's own pointers, so one call both builds a box and
  // sets the members that the signal connections further down rely on. The seven requisites take
  // grid rows 0 to 6, the correspondent row 7 and the button row 8.
  const auto side = [&](const char* Title, const char* Suffix, const char* Lookup, const char* LookupField,
                        const char* Button, TAmbFldRefLookup*& Ref, QPushButton*& Btn) {
    auto* box = new QGroupBox(QString::fromUtf8(Title), PMain);
    auto* g = new QGridLayout(box);
    int row = 0;
    for (const TSide& s : kSide) {
      const QString col = QString::fromLatin1(s.Column) + QString::fromLatin1(Suffix);
      g->addWidget(new QLabel(QString::fromUtf8(s.Label), box), row, 0);
      g->addWidget(Bound<TFldEdit>(box, QStringLiteral("E") + col, col), row, 1, 1, 2);
      ++row;
    }
    g->addWidget(new QLabel(QStringLiteral("Корреспондент"), box), row, 0);
    Ref = NewFldRefLookup(box, QString::fromLatin1(Lookup), QString::fromLatin1(LookupField), 90, 160);
    Ref->SetSysNo(kFirmRef);
    // The display field and the use of a code are asked of the firm reference itself; without a
    // reference the lookup keeps its defaults.
    if (TCustomRef* firm = Ref->Ref()) {
      Ref->SetDisplayFieldName(firm->FieldName(RefRoleName));
      Ref->SetByShifr(firm->HasShifrField());
    }
    g->addWidget(Ref, row, 1);
    g->addWidget(Ref->DisplayControl(), row, 2);
    Btn = new QPushButton(QStringLiteral("В юр.лица"), box);
    Btn->setObjectName(QString::fromLatin1(Button));
    g->addWidget(Btn, row + 1, 1);
    return box;
  };
  auto* sides = new QHBoxLayout;
  sides->addWidget(side("Плательщик", "_PAY", "ePayCode", "PayCode", "BtnExpPay", ePayCode, BtnExpPay));
  sides->addWidget(side("Получатель", "_RCP", "eRecCode", "RecCode", "BtnExpRec", eRecCode, BtnExpRec));
  v->addLayout(sides);

  auto* purpose = new QGroupBox(QStringLiteral("Назначение"), PMain);
  auto* pl = new QVBoxLayout(purpose);
  EPURPOSE = Bound<TFldMemoEdit>(purpose, QStringLiteral("EPURPOSE"), QStringLiteral("PURPOSE"));
  EPURPOSE->setMaximumHeight(60);
  pl->addWidget(EPURPOSE);
  v->addWidget(purpose);
  auto* comm = new QHBoxLayout;
  comm->addWidget(label("Комментарий"));
  EComm = Bound<TFldEdit>(PMain, QStringLiteral("EComm"), QStringLiteral("Comm"));
  comm->addWidget(EComm);
  v->addLayout(comm);
  AddControl(PMain, 1);

  ECLR = Bound<TFldCheckBox>(PanelBtn, QStringLiteral("ECLR"), QStringLiteral("CLR"));
  ECLR->setText(QStringLiteral("Обработка в CLR"));
  lCorrect = new QLabel(PanelBtn);
  lCorrect->setObjectName(QStringLiteral("lCorrect"));
  if (auto* bl = qobject_cast<QBoxLayout*>(PanelBtn->layout())) {
    bl->insertWidget(0, ECLR);
    bl->insertWidget(1, lCorrect);
  }

  // The callbacks are attached after both boxes are built, since the side lambda is what creates
  // ePayCode and eRecCode.
  ePayCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ePayRecvUpdateRecord(true); };
  eRecCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ePayRecvUpdateRecord(false); };
  connect(BtnExpPay, &QPushButton::clicked, this, [this] { BtnExpPayClick(true); });
  connect(BtnExpRec, &QPushButton::clicked, this, [this] { BtnExpPayClick(false); });
  EKBKDst->OnButtonClick = [this](QObject*) { EKBKButtonClick(EKBKDst, "KBKDst"); };
  EKBK->OnButtonClick = [this](QObject*) { EKBKButtonClick(EKBK, "KBK"); };
  resize(860, 600);
}

// PMain and the controls in it go while this class is still whole, not later in the base
// destructor, when the members their callbacks use would be gone.
TFormSedLst::~TFormSedLst() {
  delete PMain;
  PMain = nullptr;
}

// Takes the payer code as the baseline that ValidateRecord compares with, and looks up that
// payer's account. CarryOver is emptied so that a record bound again does not bring along
// statements prepared earlier.
void TFormSedLst::BindControls() {
  TChildFormAvto::BindControls();
  FPayCodeShown = IntOf(Record, "PayCode");
  FPayAccount = FirmAccount(FPayCodeShown);
  if (auto* rec = dynamic_cast<TSedLstRec*>(Record)) rec->CarryOver.clear();
  switch (IntOf(Record, "FlgCorr")) {
    case 1: lCorrect->setText(QStringLiteral("Коррекция: Запись добавлена")); break;
    case 2: lCorrect->setText(QStringLiteral("Коррекция: Запись изменена")); break;
    case 3: lCorrect->setText(QStringLiteral("Коррекция: Запись удалена")); break;
    default: lCorrect->clear(); break;
  }
}

// Without a current database, or with one that keeps no rights, the answer is no. Otherwise the
// right must exist, be no group, have kind 2 and hold a value above 0.
bool TFormSedLst::MayExportFirm() {
  TAmbDatabase* db = CurrentDatabase();
  if (!db || !db->WithRights()) return false;
  const TUsrRight* r = db->Rights().FindRight(QStringLiteral("Справочники"), QStringLiteral("Экспорт в юр.лица из документа"));
  return r && r->IsGroup == false && r->Kind == 2 && r->GetIntValue() > 0;
}

// The base sets the general state first and the special rules follow, so they win. A linked
// payment order (PlpCode other than 0) locks both correspondents, and the type of payment is
// locked in every mode.
void TFormSedLst::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool editing = IsEditMode(Mode);
  SetControlEnabled(ePayCode, PlpCode == 0);
  SetControlEnabled(eRecCode, PlpCode == 0);
  const bool mayExport = editing && MayExportFirm();
  BtnExpPay->setEnabled(mayExport);
  BtnExpRec->setEnabled(mayExport);
  SetControlEnabled(eVID_PL, false);
  SetControlEnabled(ECLR, editing);
}

// Only the payer's account is kept, because it is the one carried over to the statement document.
// The enabled state is then worked out again for either side.
void TFormSedLst::ePayRecvUpdateRecord(bool Payer) {
  if (Payer) FPayAccount = FirmAccount(IntOf(Record, "PayCode"));
  ApplyModeToControls();
}

// Creates a legal entity from the requisites of one side, lets the user finish it in the
// reference's own window, and puts the new code into the document. Cancelling that window leaves
// the document as it was.
void TFormSedLst::BtnExpPayClick(bool Payer) {
  auto* ref = dynamic_cast<TRefClass*>(FirmRef());
  if (!Record || !ref) return;
  std::unique_ptr<TTableRec> firm = ref->CreateRecord();
  if (!firm) return;
  // Cleared before filling, so that fields the document knows nothing about start empty.
  firm->ClearValues();
  const QString suffix = Payer ? QStringLiteral("_PAY") : QStringLiteral("_RCP");
  for (const TSide& s : kSide)
    if (TFldRec* f = firm->FindField(QString::fromLatin1(s.Firm)))
      f->SetAsString(TextOf(Record, QString::fromLatin1(s.Column) + suffix));
  if (TFldRec* f = firm->FindField(QStringLiteral("Kind"))) f->SetAsInteger(0);
  if (!EditRefRecord(ref, actAdd, firm.get())) return;
  const TFldRec* code = firm->FindField(QStringLiteral("code"));
  if (!code || code->IsNull()) return;
  const QString field = Payer ? QStringLiteral("PayCode") : QStringLiteral("RecCode");
  if (TFldRec* f = Record->FindField(field)) f->SetAsInteger(code->GetAsInteger());
  (Payer ? ePayCode : eRecCode)->ShowFieldValue();
  // The account comes from the record just saved, which the user may have edited in the window, so
  // no further query is needed.
  if (Payer) {
    const TFldRec* acc = firm->FindField(QStringLiteral("Account"));
    FPayAccount = acc && !acc->IsNull() ? acc->GetAsString().trimmed() : QString();
  }
}

// The reference gives back an Id while the document stores the Shifr text, hence the second query.
// A cancelled choice, a null key or an empty Shifr leaves the field unchanged.
void TFormSedLst::EKBKButtonClick(TFldEdit* Edit, const char* Field) {
  TCustomRef* ref = CbcRef();
  if (!Record || !ref) return;
  Variant key;
  QString text = Edit->text().trimmed();
  if (!ref->SelectValue(key, text, true, true) || key.IsNull()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Shifr FROM CBCRef WHERE Id = ") + SqlIntLiteral(key.ToInt())});
  RunQuery(&q, true);
  const QString chosen = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  if (chosen.isEmpty()) return;
  if (TFldRec* f = Record->FindField(QString::fromLatin1(Field))) f->SetAsString(chosen);
  // The record already holds the new value; the edit is refreshed from it.
  Edit->ShowFieldValue();
}

// Asks for consent when the payer differs from the one the window opened with, and prepares the
// updates of the linked documents. A change of the recipient alone passes without a question. The
// statements are only stored here, to be run with the save.
bool TFormSedLst::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (Mode == actDelete) return true;
  const int pay = IntOf(Record, "PayCode");
  if (pay == FPayCodeShown) return true;
  if (!AskYesNo(QStringLiteral("При сохранении будут изменены корреспонденты ПП/Документа банковской выписки.\r\nПродолжть?"),
                QStringLiteral("Замена"), true))
    return false;
  const QString imp = TextOf(Record, QStringLiteral("ImpCode"));
  auto* rec = dynamic_cast<TSedLstRec*>(Record);
  // Without an import code there is nothing to find the linked documents by, so the document is
  // saved alone.
  if (!rec || imp.isEmpty()) return true;
  // A payer taken away becomes NULL, not 0, in the linked documents.
  const QString code = pay ? SqlIntLiteral(pay) : QStringLiteral("NULL");
  const QString where = QStringLiteral(" WHERE ImpCode = ") + SqlStrLiteral(imp) + QStringLiteral("::uuid");
  // Both updates find their rows by the import code. With payer 57 and no known account they set
  // CodePay = 57, KorrCode = 57 and KorrAcc = NULL; a longer account is cut to 20 characters.
  rec->CarryOver = {QStringLiteral("UPDATE plp SET CodePay = ") + code + where,
                    QStringLiteral("UPDATE BANKDORDER SET KorrCode = ") + code + QStringLiteral(", KorrAcc = ") +
                        (FPayAccount.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(FPayAccount.left(20))) + where};
  return true;
}

// The record is declared before the form and so outlives it, since locals are destroyed in reverse
// order. A document that cannot be read gives false without a window.
bool EditSedDocument(int Code, int Mode, int PlpCode) {
  TSedLstRec rec;
  if (!rec.ReadByKey(Variant(Code))) return false;
  TFormSedLst form;
  form.PlpCode = PlpCode;
  form.SetModeAndRecord(Mode, &rec);
  return form.ShowModal() == mrOk;
}
