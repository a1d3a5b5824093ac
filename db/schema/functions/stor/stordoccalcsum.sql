-- The sums of a document's tax rows (rows of a line or fee over its sum, rows of the document
-- over the lines and fees without taxes of their own) and the document's sums. SumAll holds the
-- lines and fees, SumFull adds the taxes unless they are extracted from the sums.
CREATE OR REPLACE FUNCTION StorDocCalcSum(p_doc INTEGER) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_extracted BOOLEAN;
  v_lines NUMERIC;
  v_fees NUMERIC;
  v_taxes NUMERIC;
BEGIN
  SELECT COALESCE(NlgType, 0) = 1 INTO v_extracted FROM stordoc WHERE KeyDoc = p_doc;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  UPDATE storlst t
     SET SumAll = StorTaxSum(t.Operation, t.Argument,
                             (SELECT StorLsnSum(l.CardDef, l.SumSrc, l.SumDst) FROM storlsn l WHERE l.KeyLsn = t.LsnCode),
                             v_extracted)
   WHERE t.DocCode = p_doc AND COALESCE(t.LsnCode, 0) <> 0 AND COALESCE(t.ForLsf, 0) = 0;
  UPDATE storlst t
     SET SumAll = StorTaxSum(t.Operation, t.Argument,
                             (SELECT f.SumAll FROM storlsf f WHERE f.KeyLsf = t.LsnCode), v_extracted)
   WHERE t.DocCode = p_doc AND COALESCE(t.LsnCode, 0) <> 0 AND COALESCE(t.ForLsf, 0) = 1;
  UPDATE storlst t
     SET SumAll = StorTaxSum(t.Operation, t.Argument,
                             CASE WHEN COALESCE(t.CstType, 0) = 0 THEN
                               (SELECT COALESCE(sum(StorLsnSum(l.CardDef, l.SumSrc, l.SumDst)), 0) FROM storlsn l
                                 WHERE l.DocCode = p_doc AND COALESCE(l.PersNlg, 0) = 0)
                             ELSE 0 END
                             + (SELECT COALESCE(sum(f.SumAll), 0) FROM storlsf f
                                 WHERE f.DocCode = p_doc AND COALESCE(f.PersNlg, 0) = 0
                                   AND COALESCE(f.CstType, 0) = COALESCE(t.CstType, 0)),
                             v_extracted)
   WHERE t.DocCode = p_doc AND COALESCE(t.LsnCode, 0) = 0;
  SELECT COALESCE(sum(StorLsnSum(l.CardDef, l.SumSrc, l.SumDst)), 0) INTO v_lines FROM storlsn l WHERE l.DocCode = p_doc;
  SELECT COALESCE(sum(f.SumAll), 0) INTO v_fees FROM storlsf f WHERE f.DocCode = p_doc;
  SELECT COALESCE(sum(t.SumAll), 0) INTO v_taxes FROM storlst t WHERE t.DocCode = p_doc;
  UPDATE stordoc
     SET SumSrc = (SELECT COALESCE(sum(l.SumSrc), 0) FROM storlsn l WHERE l.DocCode = p_doc),
         SumDst = (SELECT COALESCE(sum(l.SumDst), 0) FROM storlsn l WHERE l.DocCode = p_doc),
         SumAll = v_lines + v_fees,
         SumFull = v_lines + v_fees + CASE WHEN v_extracted THEN 0 ELSE v_taxes END
   WHERE KeyDoc = p_doc;
END $$;
