-- Stores a message for the listener of the key and tells it, in one transaction: the listener
-- hears of it only once the row is there to read. Answers the message's number.
CREATE OR REPLACE FUNCTION AmbSendMessage(p_key VARCHAR, p_sender INTEGER, p_arm VARCHAR,
                                          p_subject VARCHAR, p_text VARCHAR) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  v_key UUID := AmbMessageKey(p_key);
  v_arm VARCHAR(100);
  v_user INTEGER;
  v_id INTEGER;
BEGIN
  SELECT w.ARM, w.UserID INTO v_arm, v_user FROM AmbMessageWait w WHERE w.ID = v_key;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Адресат сообщения уже не ждет сообщений' USING ERRCODE = 'UA001';
  END IF;
  INSERT INTO AmbMessages (ARMSender, Sender, RegDate, ARM, UserID, Subject, Message, WaitID)
  VALUES (left(p_arm, 100), p_sender, LOCALTIMESTAMP(3), v_arm, v_user, left(p_subject, 100), left(p_text, 2000), v_key)
  RETURNING ID INTO v_id;
  PERFORM pg_notify(AmbMessageChannel(p_key), v_id::text);
  RETURN v_id;
END
$$;
