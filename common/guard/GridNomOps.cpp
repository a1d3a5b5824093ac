/*
 * Extends the nomenclature list and its edit window with the fields of a side row: the equipment
 * type and its unit quantities. The list calls the base class at each step and then adds its own
 * columns, SELECT fields, formats and type filter. The window binds its extra editors to the side
 * record of the reference, apart from the main record that the base class handles. The chosen type
 * also decides whether the input panel is shown.
 */
#include "GridNomOps.h"

#include "DBFlt.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "NomOps.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TGridNomOps::TGridNomOps(QWidget* Parent) : TGridNom(Parent) {}

void TGridNomOps::GetColumns(QStringList& List) {
  TGridNom::GetColumns(List);
  List << QStringLiteral("Тип;stropstype;20") << QStringLiteral("УУ;UU;5") << QStringLiteral("УУ за вход;InUU;12")
       << QStringLiteral("Баз.УУ;BaseUU;7") << QStringLiteral("За;BaseCnt;5") << QStringLiteral("Доп.УУ;OtherUU;7")
       << QStringLiteral("За каждые;OtherCnt;11");
}

// The names must match those in GetColumns. The type comes twice: the raw code as opstype and its
// text as stropstype, the one the list shows.
QString TGridNomOps::GetSelectFields() {
  return TGridNom::GetSelectFields() + QStringLiteral(",nom1.opstype,") + OpsTypeTextSql(QStringLiteral("nom1.opstype")) +
         QStringLiteral(" stropstype,nom1.UU,nom1.InUU,nom1.BaseUU,nom1.BaseCnt,nom1.OtherUU,nom1.OtherCnt");
}

