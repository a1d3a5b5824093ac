-- The tax rows a stock document, one of its lines or one of its fee rows shows on its page
-- "Налоги". An owner (p_owner: a line key, or a fee row key with p_forlsf 1) with taxes of its
-- own sees its own rows; one without sees the document's rows as its share of each: its base
-- over the document total of the tax's price kind (lines and fees without own taxes). A fee row
-- without own taxes sees only the document taxes of its own price kind. A share over a zero
-- document total is left empty rather than divided by zero.
CREATE OR REPLACE FUNCTION StorTaxRows(p_doc INTEGER, p_owner INTEGER, p_forlsf INTEGER)
RETURNS TABLE (keylst INTEGER, doccode INTEGER, lsncode INTEGER, tfcode INTEGER, tfname VARCHAR(100), tfshifr VARCHAR(100),
               operation VARCHAR(1), argument NUMERIC(28,3), sumall NUMERIC(19,4), nomname VARCHAR(255), forlsf SMALLINT,
               cst SMALLINT, typestr VARCHAR(5))
LANGUAGE sql STABLE AS $$
  WITH own AS (
    SELECT CASE WHEN p_owner = 0 THEN 0
                WHEN p_forlsf = 1 THEN COALESCE((SELECT f.PersNlg FROM storlsf f WHERE f.KeyLsf = p_owner), 0)
                ELSE COALESCE((SELECT l.PersNlg FROM storlsn l WHERE l.KeyLsn = p_owner), 0) END AS pn,
           CASE WHEN p_forlsf = 1 THEN (SELECT COALESCE(f.SumAll, 0) FROM storlsf f WHERE f.KeyLsf = p_owner)
                ELSE (SELECT COALESCE(l.SumProv, 0) FROM storlsn l WHERE l.KeyLsn = p_owner) END AS b0,
           CASE WHEN p_forlsf = 1 THEN (SELECT COALESCE(f.SumAll, 0) FROM storlsf f WHERE f.KeyLsf = p_owner)
                ELSE (SELECT COALESCE(l.SumDst, 0) FROM storlsn l WHERE l.KeyLsn = p_owner) END AS b1,
           CASE WHEN p_forlsf = 1 THEN (SELECT COALESCE(f.SumAll, 0) FROM storlsf f WHERE f.KeyLsf = p_owner)
                ELSE (SELECT COALESCE(abs(l.SumDst - l.SumSrc), 0) FROM storlsn l WHERE l.KeyLsn = p_owner) END AS b2,
           (SELECT f.CstType FROM storlsf f WHERE p_forlsf = 1 AND f.KeyLsf = p_owner) AS feecst
  ), hdr AS (
    SELECT (SELECT COALESCE(SUM(SumProv), 0) FROM storlsn WHERE DocCode = p_doc AND COALESCE(PersNlg, 0) = 0) +
           (SELECT COALESCE(SUM(SumAll), 0) FROM storlsf WHERE DocCode = p_doc AND CstType = 0 AND COALESCE(PersNlg, 0) = 0) AS h0,
           (SELECT COALESCE(SUM(SumDst), 0) FROM storlsn WHERE DocCode = p_doc AND COALESCE(PersNlg, 0) = 0) +
           (SELECT COALESCE(SUM(SumAll), 0) FROM storlsf WHERE DocCode = p_doc AND CstType = 1 AND COALESCE(PersNlg, 0) = 0) AS h1,
           (SELECT COALESCE(abs(SUM(SumDst - SumSrc)), 0) FROM storlsn WHERE DocCode = p_doc AND COALESCE(PersNlg, 0) = 0) +
           (SELECT COALESCE(SUM(SumAll), 0) FROM storlsf WHERE DocCode = p_doc AND CstType = 2 AND COALESCE(PersNlg, 0) = 0) AS h2
  )
  SELECT t.KeyLst, t.DocCode, t.LsnCode, t.TaxCode, tx.name, tx.shifr::VARCHAR(100), t.Operation, t.Argument,
         CASE WHEN p_owner = 0 OR o.pn <> 0 THEN t.SumAll
              ELSE (SELECT CASE WHEN s.b = s.h THEN t.SumAll WHEN s.h = 0 THEN NULL ELSE round(s.b * t.SumAll / s.h, 4) END
                    FROM (SELECT CASE COALESCE(t.CstType, 0) WHEN 0 THEN o.b0 WHEN 1 THEN o.b1 WHEN 2 THEN o.b2 END AS b,
                                 CASE COALESCE(t.CstType, 0) WHEN 0 THEN h.h0 WHEN 1 THEN h.h1 WHEN 2 THEN h.h2 END AS h) s) END,
         CASE WHEN p_owner = 0 THEN 'Документ'::VARCHAR(255)
              WHEN p_forlsf = 1 THEN (SELECT fe.name FROM storlsf lsf LEFT OUTER JOIN fee fe ON fe.keyfee = lsf.FeeCode WHERE lsf.KeyLsf = t.LsnCode)
              ELSE (SELECT nom.name FROM storlsn lsn LEFT OUTER JOIN nomenclature nom ON nom.keynom = lsn.NomSrc WHERE lsn.KeyLsn = t.LsnCode) END,
         t.ForLsf, t.CstType,
         (CASE t.CstType WHEN 0 THEN 'вх.' WHEN 1 THEN 'вых.' ELSE 'разн.' END)::VARCHAR(5)
  FROM storlst t
  LEFT OUTER JOIN tax tx ON tx.keytax = t.TaxCode
  CROSS JOIN own o
  CROSS JOIN hdr h
  WHERE t.DocCode = p_doc
    AND t.LsnCode = CASE WHEN o.pn = 0 THEN 0 ELSE p_owner END
    AND COALESCE(t.ForLsf, 0) = CASE WHEN o.pn = 0 THEN 0 ELSE p_forlsf END
    AND NOT (p_forlsf = 1 AND p_owner <> 0 AND o.pn = 0 AND COALESCE(t.CstType <> o.feecst, false))
$$;
