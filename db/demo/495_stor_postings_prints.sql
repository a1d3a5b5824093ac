-- The demo warehouse "36" stands among the workplaces the programs choose from, so that stor
-- takes it at its first start.
UPDATE wrkplace SET GrpPlace = 'СЧЕТА'
 WHERE place = '36' AND GrpPlace = 'СКЛАД'
   AND NOT EXISTS (SELECT 1 FROM wrkplace w WHERE w.place = '36' AND w.GrpPlace = 'СЧЕТА');

-- Entry templates of the demo document types: a receipt from a supplier, an issue to expenses
-- and a transfer between cards, each on the accounts of its lines.
INSERT INTO buhhoper (Plan_Id, shifr, name, Del)
SELECT 'ПЛАН', v.shifr, v.name, 0
  FROM (VALUES ('СК-П', 'Поступление материальных запасов'), ('СК-Р', 'Выдача материальных запасов'),
               ('СК-М', 'Перемещение материальных запасов')) AS v(shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM buhhoper h WHERE h.Plan_Id = 'ПЛАН' AND h.shifr = v.shifr);

INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Comm)
SELECT h.code, 'ПЛАН', v.Deb, v.Cre, v.Comm
  FROM buhhoper h
  JOIN (VALUES ('СК-П', 'ДБ', '302.34', 'Оприходованы материальные запасы'),
               ('СК-Р', '401.20', 'КР', 'Выданы материальные запасы'),
               ('СК-М', 'ДБ', 'КР', 'Перемещены материальные запасы')) AS v(shifr, Deb, Cre, Comm)
    ON v.shifr = h.shifr
 WHERE h.Plan_Id = 'ПЛАН'
   AND NOT EXISTS (SELECT 1 FROM buhdoper d WHERE d.hcode = h.code);

-- Each demo type proposes its template and names the forms its documents print with
-- (0 "Fact", 1 "InMove", 4 "Nakl", 9 "fos_1b", 10 "TrNklM11"): an issue may be taken on as a group
-- of assets.
UPDATE stordocdef d
   SET DefOper = COALESCE(NULLIF(d.DefOper, 0), (SELECT h.code FROM buhhoper h WHERE h.Plan_Id = 'ПЛАН' AND h.shifr = v.shifr)),
       prtdefs = COALESCE(NULLIF(d.prtdefs, ''), v.prt)
  FROM (VALUES (1, 'Приходная накладная', 'СК-П', '!0;!4;'), (2, 'Требование-накладная', 'СК-Р', '!1;!10;!9;'),
               (3, 'Перемещение на запчасти', 'СК-М', '!1;!10;')) AS v(keydoc, name, shifr, prt)
 WHERE d.keydoc = v.keydoc AND d.name = v.name;
