/*
 * Reports invoice lines grouped by the fields the user picks, with quantity and amount summed. The
 * constructor sets up the filter and describes the groups and sums. FillScript copies the filtered
 * lines into a temporary table, turning dates, agreement and price into text ready for grouping.
 * PrepareQuery has that script run for the report, and BuildQuery leaves the grouped SELECT to the
 * base report. The group descriptions refer to the table's columns by name, so the two must be
 * changed together.
 */
#include "GridLsnGrp.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "DateTexts.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "Nomenclature.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

namespace {

const QString kTable = QStringLiteral("tmp_LsnGrp");

// Works as a pair with Name below: if a reference is missing, the join is empty and the name is
// NULL. The group field then still exists and simply has no value, as in Тип;NULL;TypName; for the
// invoice kind.
QString Join(TCustomRef* Ref, const QString& Alias, const QString& Key) { return Ref ? Ref->GetJoin(Alias, Key) : QString(); }

QString Name(TCustomRef* Ref, const QString& Alias) { return Ref ? Ref->QualifiedName(Alias) : QStringLiteral("NULL"); }

}  // namespace

TGridLsnGrp::TGridLsnGrp(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("GridLsnGrp"));
  setWindowTitle(QStringLiteral("Отчет по номенклатуре"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  const auto at = [this] { return FltFieldCount(flt, nullptr); };
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  AddBilCorNameFilter(flt, QStringLiteral("Bil.FlgDir"));
  // The invoice kind takes its own key, so that the block kind keeps the usual one.
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Bil.CodeType"))->setObjectName(QStringLiteral("FltSFCodeType"));
  // The same function made both kind filters, so the title is changed here to tell the block's
  // kind from the invoice's.
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Blc.CodeType"))->Title = QStringLiteral("Тип блока");
  AddFltSelect(flt, nullptr, at(), QStringLiteral("FltCodeNom"), QStringLiteral("Номенклатура"), QString(), QStringLiteral("Lsn.CodeNom"),
               kNomenclatureRef, false);
  AddBilNumDemFilter(flt, QStringLiteral("Bil.NumDem"));
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Bil.DateDem"), QString(), QStringLiteral("Дата договора"),
                 QStringLiteral("FltDateDem"), at());
  FltBilFlgDir = AddBilDirFilter(flt, nullptr, QStringLiteral("Bil.FlgDir"));
  // The direction, like the place below, is filled in by FormShow from the invoice section.
  FltBilFlgDir->UsrEdit = false;
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));
  FltBilPlace->UsrEdit = false;
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  // The editor gets the address of Groups, so it works on the same object that is filled in below
  // and not on a copy.
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
  Groups.IsGo = true;
  Groups.BaseTable = QStringLiteral("#LsnGrp Tmp");
  TCustomRef* kinds = BillKindRef();
  TCustomRef* noms = NomenclatureRef();
  TCustomRef* units = UnitRef();
  // A group entry reads title;expression;alias;join. Expressions starting with Tmp. use columns of
  // the working table, where Tmp is the alias given in BaseTable. The alias is also what the width
  // table below looks up, so renaming one here would silently lose its width.
  Groups.GrpFields().LoadFromStrings({QStringLiteral("Номер;Tmp.NumReg;NumReg"), QStringLiteral("Дата;Tmp.DateReg;DateReg"),
                                      QStringLiteral("Договор;Tmp.Dem;Dem"), QStringLiteral("Корреспондент;CorName;CorName"),
                                      QStringLiteral("Тип;") + Name(kinds, QStringLiteral("Typ")) + QStringLiteral(";TypName;") +
                                          Join(kinds, QStringLiteral("Typ"), QStringLiteral("Tmp.CodeType")),
                                      QStringLiteral("Тип блока;") + Name(kinds, QStringLiteral("TypBlc")) + QStringLiteral(";TypBlcName;") +
                                          Join(kinds, QStringLiteral("TypBlc"), QStringLiteral("Tmp.BlcCodeType")),
                                      QStringLiteral("Номенклатура;") + Name(noms, QStringLiteral("Nom")) + QStringLiteral(";NomName;") +
                                          Join(noms, QStringLiteral("Nom"), QStringLiteral("Tmp.CodeNom")),
                                      QStringLiteral("Ед.изм;") + Name(units, QStringLiteral("EI")) + QStringLiteral(";EIName;") +
                                          Join(units, QStringLiteral("EI"), QStringLiteral("Tmp.EdIzm")),
                                      QStringLiteral("Цена;Tmp.Cost;Cost")});
  // A sum entry has the column second and the display format last, so quantities and money are
  // formatted differently.
  Groups.SumFields().LoadFromStrings({QStringLiteral("Кол-во;Quantity;;") + QtyDisplayFormat(), QStringLiteral("Сумма;SumAll;;Curr")});
  // The working table's text columns are wide; the grid shows them at a reader's width.
  const std::pair<const char*, int> widths[] = {{"NumReg", 12}, {"DateReg", 10}, {"Dem", 26}, {"CorName", 30}, {"TypName", 20},
                                                {"TypBlcName", 20}, {"NomName", 30}, {"EIName", 8}, {"Cost", 12}};
  // An alias that is not found is skipped, and its field keeps the width it had.
  for (const auto& [alias, width] : widths)
    if (TQGrouped* g = Groups.GrpFields().FindByAlias(QLatin1String(alias))) g->DefaultWidth = width;
  Groups.CanAutoRead = true;
}

