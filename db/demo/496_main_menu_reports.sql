-- The employee list of stor and assets is offered under "Ведомости → Excel отчеты" to every
-- demo user.
INSERT INTO XLReportPoint (Arm, RepCode, PointID, Options)
SELECT h.Arm, h.ID, 'MainMenuPoint', NULL
  FROM XLReportHdr h
 WHERE upper(h.Arm) IN ('STOR', 'ASSETS') AND h.Name = 'Список сотрудников'
   AND NOT EXISTS (SELECT 1 FROM XLReportPoint p WHERE p.RepCode = h.ID AND upper(p.PointID) = 'MAINMENUPOINT');

INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID, Arm)
SELECT 'usrlist', u.UsrCode, 'xlreporthdr', h.ID, h.Arm
  FROM XLReportHdr h
 CROSS JOIN UsrList u
 WHERE upper(h.Arm) IN ('STOR', 'ASSETS') AND h.Name = 'Список сотрудников'
   AND NOT EXISTS (SELECT 1 FROM TblToTbl l WHERE l.SrcTbl = 'usrlist' AND l.SrcID = u.UsrCode
                      AND l.DstTbl = 'xlreporthdr' AND l.DstID = h.ID);
