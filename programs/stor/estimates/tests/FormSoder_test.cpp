// The contents window on the real test cluster, driven as a clerk would: the section tree and
// its buttons, the section window's number checks and name list, the pages' lines.
#include "FormIssHdr.h"
#include "FormSoder.h"
#include "GridSmLsw.h"
#include "SmFixture.h"
#include "SmRec.h"

#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Gives the contents window a header without sections and a settings store in a temporary folder.
// The window, the record and the store depend on one another, so the order in which they are let
// go matters.
class FormSoderTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    StartArm();
    Store = std::make_unique<TAmbIniFile>(Dir.filePath(QStringLiteral("stor.ini")));
    // Set before a window is opened, as the section window's name list and the tree's width are
    // kept in this store.
    SetShellSettingsStore(Store.get());
    Admin->Exec(QStringLiteral("INSERT INTO SmHdr (HdrKey, DocKind, RegNum) VALUES (40, 1, '40');"));
  }
  void TearDown() override {
    // The window goes first because it writes the tree's width on its destruction and needs the
    // store for that. The shared pointer is cleared next, and only then is the store it pointed to
    // destroyed.
    Soder.reset();
    SetShellSettingsStore(nullptr);
    Store.reset();
    SmFixture::TearDown();
  }
  void Open() {
    // The window gets a plain pointer to this record, so the record has to outlive it. A test that
    // opens a second time resets Soder first, since this line destroys the former record.
    Hdr = std::make_unique<TSmHdrRec>(Db->DatabaseName);
    ASSERT_TRUE(Hdr->ReadByKey(Variant(40)));
    Soder = std::make_unique<TFormSoder>();
    Soder->SetSubType(QStringLiteral("Смета"));
    Soder->resize(760, 380);
    Soder->ShowRecord(actChange, Hdr.get());
    Soder->show();
    QApplication::processEvents();
  }
  QStringList Tree() {
    QStringList out;
    // The iterator goes from the root down, so the root's text comes first and the sections follow
    // in the order shown.
    for (QTreeWidgetItemIterator it(Soder->ListIss); *it; ++it) out << (*it)->text(0);
    return out;
  }
  QString Current() { return Soder->ListIss->currentItem() ? Soder->ListIss->currentItem()->text(0) : QString(); }
  // Child is a place in the tree and not a section number: 0 is the root, and with sections 1, 2
  // and 5 Select(3) takes section 5.
  void Select(int Child) {
    QTreeWidgetItem* root = Soder->ListIss->topLevelItem(0);
    Soder->ListIss->setCurrentItem(Child == 0 ? root : root->child(Child - 1));
  }
  // The section window opened by Button: Number and Name typed, then OK; Cancel after a refusal.
  bool Section(QToolButton* Button, const QString& Number, const QString& Name, QString* Proposed = nullptr) {
    bool opened = false, closed = false;
    // The click on the button returns only after the modal window is gone, so the handler must be
    // waiting beforehand.
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormIssHdr*>(W);
      ASSERT_NE(form, nullptr);
      opened = true;
      // Read before anything is typed, so it is the window's own proposal.
      if (Proposed) *Proposed = form->IssNum->text();
      if (!Number.isNull()) form->IssNum->setText(Number);
      if (!Name.isNull()) form->eName->setEditText(Name);
      form->BtnOk->click();
      QApplication::processEvents();
      closed = !form->isVisible();
      // A refused section is left unsaved: what was typed goes by "Нет".
      if (!closed && (!Number.isNull() || !Name.isNull()))
        amb::test::leaveWithoutSaving([form] { form->BtnCancel->click(); });
      else if (!closed)
        form->BtnCancel->click();
    });
    Button->click();
    QApplication::processEvents();
    // A false result could also mean that no window came up; this check tells the two apart.
    EXPECT_TRUE(opened);
    return closed;
  }
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> Store;
  std::unique_ptr<TSmHdrRec> Hdr;
  std::unique_ptr<TFormSoder> Soder;
};

