-- Deleting the entries of documents.

-- The entries of one document.
CREATE OR REPLACE FUNCTION buhDelProvDoc(p_table TEXT, p_doc INTEGER) RETURNS void LANGUAGE sql AS $$
  DELETE FROM BUHPROV WHERE Table_Id = lower(p_table) AND Doc_Id = p_doc;
$$;
