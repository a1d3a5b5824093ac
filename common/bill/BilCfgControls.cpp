/*
 * Moves billing configuration between the settings store, the current arm and the controls of a
 * settings page. The builders name each control with one leading letter followed by its field
 * name, so that mid(1) gives the field back. PickPlace relies on this rule to find the record
 * field that belongs to an edit, so a control named otherwise would write to the wrong field or to
 * none.
 */
#include "BilCfgControls.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbSqlIniFile.h"
#include "BilPlaces.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "Firm.h"
#include "FldEdit.h"
#include "TableRec.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kPlace = QStringLiteral("Place");
const QString kBoot = QStringLiteral("Boot");
}  // namespace

// A missing key reads as an empty string. UnquotePlace is the counterpart of QuotePlace in
// WritePlaceSetting, so places should be read and written through this pair.
QString ReadPlaceSetting(TAmbSqlIniFile* Store, const char* Key) { return UnquotePlace(Store->ReadString(kPlace, QLatin1String(Key), QString())); }

QString ReadPlaceListSetting(TAmbSqlIniFile* Store, const char* Key) { return ResolvePlaceList(ReadPlaceSetting(Store, Key)); }

void WritePlaceSetting(TAmbSqlIniFile* Store, const char* Key, const QString& Value) {
  Store->WriteString(kPlace, QLatin1String(Key), QuotePlace(Value));
}

// The firm's names replace the stored ones, each on its own and only when not blank: with FIO
// filled and BuhFIO blank, the head comes from the firm and the chief accountant from the store.
// Both go to the current arm; only the "Answer" value is returned.
QString LoadBillSignatories(TAmbSqlIniFile* Store) {
  QString head = Store->ReadString(kBoot, QStringLiteral("Boss"), QString());
  QString chief = Store->ReadString(kBoot, QStringLiteral("GlBuh"), QString());
  TFirmAttr attr;
  if (CurrentFirmCode() != 0 && attr.Load(CurrentFirmCode())) {
    if (attr.HasFIO && !attr.FIO.trimmed().isEmpty()) head = attr.FIO.trimmed();
    if (attr.HasBuhFIO && !attr.BuhFIO.trimmed().isEmpty()) chief = attr.BuhFIO.trimmed();
  }
  if (TCustomArm* arm = CurrentArm()) {
    arm->HeadName = head;
    arm->ChiefAccName = chief;
  }
  return Store->ReadString(kBoot, QStringLiteral("Answer"), QString());
}

// The names go to the current arm as well as to the store, so reports that take them from the arm,
// as the Excel act does, use them without another load.
void SaveBillSignatories(const QString& Head, const QString& ChiefAccountant, const QString& Responsible) {
  if (TCustomArm* arm = CurrentArm()) {
    arm->HeadName = Head;
    arm->ChiefAccName = ChiefAccountant;
  }
  WriteSettingString(kBoot, QStringLiteral("Boss"), Head, QString());
  WriteSettingString(kBoot, QStringLiteral("GlBuh"), ChiefAccountant, QString());
  WriteSettingString(kBoot, QStringLiteral("Answer"), Responsible, QString());
}

TAmbFldRefLookup* AddCfgLookup(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name, QLabel** LabelOut) {
  auto* label = new QLabel(Caption, Parent);
  // For "EPlacePayIn" the label is "LPlacePayIn", the field "PlacePayIn" and the display
  // "EPlacePayInName".
  label->setObjectName(QStringLiteral("L") + Name.mid(1));
  auto* edit = new TAmbFldRefLookup(Parent);
  edit->setObjectName(Name);
  edit->SetFieldName(Name.mid(1));
  edit->SetLabelControl(label);
  edit->setFixedWidth(90);
  auto* display = new TAmbLabel(Parent);
  display->setObjectName(Name + QStringLiteral("Name"));
  display->SetBevelInner(bvLowered);
  display->setMinimumWidth(160);
  edit->SetDisplayControl(display);
  Grid->addWidget(label, Row, 0);
  Grid->addWidget(edit, Row, 1);
  Grid->addWidget(display, Row, 2);
  if (LabelOut) *LabelOut = label;
  return edit;
}

TFldEdit* AddCfgListEdit(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(QStringLiteral("L") + Name.mid(1));
  auto* edit = new TFldEdit(Parent);
  edit->setObjectName(Name);
  edit->SetFieldName(Name.mid(1));
  edit->SetLabelControl(label);
  edit->SetButtonEditStyle(AmbBESCustom);
  Grid->addWidget(label, Row, 0);
  // The edit spans columns 1 and 2, as it has no display label to fill the third.
  Grid->addWidget(edit, Row, 1, 1, 2);
  return edit;
}

// Prefix goes after the leading "E": "X" gives the edits "EXPlacePayIn" and "EXFltPlaceBillOut",
// so groups with different prefixes keep separate fields. Both edits are returned through the
// reference parameters.
QGroupBox* AddPlaceGroup(QWidget* Parent, QVBoxLayout* Rows, const QString& Caption, const QString& Name, const QString& Prefix,
                         TAmbFldRefLookup*& PayIn, TFldEdit*& BillOut) {
  auto* box = new QGroupBox(Caption, Parent);
  box->setObjectName(Name);
  auto* grid = new QGridLayout(box);
  grid->setColumnStretch(2, 1);
  PayIn = AddCfgLookup(box, grid, 0, QStringLiteral("Рабочее место по платежу"), QStringLiteral("E") + Prefix + QStringLiteral("PlacePayIn"));
  BillOut = AddCfgListEdit(box, grid, 1, QStringLiteral("Доступные рабочие места по счетам"),
                        QStringLiteral("E") + Prefix + QStringLiteral("FltPlaceBillOut"));
  Rows->addWidget(box);
  return box;
}

void PickPlace(TFldEdit* Edit, TTableRec& Rec) {
  TCustomRef* ref = WorkplaceRef();
  if (!ref || !Edit) return;
  const QString list = Edit->text();
  Variant key;
  // The selection starts from the last place in the list: "3, 7" gives "7", and an empty list an
  // empty text.
  QString text = list.section(QLatin1Char(','), -1).trimmed();
  QString name;
  // A cancelled selection or a null key leaves both the edit and the record as they were.
  if (!ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull()) return;
  // The pick is joined to the full list, not to the last item alone; the key stands in when the
  // selection returns no text.
  const QString joined = AppendPlace(list, text.isEmpty() ? key.ToString() : text);
  Edit->setText(joined);
  // The record gets the same text as the edit, so the two do not drift apart.
  Rec.FieldByName(Edit->objectName().mid(1))->SetAsString(joined);
}
