/*
 * Edits the header of one estimate section: number, name, type of work and coefficient. The name
 * box is a plain combo not bound to a field, so BindControls fills it and CheckBeforeSave copies
 * it back to the record. When adding, leaving the number box fetches the type and coefficient for
 * that number. CheckBeforeSave refuses a new number that is not positive or already taken. The
 * list of used names is read in the constructor and stored again by FormClose after OK.
 */
#include "FormIssHdr.h"

#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ShellSettings.h"
#include "SmSection.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>

namespace {

const QString kNameSection = QStringLiteral("FormIssHdr");
const QString kNameKey = QStringLiteral("NameSet");

// Names as the settings store keeps them: separated by commas, quoted when they hold a comma,
// a blank or a quote.
QString ToCommaText(const QStringList& List) {
  // Quotes inside a name are doubled: a "b" is written as "a ""b""". An empty name is quoted
  // because FromCommaText reads nothing after a final comma and would lose it at the end of the
  // list.
  QStringList out;
  for (const QString& s : List) {
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char('"')) || s.isEmpty())
      out << QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    else out << s;
  }
  return out.join(QLatin1Char(','));
}

// Each turn reads one item and steps over its comma, so "a, b",c gives a, b and then c. A doubled
// quote yields one, text between a closing quote and the comma is dropped, and an unclosed quote
// runs to the end.
QStringList FromCommaText(const QString& Text) {
  QStringList out;
  int i = 0;
  const int n = Text.size();
  while (i < n) {
    QString item;
    if (Text[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (Text[i] == QLatin1Char('"')) {
          if (i + 1 < n && Text[i + 1] == QLatin1Char('"')) {
            item += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += Text[i++];
      }
      while (i < n && Text[i] != QLatin1Char(',')) ++i;
    } else {
      while (i < n && Text[i] != QLatin1Char(',')) item += Text[i++];
    }
    out << item;
    ++i;
  }
  return out;
}

}  // namespace

TFormIssHdr::TFormIssHdr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormIssHdr"));
  DesignCaption = QStringLiteral("Раздел");
  // Written on OK only: a new section is not stored when the window opens, nor locked.
  NoModeCheck = true;
  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  IssNum = new TFldEdit(panel);
  IssNum->setObjectName(QStringLiteral("IssNum"));
  IssNum->SetFieldName(QStringLiteral("IssNum"));
  IssNum->IsNumeric = true;
  eName = new QComboBox(panel);
  eName->setObjectName(QStringLiteral("eName"));
  eName->setEditable(true);
  eName->setInsertPolicy(QComboBox::NoInsert);
  eName->setMaxVisibleItems(kMaxNames);
  eName->setMinimumWidth(320);
  CbWrkType = new TFldComboBox(panel);
  CbWrkType->setObjectName(QStringLiteral("CbWrkType"));
  CbWrkType->SetFieldName(QStringLiteral("WrkType"));
  CbWrkType->SetStyle(csDropDownList);
  CbWrkType->SetChoiceList({QStringLiteral("Все;0"), QStringLiteral("Монтаж/Демонтаж;1"), QStringLiteral("Наладка;2")});
  CbWrkType->SetIsNumeric(true);
  eCft = new TFldEdit(panel);
  eCft->setObjectName(QStringLiteral("eCft"));
  eCft->SetFieldName(QStringLiteral("Cft"));
  eCft->IsNumeric = true;
  form->addRow(QStringLiteral("Номер раздела:"), IssNum);
  form->addRow(QStringLiteral("Наименование:"), eName);
  form->addRow(QStringLiteral("Тип работ:"), CbWrkType);
  form->addRow(QStringLiteral("Коэф. для работ:"), eCft);
  AddControl(panel, 1);
  IssNum->installEventFilter(this);
  try {
    if (TAmbIniFile* store = ShellSettingsStore()) eName->addItems(FromCommaText(store->ReadString(kNameSection, kNameKey, QString())));
  } catch (...) {
    // A failed read of the names leaves the list empty and does not stop the window from opening.
    eName->clear();
  }
}

// Looks in the record's own table and database when it is a TTableRec, and only among rows of the
// same HdrCode, so other headers may use the same number.
bool TFormIssHdr::IsSectionNumberFree(int Number) {
  auto* rec = dynamic_cast<TTableRec*>(GetRecord());
  TAmbQuery q;
  q.SetDatabaseName(rec ? rec->DatabaseName() : CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*) Cnt FROM ") + (rec ? rec->RecName() : QStringLiteral("SmIssues")),
                  QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(HdrCode), QStringLiteral("AND IssNum=") + SqlIntLiteral(Number)});
  // A query that fails counts as a taken number, so the save is refused.
  if (!TryRunQuery(&q, true)) return false;
  const bool free = q.Fields(0)->AsInteger() == 0;
  q.Close();
  return free;
}

