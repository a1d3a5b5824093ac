#include "GridZakNom.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "Nomenclature.h"
#include "OkdpRef.h"
#include "Ord273Ref.h"
#include "Prompter.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>

int NomOrderPreset = 0;

namespace {

// The codes last written in this run of the program.
QString GLastOkdp, GLastOkpd;

const bool GRegistered = [] {
  GlbNomGridClass = &TGridZakNom::staticMetaObject;
  GlbNomFormClass = &TFormZakNom::staticMetaObject;
  return true;
}();

}  // namespace

TGridZakNom::TGridZakNom(QWidget* Parent) : TGridNom(Parent) {}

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
  if (marked && !AskYesNo(QStringLiteral("Проставить %1 \"%2\"?").arg(what, code), windowTitle(), false)) return false;
  SetNomenclatureCode(QString(), Okdp ? QStringLiteral("OKDP") : QStringLiteral("OKPD"), code, keys);
  ReopenAtCurrentRow();
  return true;
}

TFormZakNom::TFormZakNom(QWidget* Parent) : TFormNom(Parent) {}
