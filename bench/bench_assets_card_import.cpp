// A branch's exchange archive of 20,000 cards (with a description line each) loaded into the
// staging tables and matched, then the staged cards written into the register card by card,
// beside the bare statements that stage and write the same rows. Starts a cluster of its own.
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CardArchiveImport.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "StagedCardTransfer.h"
#include "Verdict.h"
#include "ZipPackage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kCards = 20000;

// Every question answered Yes, every message taken.
class TYesPrompter : public TAmbPrompter {
public:
  int MessageBox(const QString& Text, const QString&, int) override {
    if (!Text.startsWith(QStringLiteral("Импорт"))) std::fprintf(stderr, "%s\n", qPrintable(Text));
    return IDYES;
  }
  bool SelectFileName(QString&, const QString&, const QString&, const QString&, const QString&, bool) override { return false; }
  bool ChooseFont(QFont&) override { return false; }
};

QByteArray ArchiveXml() {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Assets_card><Info><Version>1.0</Version><DocCount>1</DocCount>"
                 "<Region>12</Region></Info><Ref><Reference><Fields>code,type,name</Fields><_1>1,'ед.изм.','шт'</_1></Reference></Ref>"
                 "<Doc><MFCard><Fields>i_key,OfcKey,OfcNum,InvNum,Name,Cost,Loss,Account,AccLoss,Plan_Id</Fields>";
  for (int i = 1; i <= kCards; ++i) {
    const QByteArray n = QByteArray::number(i);
    x += "<_" + n + ">" + n + "," + n + "," + n + ",'И" + n + "','Карточка, " + n + "'," + QByteArray::number(1000 + i % 977) + ".5," +
         QByteArray::number(i % 500) + ",'101.34','104.34','P1'</_" + n + ">";
  }
  x += "</MFCard><MFCardLst><Fields>ID,OfcCode,NN,Name1</Fields>";
  for (int i = 1; i <= kCards; ++i) {
    const QByteArray n = QByteArray::number(i);
    x += "<_" + n + ">" + n + "," + n + ",1,'Описание " + n + "'</_" + n + ">";
  }
  return x + "</MFCardLst></Doc></Assets_card>";
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    amb::pg::PgConnection c(cluster.ConnInfo());
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    TYesPrompter prompter;
    SetPrompter(&prompter);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("exp.zip"));
    {
      QFile f(file);
      if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the archive");
      f.write(ZipPackage({{QByteArray("Exp.xml"), ArchiveXml()}}));
    }
    // The same rows staged plainly: one set-based insert per table, into tables with the staging
    // tables' keys and indexes, as the load keeps them too.
    c.Exec(QStringLiteral("CREATE TABLE bare_card (LIKE CouMFCard INCLUDING ALL); CREATE TABLE bare_lst (LIKE CouMFCardLst INCLUDING ALL)"));
    const auto load = [&] {
      if (!ImportCardArchiveFile(file)) throw std::runtime_error("archive refused");
    };
    const auto bareLoad = [&] {
      c.Exec(QStringLiteral("INSERT INTO bare_card (i_key, cou, OfcKey, OfcNum, InvNum, Name, Cost, Loss, Account, AccLoss, Plan_Id)"
                            " SELECT i, 12, i, i, 'И' || i, 'Карточка, ' || i, 1000 + i % 977 + 0.5, i % 500, '101.34', '104.34', 'P1'"
                            " FROM generate_series(1, %1) i;"
                            "INSERT INTO bare_lst (id, cou, OfcCode, NN, Name1) SELECT i, 12, i, 1, 'Описание ' || i FROM generate_series(1, %1) i")
                 .arg(kCards));
    };
    // Each run loads into empty tables: a load over staged rows would update them instead.
    const auto clearStaging = [&] {
      c.Exec(QStringLiteral("TRUNCATE CouMFCard, CouMFCardLst, CouReference, ConvShz, bare_card, bare_lst"));
    };
    clearStaging();
    amb::bench::Judge(QStringLiteral("assets: archive of %L1 cards into the staging tables").arg(kCards), 10, load, bareLoad, 5, clearStaging);

    load();
    bareLoad();
    c.Exec(QStringLiteral("CREATE TABLE bare_mf (LIKE MFCard INCLUDING DEFAULTS INCLUDING IDENTITY); CREATE TABLE bare_mflst (LIKE MFCardLst INCLUDING IDENTITY)"));
    const auto transfer = [&] {
      const int written = TransferStagedCardsOf(12, QStringLiteral("04"), QDate(2012, 8, 1));
      if (written != kCards) throw std::runtime_error("not every card written");
    };
    const auto bareTransfer = [&] {
      c.Exec(QStringLiteral("INSERT INTO bare_mf (OfcKey, OfcNum, InvNum, Name, Cost, Loss, BegLoss, Account, AccLoss, Plan_Id, Reg, Place, AmrMY)"
                            " SELECT OfcKey, OfcNum, InvNum, Name, Cost, Loss, Loss, Account, AccLoss, Plan_Id, cou, '04', '2012-08-01' FROM bare_card;"
                            "INSERT INTO bare_mflst (OfcCode, NN, Name1) SELECT OfcCode, NN, Name1 FROM bare_lst;"
                            "UPDATE bare_card SET newcouid = OfcKey"));
    };
    // Each run writes the staged cards anew: the written ones taken out, their marks undone.
    const auto clearRegister = [&] {
      c.Exec(QStringLiteral("TRUNCATE MFCard, MFCardLst, MFDragMet, bare_mf, bare_mflst;"
                            "UPDATE CouMFCard SET NewCouID = NULL WHERE NewCouID IS NOT NULL;"
                            "UPDATE bare_card SET newcouid = NULL WHERE newcouid IS NOT NULL"));
    };
    amb::bench::Judge(QStringLiteral("assets: transfer of %L1 staged cards into the register").arg(kCards), 40, transfer, bareTransfer, 5,
                      clearRegister);
    SetPrompter(nullptr);
    FreeCurrentDatabase();
  });
}
