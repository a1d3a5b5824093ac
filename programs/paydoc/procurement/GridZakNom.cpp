/*
 * Extends the nomenclature list and its edit form with OKDP and OKPD codes and with the order
 * number that an OKDP code belongs to. The list reads that number through a join under the alias
 * Okd, and the select list, the column and the filter all refer to it by that alias. Codes are
 * changed in bulk by SetCode, started from menu actions, or for one record in the form, where the
 * order field narrows the OKDP choice. Two global class pointers, set during static
 * initialisation, announce both classes.
 */
#include "GridZakNom.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "DMBmp.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "GridTemplate.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "RefFormRows.h"
#include "FldEdit.h"
#include "Nomenclature.h"
#include "OkdpRef.h"
#include "Ord273Ref.h"
#include "Prompter.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>
#include <functional>

int NomOrderPreset = 0;

namespace {

// The codes last written in this run of the program.
QString GLastOkdp, GLastOkpd;

// Runs as the globals are initialised, so no explicit call is needed. The constructors are
// Q_INVOKABLE, which Qt requires for making an object from its meta object.
const bool GRegistered = [] {
  GlbNomGridClass = &TGridZakNom::staticMetaObject;
  GlbNomFormClass = &TFormZakNom::staticMetaObject;
  return true;
}();

}  // namespace

TGridZakNom::TGridZakNom(QWidget* Parent) : TGridNom(Parent) { GridTemplate->Version = 1; }

// The order number comes from the classifier row of the item's code, one row per item.
QString TGridZakNom::GetSelectFields() {
  QString list = TGridNom::GetSelectFields();
  if (OkdpTableExists()) list += QStringLiteral(",Okd.Ord Ord");
  if (Ref()->Record()->FindField(QStringLiteral("OKPD"))) AddSelectField(list, QStringLiteral("OKPD"));
  return list;
}

void TGridZakNom::AddJoins(QStringList& Sql) {
  TGridNom::AddJoins(Sql);
  if (!OkdpTableExists() || !Ref()->Record()->FindField(QStringLiteral("OKDP"))) return;
  // LIMIT 1 keeps an item on one row even if its code is repeated in the classifier: with rows of
  // Id 5 and 9 for the same code, the Ord of row 5 is taken. LEFT with ON TRUE keeps items whose
  // code is not found; their Ord is NULL.
  Sql << QStringLiteral("LEFT OUTER JOIN LATERAL (SELECT Src.Ord FROM BuhOKDP Src WHERE Src.Shifr=") + Ref()->GetAliasPrefix() +
             QStringLiteral("OKDP ORDER BY Src.Id LIMIT 1) Okd ON TRUE");
}

void TGridZakNom::GetColumns(QStringList& List) {
  TGridNom::GetColumns(List);
  if (OkdpTableExists()) List << QStringLiteral("Приказ;Okd.Ord;6");
  AddRefColumn(List, QStringLiteral("OKPD"), 12, true, QStringLiteral("ОКПД"));
}

void TGridZakNom::EnsureFilterFields() {
  // Must be read before the base call, which may add fields of its own. On later calls the count
  // is no longer 0 and the fields below are not added twice.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridNom::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  if (OkdpTableExists()) {
    FltOrd = CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("Okd.Ord"), QString(), QStringLiteral("Приказ"),
                            QStringLiteral("FltOrd"), FltFieldCount(flt, nullptr));
    if (NomOrderPreset != 0) {
      // A choice made for a procurement of that order: narrowed to it this time only.
      if (auto* num = dynamic_cast<TFltNumeric*>(FltOrd)) num->SetValue(NomOrderPreset);
      FltOrd->SetIsOn(true);
      FltOrd->CanRestored = false;
    }
  }
  // The position is two less than the present count, the order filter included, and not below 0:
  // with 12 fields it is 10, with one field it is 0.
  if (Ref()->Record()->FindField(QStringLiteral("OKPD")))
    FltOKPD = AddFltString(flt, nullptr, qMax(0, FltFieldCount(flt, nullptr) - 2), QStringLiteral("FltOKPD"), QStringLiteral("ОКПД"),
                           Ref()->Alias(), QStringLiteral("OKPD"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
}

void TGridZakNom::SetupFields(TDataSet* DataSet) {
  TGridNom::SetupFields(DataSet);
  // The third section of the format serves zero and is a blank, so an order of 0 shows as empty.
  if (TField* ord = DataSet ? DataSet->FindField(QStringLiteral("Ord")) : nullptr) ord->SetDisplayFormat(QStringLiteral("###0;; "));
}

// The menu items are made here and not in the constructor because the rights come from the
// reference. Without the right to change, neither item is offered.
void TGridZakNom::SetRef(TCustomRef* Ref) {
  TGridNom::SetRef(Ref);
  if (!Ref || NSetOkdp) return;
  TActionSet rights;
  Ref->GetRights(rights);
  if (!rights.test(actChange)) return;
  const auto add = [this](const QString& Caption, const QString& Hint, const char* Name, bool Okdp) {
    QAction* a = nSelect->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint);
    a->setProperty("Tag", 2002);
    DMBmp->AssignItemImage(a, 57, true);
    connect(a, &QAction::triggered, this, [this, Okdp] {
      // Qt does not support exceptions leaving a slot, so they are caught here and passed to the
      // application's handler.
      try {
        SetCode(Okdp);
      } catch (...) {
        TAmbApplication::HandleException(std::current_exception());
      }
    });
    return a;
  };
  if (OkdpTableExists() || OkpdTableExists()) nSelect->addSeparator();
  if (OkdpTableExists()) NSetOkdp = add(QStringLiteral("Смена ОКДП"), QStringLiteral("Смена ОКДП по отмеченным"), "NSetOkdp", true);
  if (OkpdTableExists()) NSetOkpd = add(QStringLiteral("Смена ОКПД"), QStringLiteral("Смена ОКПД по отмеченным"), "NSetOkpd", false);
}