TEST_F(FormSoderTest, SectionsAddedChangedAndDeletedWithTheirSelection) {
  // Both lines have section number 0, that is, they belong to no section, and are seen from the
  // root.
  Admin->Exec(QStringLiteral("INSERT INTO SmLsw (HdrCode, IssNum, WrkCode, Cnt, AllSum) VALUES (40, 0, 1, 1, 5), (40, 0, 2, 1, 7);"));
  Open();
  EXPECT_EQ(Tree(), QStringList{QStringLiteral("Смета")});
  EXPECT_EQ(Current(), QStringLiteral("Смета"));
  auto* works = qobject_cast<TGridSmLsw*>(Soder->GetActiveLineList());
  ASSERT_NE(works, nullptr);
  EXPECT_EQ(works->GetRecordCount(), 2) << "the root shows every line of the header";

  // The root: change and delete open nothing.
  EXPECT_FALSE(Soder->BtnChange->isEnabled());
  // Called directly, since a click on a disabled button does nothing and would not reach the
  // handler.
  Soder->IssBtnClick(actChange);
  Soder->IssBtnClick(actDelete);
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues"), "0");

  QString proposed;
  // No number is typed here or in the next call: the proposals 1 and then 2 are accepted. The
  // third section is given 5, which leaves a gap in the numbers.
  EXPECT_TRUE(Section(Soder->BtnAdd, QString(), QStringLiteral("Кровля"), &proposed));
  EXPECT_EQ(proposed, QStringLiteral("1"));
  EXPECT_TRUE(Section(Soder->BtnAdd, QString(), QStringLiteral("Водосток")));
  EXPECT_TRUE(Section(Soder->BtnAdd, QStringLiteral("5"), QStringLiteral("Прочее")));
  EXPECT_EQ(Tree(), (QStringList{QStringLiteral("Смета"), QStringLiteral("1. Кровля (0,00р.)"), QStringLiteral("2. Водосток (0,00р.)"),
                                 QStringLiteral("5. Прочее (0,00р.)")}));
  EXPECT_EQ(Current(), QStringLiteral("5. Прочее (0,00р.)")) << "the last node after an add";
  // The new section 5 is selected and has no lines; the two shown at the root are not shown here.
  EXPECT_EQ(works->GetRecordCount(), 0);

  // A change keeps the position, even when the number moves the section down the tree.
  Admin->Exec(QStringLiteral("INSERT INTO SmLsw (HdrCode, IssNum, WrkCode, Cnt, AllSum) VALUES (40, 1, 3, 1, 9);"));
  Select(1);
  // Numbers 1, 2, 5 become 2, 5, 7: the renumbered section goes last, while the selection stays in
  // the first place, now held by section 2.
  EXPECT_TRUE(Section(Soder->BtnChange, QStringLiteral("7"), QString()));
  EXPECT_EQ(Current(), QStringLiteral("2. Водосток (0,00р.)"));
  EXPECT_EQ(Scalar("SELECT IssNum FROM SmLsw WHERE WrkCode=3"), "7") << "the lines move with their section";

  // Deleting the last section selects the new last one and takes its lines.
  Select(3);
  // The third place is section 7, the former 1. Its line goes with it, so of the three lines the
  // two without a section remain.
  EXPECT_TRUE(Section(Soder->BtnDel, QString(), QString()));
  EXPECT_EQ(Current(), QStringLiteral("5. Прочее (0,00р.)"));
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmLsw WHERE HdrCode=40"), "2");

  // The sums agree with the quantities: 120 at 85 is 10200, 120 at 310 is 37200, and together they
  // make the section's 47400.
  Admin->Exec(QStringLiteral(
      "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, cost, nomType) VALUES"
      " (4661, 'КР-01', 'Демонтаж кровельного покрытия', 0, '\\', '', 'м2', 85, 1),"
      " (4662, 'КР-07', 'Устройство кровли из наплавляемых материалов', 0, '\\', '', 'м2', 310, 1) ON CONFLICT DO NOTHING;"
      "INSERT INTO SmLsw (HdrCode, IssNum, sPart, WrkCode, Cnt, AllCost, ZpCost, Cft, AllSum, ZpSum, bNum) VALUES"
      " (40, 5, 1, 4661, 120, 85, 40, 1, 10200, 4800, 12), (40, 5, 1, 4662, 120, 310, 90, 1, 37200, 10800, 12);"
      "UPDATE SmIssues SET AllSum = 47400 WHERE HdrCode = 40 AND IssNum = 5;"));
  // The rows were written past the window, so the tree is read again before the selection.
  // Sections 2 and 5 are left, which makes Select(2) section 5.
  Soder->LoadSections();
  Select(2);
  QApplication::processEvents();
  EXPECT_EQ(works->GetRecordCount(), 2);
  Soder->resize(980, 360);
  Soder->findChild<QSplitter*>(QStringLiteral("Splitter"))->setSizes({230, 750});
  QApplication::processEvents();
  amb::test::grabPng(Soder.get(), amb::test::screensFolder() + QStringLiteral("/FormSoder.png"));
}

