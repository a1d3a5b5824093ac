-- The correspondents of bills and payments in the dependency catalogue: a pair (kind, code)
-- holds a legal entity where the kind is 1, an individual where it is 2 and an employee where
-- it is 3; EmpCode always holds an employee.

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
