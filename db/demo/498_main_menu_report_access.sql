-- Every demo user may run the employee list of stor and assets (a database that took the list's
-- call points before the grant gets it here).
INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID, Arm)
SELECT 'usrlist', u.UsrCode, 'xlreporthdr', h.ID, h.Arm
  FROM XLReportHdr h
 CROSS JOIN UsrList u
 WHERE upper(h.Arm) IN ('STOR', 'ASSETS') AND h.Name = 'Список сотрудников'
   AND NOT EXISTS (SELECT 1 FROM TblToTbl l WHERE l.SrcTbl = 'usrlist' AND l.SrcID = u.UsrCode
                      AND l.DstTbl = 'xlreporthdr' AND l.DstID = h.ID);