void TGridNomOps::SetupFields(TDataSet* DataSet) {
  TGridNom::SetupFields(DataSet);
  if (!DataSet) return;
  // The third section of the format is a blank, so a zero leaves the cell empty. Units may show up
  // to three decimals; the counts below show none.
  for (const char* name : {"UU", "InUU", "BaseUU", "OtherUU"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
  for (const char* name : {"BaseCnt", "OtherCnt"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(QStringLiteral("#,##0;; "));
}

void TGridNomOps::EnsureFilterFields() {
  // Taken before the base call, which may add fields itself. A later call finds fields present and
  // returns early, so the type filter isn't added twice.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridNom::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  // The position passed is the field count less 2, but not below 0: with 6 fields it is 4, with 1
  // field it is 0.
  FltOpsType = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("OpsType"),
                                                     QStringLiteral("Nom1"), QStringLiteral("Тип"),
                                                     QStringLiteral("FltOpsType"),
                                                     qMax(0, FltFieldCount(flt, nullptr) - 2)));
  const QStringList lines = OpsTypeChoices();
  FltOpsType->SetChoiceList(&lines);
  // Group rows have no side row: they stay whatever types are chosen.
  TCustomRef* ref = Ref();
  const QString group = ref->GetAliasPrefix() + ref->FieldName(RefRoleFlgGrp);
  // The group column name is captured by value because the handler runs after this method has
  // returned. An inverted filter negates the type part inside the OR; negating the whole would
  // drop the group rows. With no type chosen the condition is empty, and Value and Replace stay as
  // they came.
  FltOpsType->OnSqlValue = [group](TFltField* Field, const QString&, QString& Value, TReplaceSql& Replace) {
    QString cond = Field->BuildSql();
    if (cond.isEmpty()) return;
    if (Field->GetInverted()) cond = QStringLiteral("NOT ") + cond;
    Value = QStringLiteral("((") + cond + QStringLiteral(") OR (") + group + QStringLiteral("='*'))");
    Replace = rsReplace;
  };
}

// ---- edit window ----

namespace {

TFldEdit* SideEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setMaximumWidth(90);
  return e;
}

QLabel* Label(QWidget* Parent, const QString& Text) { return new QLabel(Text, Parent); }

}  // namespace

TFormNomOps::TFormNomOps(QWidget* Parent) : TFormNom(Parent) {
  DesignCaption = QStringLiteral("Средства ОПС");
  FitToButtons = true;

  PnlOps = new QWidget(this);
  PnlOps->setObjectName(QStringLiteral("PnlOps"));
  auto* top = new QGridLayout(PnlOps);
  top->setContentsMargins(0, 0, 0, 0);
  EOpsType = new TFldComboBox(PnlOps);
  EOpsType->setObjectName(QStringLiteral("EOpsType"));
  EOpsType->SetFieldName(QStringLiteral("opstype"));
  EOpsType->SetIsNumeric(true);
  // The added first choice gives code 0 a text in the editor. The filter list offers the types
  // without it.
  EOpsType->SetChoiceList(QStringList{QStringLiteral("не определен;0")} + OpsTypeChoices());
  // The choice is posted at once, not on leaving the control, and the panel then follows it.
  EOpsType->OnChange = [this](QObject*) {
    EOpsType->Post();
    UpdatePanels();
  };
  EUU = SideEdit(PnlOps, "EUU", "UU");
  top->addWidget(Label(PnlOps, QStringLiteral("Тип")), 0, 0);
  top->addWidget(EOpsType, 0, 1, 1, 3);
  top->addWidget(Label(PnlOps, QStringLiteral("УУ")), 1, 0);
  top->addWidget(EUU, 1, 1);
  top->setColumnStretch(4, 1);
  AddControl(PnlOps);

  PnlIn = new QWidget(this);
  PnlIn->setObjectName(QStringLiteral("PnlIn"));
  auto* rule = new QGridLayout(PnlIn);
  rule->setContentsMargins(0, 0, 0, 0);
  EInUU = SideEdit(PnlIn, "EInUU", "InUU");
  EBaseUU = SideEdit(PnlIn, "EBaseUU", "BaseUU");
  EBaseCnt = SideEdit(PnlIn, "EBaseCnt", "BaseCnt");
  EOtherUU = SideEdit(PnlIn, "EOtherUU", "OtherUU");
  EOtherCnt = SideEdit(PnlIn, "EOtherCnt", "OtherCnt");
  rule->addWidget(Label(PnlIn, QStringLiteral("Дополнительный задействованный вход")), 0, 0, 1, 3);
  rule->addWidget(EInUU, 0, 3);
  rule->addWidget(Label(PnlIn, QStringLiteral("УУ")), 0, 4);
  rule->addWidget(Label(PnlIn, QStringLiteral("Базовые")), 1, 0);
  rule->addWidget(EBaseUU, 1, 1);
  rule->addWidget(Label(PnlIn, QStringLiteral("УУ")), 1, 2);
  rule->addWidget(Label(PnlIn, QStringLiteral("За")), 1, 3, Qt::AlignRight);
  rule->addWidget(EBaseCnt, 1, 4);
  rule->addWidget(Label(PnlIn, QStringLiteral("шт.")), 1, 5);
  rule->addWidget(Label(PnlIn, QStringLiteral("Дополнительн.")), 2, 0);
  rule->addWidget(EOtherUU, 2, 1);
  rule->addWidget(Label(PnlIn, QStringLiteral("УУ")), 2, 2);
  rule->addWidget(Label(PnlIn, QStringLiteral("За каждые")), 2, 3, Qt::AlignRight);
  rule->addWidget(EOtherCnt, 2, 4);
  rule->addWidget(Label(PnlIn, QStringLiteral("шт.")), 2, 5);
  rule->setColumnStretch(6, 1);
  AddControl(PnlIn);

  // A new editor for the side row has to be added both here and in BindSide, otherwise
  // AcceptFieldControl won't hold it back from the base window.
  FSide = {EOpsType, EUU, EInUU, EBaseUU, EBaseCnt, EOtherUU, EOtherCnt};
}

// Refuses the side editors, whose record is set by BindSide. For other controls Accept stays as
// passed.
void TFormNomOps::AcceptFieldControl(QWidget* Control, bool& Accept) {
  if (FSide.contains(Control)) Accept = false;
}

// The side record depends on the reference, so the editors are bound again after a change of
// reference as well as of record.
void TFormNomOps::SetRef(TCustomRef* Ref) {
  TFormNom::SetRef(Ref);
  BindSide();
}

void TFormNomOps::SetRecord(TFldsRec* Rec) {
  TFormNom::SetRecord(Rec);
  BindSide();
}

// When the reference isn't a TNomRefClass, or there is none, the side editors get a null record
// and so let go of the previous one.
void TFormNomOps::BindSide() {
  auto* nom = dynamic_cast<TNomRefClass*>(Ref());
  TTableRec* side = nom ? nom->ExtRecord() : nullptr;
  EOpsType->SetRecord(side);
  for (TFldEdit* e : {EUU, EInUU, EBaseUU, EBaseCnt, EOtherUU, EOtherCnt}) e->SetRecord(side);
  UpdatePanels();
}

void TFormNomOps::UpdatePanels() {
  // Starts from -1 so that the panel stays hidden if GetChoice sets no code.
  int code = -1;
  QString value;
  EOpsType->GetChoice(code, value);
  const bool panel = code == 2;
  // Unequal values mean the panel is already as wanted: hidden (true) with panel false, for
  // example. isHidden is used because isVisible is also false for a shown panel while its window
  // isn't open yet.
  if (PnlIn->isHidden() != panel) return;
  PnlIn->setVisible(panel);
  // Refits the window to the panel that has just appeared or gone.
  adjustSize();
}