// Takes direction and places from the current invoice section before the base handler runs, so
// that anything the handler does with the filter already sees them. Without a section both filters
// stay as they were.
void TGridLsnGrp::FormShow() {
  TBilCustomSection* section = BilSectionOrNull();
  if (section) {
    FltBilFlgDir->Value = Variant(std::int64_t(section->FlgDirBill));
    FltBilFlgDir->SetIsOn(true);
    FltBilPlace->SetPlaces(section->FltPlaceBill);
  }
  TFormReport::FormShow();
}

// Returns the script that fills the working table under the current filter. The last statement
// depends on the insert before it: it derives the DateReg and Dem texts from the real dates in
// DateR and DateDem.
QStringList TGridLsnGrp::FillScript() {
  QString where;
  GetWhereClause(where);
  // The pg_temp prefix limits the name to this session's temporary tables, so the DROP cannot
  // reach a permanent table of the same name.
  const QString t = QStringLiteral("pg_temp.") + kTable;
  // Number 15 of 3 February 2024 becomes № 15 от 03.02.2024 in Dem; at most 46 characters, which
  // fits its 60. Prices of 0 and NULL both become an empty text and so fall into one group. LTRIM
  // does the same for invoice numbers differing only in leading spaces. The left join keeps lines
  // without a block, with BlcCodeType NULL, unless the filter itself tests the block's kind.
  return {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
          QStringLiteral("CREATE TEMP TABLE ") + kTable +
              QStringLiteral("(NumReg VARCHAR(30) NULL, DateR TIMESTAMP(0) NULL, DateReg VARCHAR(14) NULL, NumDem VARCHAR(30) NULL,"
                             " DateDem TIMESTAMP(0) NULL, Dem VARCHAR(60) NULL, CorName VARCHAR(255) NULL, CodeType INT NULL, BlcCodeType INT NULL,"
                             " CodeNom INT NULL, EdIzm INT NULL, Quantity NUMERIC(19,6) NULL, Cost VARCHAR(20) NULL, SumAll NUMERIC(19,4) NULL);"),
          QStringLiteral("INSERT INTO ") + t +
              QStringLiteral("(NumReg,DateR,NumDem,DateDem,CorName,CodeType,BlcCodeType,CodeNom,EdIzm,Quantity,Cost,SumAll)"
                             " SELECT LTRIM(Bil.NumReg),Bil.DateReg,Bil.NumDem,Bil.DateDem,"
                             // The recipient's name for an outgoing invoice, the payer's otherwise.
                             "CASE WHEN Bil.FlgDir=1 THEN CorRec.Name ELSE CorPay.Name END,"
                             "Bil.CodeType,Blc.CodeType,Lsn.CodeNom,Lsn.EdIzm,Lsn.Quantity,"
                             // Money as two-decimal text; a price of 0 is no price.
                             "CASE WHEN COALESCE(Lsn.Cost,0)=0 THEN '' ELSE ") + SqlMoneyTextExpr(QStringLiteral("Lsn.Cost")) + QStringLiteral(" END,"
                             "Lsn.SumAll FROM bill Bil JOIN listnom Lsn ON Lsn.KeyBill=Bil.KeyBill"
                             " LEFT OUTER JOIN listblc Blc ON Lsn.KeyBlc=Blc.KeyBlc ") +
              CorPayRecJoinsSql(QStringLiteral("Bil.")) + QLatin1Char(' ') + where + QLatin1Char(';'),
          QStringLiteral("UPDATE ") + t +
              QStringLiteral(" SET DateReg=to_char(DateR,'DD.MM.YYYY'),"
                             // Without a number or a date there is no agreement to name.
                             " Dem=CASE WHEN NumDem IS NULL OR DateDem IS NULL THEN NULL"
                             " ELSE '№ '||NumDem||' от '||to_char(DateDem,'DD.MM.YYYY') END;")};
}

void TGridLsnGrp::BuildQuery() {
  BuildGroupedQuery();
}

// The script is composed anew at each preparation, so the table follows the filter as it stands at
// that moment.
void TGridLsnGrp::PrepareQuery() {
  PrepareOverWorkTable(FillScript(), kTable);
}

// The form lives on the stack, which works because ShowModal returns only after the window is
// closed; a non-modal show would destroy it at once.
void ShowLsnGrp(QWidget* Owner) {
  TGridLsnGrp form(Owner);
  // A Qt widget with a parent is drawn inside it unless it carries the window flag. The flag is
  // set before showing, since changing it hides a visible widget.
  form.setWindowFlag(Qt::Window, true);
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}
