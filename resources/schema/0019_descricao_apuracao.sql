-- A day's text on the time sheet is a holiday or justification description (60 characters in
-- their registers) or the reason of a bank row (100): the row holds the widest of them uncut.
ALTER TABLE reprelapuracaoponto ALTER COLUMN feriasferiado TYPE varchar(100);
