-- The workbook of the budget execution analysis for the workstation "chiefacc": a sheet per
-- department, the header the import reads back (B1, E2, H2, J2, K2, G3, H3) and lines from row 6.
INSERT INTO XLReportHdr (Arm, Name, Template)
SELECT 'chiefacc', 'Анализ использования бюджета', :'templates/chiefacc/budget-use-analysis.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'chiefacc' AND Name = 'Анализ использования бюджета');
