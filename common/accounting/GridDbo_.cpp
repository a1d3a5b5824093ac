/*
 * Lists the buhdoper lines of one operation template and edits them through TFormDbo. The template
 * comes from MasterRecord: BuildQuery selects by its key, and CheckAction puts the same key into
 * an added line, which ties that line to this list. SetupFields then works on the dataset, giving
 * the two account sides their text helpers.
 */
#include "GridDbo_.h"

#include "AmbQuery.h"
#include "BuhGetText.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormDbo.h"
#include "GridTemplate.h"
#include "SqlUtils.h"
#include "WindowActions.h"

TGridDbo_::TGridDbo_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDbo_"));
  setWindowTitle(QStringLiteral("Шаблоны проводок"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("code");
  TableName = QStringLiteral("buhdoper");
  EditFormClass = TFormClass::Of<TFormDbo>();
  SetStoreColumns(true);
  GridTemplate->Version = 2;
}

// Defaulted here and not in the header, where TAccGetText is merely declared: unique_ptr needs the
// complete type to delete it.
TGridDbo_::~TGridDbo_() = default;

// Without a master record or its code field the result is 0, and the query then looks for hcode=0.
int TGridDbo_::TemplateCode() {
  const TFldRec* code = MasterRecord ? MasterRecord->FindField(QStringLiteral("code")) : nullptr;
  return code ? code->GetAsInteger() : 0;
}

TFldsRec* TGridDbo_::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TDboRec(BuhDatabaseName());
}

void TGridDbo_::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("deb")) << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("cre")) << QStringLiteral("Ф;sign;2") << QStringLiteral("Коэфф-т;value;8")
       << QStringLiteral("Содержание проводки;comm;30") << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8");
}

void TGridDbo_::BuildQuery() {
  TGridTools::BuildQuery();
  // Without the reference object the plain join on BUHZHO still supplies ZhoShifr, which the last
  // column shows.
  TZhoRefClass* zho = BuhZhoRef();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Dbo.code,Dbo.Deb,Dbo.DebCBC,Dbo.DebCOSGU,Dbo.Cre,Dbo.CreCBC,Dbo.CreCOSGU,"),
                         QStringLiteral("Dbo.sign,Dbo.value,Dbo.comm,Dbo.ZhoCode,Z.Shifr ZhoShifr"), QStringLiteral("FROM buhdoper Dbo"),
                         zho ? zho->GetJoin(QStringLiteral("Z"), QStringLiteral("Dbo.ZhoCode"))
                             : SqlLeftJoin(QStringLiteral("BUHZHO Z"), QStringLiteral("Z.Id=Dbo.ZhoCode")),
                         QStringLiteral("WHERE Dbo.hcode=") + SqlIntLiteral(TemplateCode()), QStringLiteral("ORDER BY Dbo.code")});
}

void TGridDbo_::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  // hcode is set here just for an added line; the current plan goes to both added and copied ones.
  if (Action == actAdd)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("hcode"))) f->SetAsInteger(TemplateCode());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("plan_id"))) f->SetAsString(CurrentPlanId());
}

void TGridDbo_::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Assigning new helpers destroys the ones from an earlier call.
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
  if (TField* f = DataSet->FindField(QStringLiteral("Value"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}