void TFormIssHdr::BindControls() {
  TChildFormAvto::BindControls();
  const QString name = FieldTextOf(GetRecord(), QStringLiteral("Name")).trimmed();
  int at = -1;
  for (int i = 0; i < eName->count(); ++i)
    if (eName->itemText(i) == name) at = i;
  if (at < 0 && !name.isEmpty()) {
    // FormClose writes out the whole list, so adding the name here is what makes it last beyond
    // this window.
    eName->insertItem(0, name);
    at = 0;
  }
  // Needed even with no name: filling the combo made its first item current, and -1 clears that.
  eName->setCurrentIndex(at);
  eName->setEditText(name);
}

void TFormIssHdr::FormShow() {
  TChildFormAvto::FormShow();
  if (Mode != actDelete) eName->setFocus();
}

void TFormIssHdr::IssNumExit() {
  // Limited to adding, so the type and coefficient of a section being copied or changed are kept.
  if (Mode != actAdd || !GetRecord()) return;
  IssNum->PostToField();
  const int n = FieldIntOf(GetRecord(), QStringLiteral("IssNum"));
  if (TSmSection* s = EstimateSection()) {
    if (TFldRec* f = GetRecord()->FindField(QStringLiteral("Cft"))) f->SetAsFloat(s->GetWorkCoefficient(n));
    if (TFldRec* f = GetRecord()->FindField(QStringLiteral("WrkType"))) f->SetAsInteger(s->GetWorkType(n));
  }
  // The fields were set directly in the record, so both controls have to be told to show them.
  eCft->ShowFieldValue();
  CbWrkType->SetRecord(GetRecord());
}

bool TFormIssHdr::eventFilter(QObject* Watched, QEvent* Event) {
  // Runs before the box handles the event itself, so IssNumExit posts the typed number on its own;
  // the event then goes on to the base filter.
  if (Watched == IssNum && Event->type() == QEvent::FocusOut) IssNumExit();
  return TChildFormAvto::eventFilter(Watched, Event);
}

bool TFormIssHdr::CheckBeforeSave() {
  TFldsRec* rec = GetRecord();
  if (!rec) return false;
  if (TFldRec* f = rec->FindField(QStringLiteral("Name"))) f->SetAsString(eName->currentText().trimmed());
  if (Mode == actAdd || Mode == actCopy || Mode == actChange) {
    IssNum->PostToField();
    const int n = FieldIntOf(rec, QStringLiteral("IssNum"));
    const auto* table = dynamic_cast<TTableRec*>(rec);
    // When changing, the number saved earlier decides: 3 kept as 3 skips the test, which would
    // find the section's own row, while 3 made 5 is tested. With no saved value the test runs.
    const TFldRec* saved = table && table->FldsSav() ? table->FldsSav()->FindField(QStringLiteral("IssNum")) : nullptr;
    // A renumbered section carries its lines: onto a taken number it would merge two sections.
    const bool check = Mode != actChange || !saved || saved->GetAsInteger() != n;
    if (check) {
      if (n <= 0) {
        ShowMessage(QStringLiteral("Номером раздела должен быть больше 0."));
        IssNum->setFocus();
        return false;
      }
      if (!IsSectionNumberFree(n)) {
        ShowMessage(QStringLiteral("Уже есть запись с таким номером раздела."));
        IssNum->setFocus();
        return false;
      }
    }
  }
  return TChildFormAvto::CheckBeforeSave();
}

void TFormIssHdr::FormClose(TCloseAction& Action) {
  TChildFormAvto::FormClose(Action);
  if (ModalResult() != mrOk) return;
  const QString name = eName->currentText().trimmed();
  if (name.isEmpty()) return;
  QStringList names;
  for (int i = 0; i < eName->count(); ++i) names << eName->itemText(i);
  // A new name enters the list only once a section bearing it is opened again.
  for (int i = 1; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
      // The latest used name goes first: C picked from A, B, C gives C, A, B, and the cut to
      // kMaxNames then drops names from the far end.
      names.move(i, 0);
      break;
    }
  while (names.size() > kMaxNames) names.removeLast();
  if (TAmbIniFile* store = ShellSettingsStore()) store->WriteStringUnlessDefault(kNameSection, kNameKey, ToCommaText(names), QString());
}
