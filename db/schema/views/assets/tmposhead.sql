-- What stock's head-centre import reads of the card workbook.
CREATE OR REPLACE VIEW TmpOsHead AS
  SELECT Name, KodOs, CMOKOd, CMOName, EmpKOd, EmpName, Kolvo, Ost, Acc, IsOs FROM TmpOsBex;
GRANT SELECT ON TmpOsHead TO amb_user;
-- A view is only read: the administrators' rights on new tables are not for it.
REVOKE ALL ON TmpOsHead FROM amb_admin;
