// The journal of receipts of the office data set (the workstation's first list, a document type
// of its menu): its reopening to the first screen (a working table of the type's documents with
// their senders' names) against one hand-written statement of the same rows in the list's order.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "FltNumeric.h"
#include "GridStorDoc.h"
#include "ProgramBench.h"
#include "StorDef.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db) {
    if (!OpenSettingsStore()) throw std::runtime_error("no settings store");
    amb::bench::TProgramArm arm;
    auto* section = static_cast<TStorSection*>(arm.AddSection(ArmSectionClass<TStorSection>(), kStorSectionName));
    section->SetDatabase(db);
    if (!section->Open()) throw std::runtime_error("the stock section does not open");
    section->SetPlace(QStringLiteral("P1"));
    section->IsUsed();
    SetCurrentPlanId(QStringLiteral("P1"));

    // The last month of the year, as a clerk opens it.
    TGridStorDoc list;
    list.SetDocType(1);
    auto* date = list.findChild<TFltNumeric*>(QStringLiteral("FltDocDateReg"));
    if (!date) throw std::runtime_error("no date filter");
    date->SetMinValue(TDateTime::FromDate(QDate(2025, 12, 1)).Value());
    date->SetMaxValue(TDateTime::FromDate(QDate(2025, 12, 31)).Value());
    date->SetIsOn(true);
    list.Reopen();
    QString where;
    list.GetWhere(where);
    // The working table's rows in one statement: the documents with their invoice mark, sender's
    // name and notice marks.
    const QString docs = QStringLiteral(
        "(SELECT Doc.KeyDoc,Doc.defcode,Doc.place,Doc.RspDoc,Doc.RspSrc,Doc.Reg,Doc.DocSrc,Doc.numreg,Doc.datereg,Doc.numdem,Doc.datedem,"
        "Doc.SprSrc,Doc.CodeSrc,Doc.AccSrc,Doc.AccDst,Doc.SumSrc,Doc.SumDst,Doc.comm,"
        "CASE WHEN EXISTS (SELECT 1 FROM BillRefs Ref JOIN bill Bil ON Bil.KeyBill=Ref.KeyBill WHERE Ref.doc_id=Doc.KeyDoc AND Ref.tbl_id='stordoc')"
        " THEN '*' END IsBill,"
        "(SELECT name FROM AllRef Cor WHERE Cor.Code=Doc.CodeSrc AND Cor.CodeSpr=Doc.SprSrc) SrcName,"
        "NULLIF(CASE WHEN EXISTS (SELECT 1 FROM AmbNotice n WHERE n.Doc_Id=Doc.KeyDoc AND lower(n.Table_Id)='stordoc') THEN 1 ELSE 0 END"
        " + CASE WHEN EXISTS (SELECT 1 FROM AmbNoticeDst n WHERE n.Doc_Id=Doc.KeyDoc AND lower(n.Table_Id)='stordoc') THEN 2 ELSE 0 END, 0) NoticeExist"
        " FROM stordoc Doc WHERE ") + where + QStringLiteral(") Doc");
    const QString bare = QString(list.qSelect->SQL().Text()).replace(QStringLiteral("FROM tmp_tmpdocs Doc"), QStringLiteral("FROM ") + docs);
    std::printf("receipts of December 2025: %d documents\n", list.GetRecordCount());
    amb::bench::Judge(
        QStringLiteral("stor: receipts journal of a month, first screen"), amb::bench::kListGoal,
        [&] {
          amb::bench::ReopenScreen(list);
        },
        [&] {
          amb::bench::ReadBareScreen(db->DatabaseName, bare);
        },
        5, [&] { db->FinishPending(); });
    FreeSettingsStore();
  });
}
