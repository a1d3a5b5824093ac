DROP TRIGGER IF EXISTS privilege_keypriv_fill ON Privilege;
CREATE TRIGGER privilege_keypriv_fill BEFORE INSERT ON Privilege FOR EACH ROW EXECUTE FUNCTION privilege_keypriv_fill();