QList<int> TGridZakNom::MarkedOrCurrent(bool& Marked) {
  QList<int> keys;
  Marked = false;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  // Reading the marked keys moves the dataset's cursor from row to row; this bookmark brings it
  // back to the user's row afterwards.
  const TBookmark here = ds->GetBookmark();
  const QString key = QStringLiteral("keyNom");
  if (grid && grid->SelectedRows().Count() > 0) {
    Marked = true;
    for (int i = 0; i < grid->SelectedRows().Count(); ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      keys << ds->FieldByName(key)->AsInteger();
    }
    ds->GotoBookmark(here);
  } else {
    keys << ds->FieldByName(key)->AsInteger();
  }
  return keys;
}

bool TGridZakNom::SetCode(bool Okdp) {
  QString code;
  if (Okdp) {
    TFormOkdpSel dialog;
    dialog.EOKDP->setText(GLastOkdp);
    if (dialog.ShowModal() != mrOk) return false;
    code = dialog.EOKDP->text().trimmed();
    // Kept before the confirmation, so a code declined for the marked rows is still offered the
    // next time.
    GLastOkdp = code;
  } else {
    TFormOkpdSel dialog;
    dialog.EOKPD->setText(GLastOkpd);
    if (dialog.ShowModal() != mrOk) return false;
    code = dialog.EOKPD->text().trimmed();
    GLastOkpd = code;
  }
  bool marked = false;
  const QList<int> keys = MarkedOrCurrent(marked);
  if (keys.isEmpty()) return false;
  const QString what = Okdp ? QStringLiteral("ОКДП") : QStringLiteral("ОКПД");
  // Only marked rows are asked about; a single current row is written at once. Both values go into
  // one arg call, so a percent sign with a digit inside the code is not taken for a placeholder.
  if (marked && !AskYesNo(QStringLiteral("Проставить %1 \"%2\"?").arg(what, code), windowTitle(), false)) return false;
  SetNomenclatureCode(QString(), Okdp ? QStringLiteral("OKDP") : QStringLiteral("OKPD"), code, keys);
  // The rows on screen still hold the old code and the order joined by it, so the list is read
  // again.
  ReopenAtCurrentRow();
  return true;
}

TFormZakNom::TFormZakNom(QWidget* Parent) : TFormNom(Parent) {
  EOrd = AddRefFormEdit(this, QStringLiteral("Приказ"), QStringLiteral("EOrd"), QString());
  EOKPD = AddRefFormEdit(this, QStringLiteral("ОКПД"), QStringLiteral("EOKPD"), QStringLiteral("OKPD"));
  EOKPD->setMaxLength(12);
  for (TFldEdit* e : {eOKDP, EOrd, EOKPD}) e->SetButtonEditStyle(AmbBESCustom);
  auto guarded = [](const std::function<void()>& Body) {
    try {
      Body();
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  };
  eOKDP->OnButtonClick = [this, guarded](QObject*) { guarded([this] { EOKDPButtonClick(); }); };
  EOrd->OnButtonClick = [this, guarded](QObject*) { guarded([this] { EOrdButtonClick(); }); };
  EOKPD->OnButtonClick = [this, guarded](QObject*) { guarded([this] { EOKPDButtonClick(); }); };
}

void TFormZakNom::SetRecord(TFldsRec* Rec) {
  // The base goes first, since ShowOrderOfCode reads the code through GetRecord.
  TFormNom::SetRecord(Rec);
  ShowOrderOfCode();
}

void TFormZakNom::ShowOrderOfCode() {
  const TFldRec* okdp = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKDP")) : nullptr;
  const int order = okdp ? OkdpOrderOfCode(nullptr, okdp->GetAsString()) : 0;
  // An order of 0 means none was found or there is no OKDP field, and shows as an empty edit.
  EOrd->setText(order ? QString::number(order) : QString());
}

void TFormZakNom::EOKDPButtonClick() {
  QString code;
  // The order typed or picked in EOrd is passed along with the current code; a refused choice
  // leaves record and edits as they were.
  if (!ChooseOkdpCode(eOKDP->text().trimmed(), EOrd->text(), code)) return;
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKDP")) : nullptr) f->SetAsString(code);
  eOKDP->setText(code);
  // Replaces the narrowing order by the one that the chosen code really has.
  ShowOrderOfCode();
}

void TFormZakNom::EOrdButtonClick() {
  // Touches the edit alone: the number is not written to the record and takes effect at the next
  // OKDP choice.
  if (const TFldRec* ord = ChooseOrd273(EOrd->text().trimmed())) EOrd->setText(QString::number(ord->GetAsInteger()));
}

void TFormZakNom::EOKPDButtonClick() {
  QString code;
  if (!ChooseClassifierCode(OkpdRef(), EOKPD->text().trimmed(), code)) return;
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKPD")) : nullptr) f->SetAsString(code);
  EOKPD->setText(code);
}
