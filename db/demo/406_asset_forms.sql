-- Templates of the asset document forms: the acts OS-1, OS-1a, OS-1b, OS-4, OS-4a, OS-4b, the
-- requisition-invoice M-11 and the certificate 0504833 (markup of docs/xlreport-templates.md).
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'OS_1', 'Акт приемки-передачи объектов основных средств (ОС-1)', :'templates/assets/OS-1.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'OS_1');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'OS_1a', 'Акт о приеме-передаче здания (сооружения)', :'templates/assets/OS-1a.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'OS_1a');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'OS_1b', 'Акт о приеме-передаче групп объектов ОС (кроме зданий, сооружений) (ОС-1b)', :'templates/assets/OS-1b.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'OS_1b');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'OS_4', 'Акт о списании объекта основных средств (ОС-4)', :'templates/assets/OS-4.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'OS_4');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'OS_4A', 'Акт о списании автотранспортного средствa (ОС-4A)', :'templates/assets/OS-4a.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'OS_4A');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'OS_4B', 'Акт о списании групп объектов основных средств (ОС-4б)', :'templates/assets/OS-4b.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'OS_4B');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'OS_M11', 'Требование-накладная (ф-М11)', :'templates/assets/M-11.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'OS_M11');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Справка по форме 0504833', 'Справка по форме 0504833', :'templates/assets/0504833.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Справка по форме 0504833');
