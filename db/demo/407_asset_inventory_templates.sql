-- Templates of the inventory forms INV-1 and INV-18 and of the four revaluation acts (markup of
-- docs/xlreport-templates.md): a page block repeated per page of rows, the totals and the signatures.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Инвентаризационная опись № ИНВ-1', 'Инвентаризационная опись № ИНВ-1', :'templates/assets/INV-1.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Инвентаризационная опись № ИНВ-1');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Сличительная ведомость № ИНВ-18', 'Сличительная ведомость № ИНВ-18', :'templates/assets/INV-18.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Сличительная ведомость № ИНВ-18');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Акт переоценки амортизации', 'Акт переоценки амортизации', :'templates/assets/revaluation-depreciation.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Акт переоценки амортизации');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Акт переоценки зданий и сооружений', 'Акт переоценки зданий и сооружений', :'templates/assets/revaluation-buildings.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Акт переоценки зданий и сооружений');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Акт переоценки прочих нефинансовых активов', 'Акт переоценки прочих нефинансовых активов', :'templates/assets/revaluation-other-assets.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Акт переоценки прочих нефинансовых активов');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Акт переоценки нефинансовых активов по группам', 'Акт переоценки нефинансовых активов по группам', :'templates/assets/revaluation-by-groups.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Акт переоценки нефинансовых активов по группам');

