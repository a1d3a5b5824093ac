-- The current month's guard bill as sent to the payment information system, so the register's
-- default filter (sent since the start of the month) shows a row.
INSERT INTO BilGisGmp (BilCode, BilNum, BilDate, DateReg, TotalAmount, ChangeStatusMeaning, ChangeStatusReason, UserID)
SELECT b.keybill, b.NumReg, b.DateTrb, LOCALTIMESTAMP(0), trunc(b.SumPrc * 100)::bigint, 1, '', 1
  FROM bill b
 WHERE b.Comm = 'Охрана школы за текущий месяц'
   AND NOT EXISTS (SELECT 1 FROM BilGisGmp g WHERE g.BilCode = b.keybill);
