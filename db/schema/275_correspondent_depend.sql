INSERT INTO AmbDepend (SrcTbl, SrcCol, DstTbl, DstCol, DstWhere)
SELECT r.SrcTbl, r.SrcCol, t.DstTbl, p.CodeCol, p.SprCol || '=' || r.Kind
  FROM (VALUES ('Firm', 'code', 1), ('Flat', 'keycnt', 2), ('Employee', 'keyemp', 3)) AS r (SrcTbl, SrcCol, Kind)
 CROSS JOIN (VALUES ('bill'), ('pay')) AS t (DstTbl)
 CROSS JOIN (VALUES ('CodePay', 'SprPay'), ('CodeRec', 'SprRec'), ('CodeSrc', 'SprSrc'), ('CodeDst', 'SprDst')) AS p (CodeCol, SprCol)
 WHERE NOT EXISTS (SELECT 1 FROM AmbDepend d
                    WHERE upper(d.SrcTbl) = upper(r.SrcTbl) AND upper(d.DstTbl) = upper(t.DstTbl)
                      AND upper(d.DstCol) = upper(p.CodeCol));

INSERT INTO AmbDepend (SrcTbl, SrcCol, DstTbl, DstCol, DstWhere)
SELECT 'Employee', 'keyemp', t.DstTbl, 'EmpCode', NULL
  FROM (VALUES ('bill'), ('pay')) AS t (DstTbl)
 WHERE NOT EXISTS (SELECT 1 FROM AmbDepend d
                    WHERE upper(d.SrcTbl) = 'EMPLOYEE' AND upper(d.DstTbl) = upper(t.DstTbl) AND upper(d.DstCol) = 'EMPCODE');