TEST_F(FormSoderTest, NumbersThatAreRefused) {
  // Each section has a line with a NomCode equal to its number, so a line that changed its section
  // would be seen at the end.
  Admin->Exec(QStringLiteral("INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (40, 1, 'Кровля'), (40, 2, 'Водосток');"
                             "INSERT INTO SmLsn (HdrCode, IssNum, NomCode) VALUES (40, 1, 1), (40, 2, 2);"));
  Open();
  amb::test::ScriptedPrompter prompter;
  // One answer for each of the four cases below; the fifth message gets its answer just before it
  // is caused.
  for (int i = 0; i < 4; ++i) prompter.Answer(IDOK);
  // Node is the place selected first, which matters for a change, as it acts on the selected
  // section. The last case tries to give section 1 the number 2.
  const struct {
    int Node;
    bool Add;
    const char* Number;
    const char* Message;
  } cases[] = {
      {0, true, "0", "Номером раздела должен быть больше 0."},
      {0, true, "-3", "Номером раздела должен быть больше 0."},
      {0, true, "2", "Уже есть запись с таким номером раздела."},
      // A renumbering onto a taken number would merge the two sections.
      {1, false, "2", "Уже есть запись с таким номером раздела."},
  };
  for (const auto& c : cases) {
    Select(c.Node);
    EXPECT_FALSE(Section(c.Add ? Soder->BtnAdd : Soder->BtnChange, QString::fromLatin1(c.Number), QString())) << c.Number;
    // The case's index is its address less the start of the array, which works because c is a
    // reference to the element and not a copy. Each case must add exactly one message at that
    // index.
    EXPECT_EQ(prompter.Texts().value(int(&c - cases)), QString::fromUtf8(c.Message)) << c.Number;
  }
  EXPECT_EQ(Scalar("SELECT string_agg(HdrCode || ':' || IssNum || ':' || NomCode, ',' ORDER BY NomCode) FROM SmLsn"), "40:1:1,40:2:2");
  EXPECT_EQ(Scalar("SELECT string_agg(IssNum || Name, ',' ORDER BY IssNum) FROM SmIssues"), "1Кровля,2Водосток");

  // Taken by another clerk after the window proposed it.
  bool closed = true;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormIssHdr*>(W);
    // The window is already open with 3 proposed. The row appears only now, so the check has to be
    // made at OK and not just when the number is proposed.
    Admin->Exec(QStringLiteral("INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (40, 3, 'Чужой')"));
    form->BtnOk->click();
    QApplication::processEvents();
    closed = !form->isVisible();
    form->BtnCancel->click();
  });
  prompter.Answer(IDOK);
  Soder->BtnAdd->click();
  QApplication::processEvents();
  EXPECT_FALSE(closed);
  EXPECT_EQ(prompter.Texts().value(4), QStringLiteral("Уже есть запись с таким номером раздела."));
  // The other clerk's section keeps its name: the refused one did not overwrite it.
  EXPECT_EQ(Scalar("SELECT Name FROM SmIssues WHERE IssNum=3"), "Чужой");
}

TEST_F(FormSoderTest, NameListAndTreeWidthInTheSettings) {
  QStringList names;
  for (int i = 1; i <= 70; ++i) names << QStringLiteral("Раздел %1").arg(i);
  // Seventy names, each in quotes and parted by commas, go under one key. The quotes are what lets
  // a name hold a comma, as the second section's does.
  Store->WriteString(QStringLiteral("FormIssHdr"), QStringLiteral("NameSet"), QStringLiteral("\"") + names.join(QStringLiteral("\",\"")) +
                                                                                    QStringLiteral("\""));
  Admin->Exec(QStringLiteral("INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (40, 1, 'Раздел 9'), (40, 2, 'Новый, с запятой')"));
  Open();
  // A new section's name enters the list only when a section bearing it is opened again.
  EXPECT_TRUE(Section(Soder->BtnAdd, QString(), QStringLiteral("Совсем новый")));
  Select(1);
  // Opening section 1 brings "Раздел 9", already ninth in the stored list, to the front; opening
  // section 2 next puts its name before it.
  EXPECT_TRUE(Section(Soder->BtnChange, QString(), QString()));
  Select(2);
  EXPECT_TRUE(Section(Soder->BtnChange, QString(), QString()));
  // A fresh window fills its list from the settings, so it shows what the earlier ones stored, cut
  // to the longest length allowed.
  TFormIssHdr probe;
  ASSERT_EQ(probe.eName->count(), TFormIssHdr::kMaxNames);
  EXPECT_EQ(probe.eName->itemText(0), QStringLiteral("Новый, с запятой"));
  EXPECT_EQ(probe.eName->itemText(1), QStringLiteral("Раздел 9"));
  EXPECT_EQ(probe.eName->findText(QStringLiteral("Совсем новый")), -1);

  // The tree panel's width: the designed one stores no key.
  auto* split = Soder->findChild<QSplitter*>(QStringLiteral("Splitter"));
  ASSERT_NE(split, nullptr);
  // The order counts: the first pass leaves a stored 180, so the second also proves that going
  // back to the designed width removes the key.
  for (int width : {180, TFormSoder::kDesignWidth}) {
    // Found anew on each pass, because the former splitter was destroyed with its window.
    split = Soder->findChild<QSplitter*>(QStringLiteral("Splitter"));
    split->setSizes({width, 600});
    QApplication::processEvents();
    // Destroying the window is what stores the width, so the settings are read after it. The
    // default -1 stands for a missing key.
    Soder.reset();
    EXPECT_EQ(Store->ReadInteger(QStringLiteral("SmHdr"), QStringLiteral("pListIssWidth"), -1), width == 180 ? 180 : -1) << width;
    Open();
    EXPECT_EQ(Soder->pListIss->width(), width);
  }
}

}  // namespace
