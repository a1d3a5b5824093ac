-- Messaging: the right to send system messages for the administrator, and a few stored instant
-- messages for the history of system messages.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (140, 'Сообщения', '', 0, NULL, NULL, 1),
  (141, 'Отправлять системные сообщения', 'Сообщения', 1, NULL, 'Нет', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 141, 'Да' WHERE NOT EXISTS (SELECT 1 FROM UsrRights WHERE usr = 1 AND defcode = 141);

INSERT INTO AmbMessages (ID, ARMSender, Sender, RegDate, ARM, UserID, Subject, Message, ReadDate) VALUES
  (1, 'Итогар', 1, TIMESTAMP '2026-01-12 09:30:00', 'Итогар', 1, 'Закрытие месяца', 'Проводки декабря закончить до 15:00.', TIMESTAMP '2026-01-12 09:31:00'),
  (2, 'Итогар', 1, TIMESTAMP '2026-01-20 17:45:00', 'Итогар', 1, 'Перезапуск', 'Выйдите из программы в 18:00.', NULL)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambmessages', 'id'), GREATEST((SELECT max(ID) FROM AmbMessages), 1));

-- Mail-like messages to the administrator from a clerk: a plain one, one that wants an answer.
INSERT INTO PlMessages (ID, GrpCode, RegDate, SrcUsrCode, SrcUsrName, SrcProgID, SrcCompName, DstUsrCode, DstUsrName, DstProgID,
                        DstCompName, DstNames, Status, Subject, Body, FlgReciept, FlgRead) VALUES
  ('9f0c1a52-0000-4000-8000-000000000001', '9f0c1a52-0000-4000-8000-000000000001', TIMESTAMP '2026-01-14 10:05:00', 3, 'buh1', 'paydoc',
   'buh-pc', 1, 'admin', '', '', '', 1, 'Авансовые отчёты', 'Отчёты за декабрь сданы, проводки сделаны.', 0, 0),
  ('9f0c1a52-0000-4000-8000-000000000002', '9f0c1a52-0000-4000-8000-000000000002', TIMESTAMP '2026-01-21 15:40:00', 3, 'buh1', 'paydoc',
   'buh-pc', 1, 'admin', '', '', '', 1, 'Закрытие месяца', 'Можно закрывать январь?', 1, 0)
ON CONFLICT DO NOTHING;
