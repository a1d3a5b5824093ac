-- The template of the Excel reconciliation act: both sides' names, the period, the requisite
-- lines (Rec_range), the act lines (Lst_range) between the two saldos, the totals in words and
-- the signatures of both sides.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', 'Акт сверки', 'Акт сверки', :'templates/invoice/reconciliation-act.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = 'INVOICE' AND Name = 'Акт сверки');
