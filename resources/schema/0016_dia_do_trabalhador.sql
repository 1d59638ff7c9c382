-- "DIA DO TRABALHADOR" was seeded on 5 May; Labour Day is 1 May. Only a row exactly as the
-- seed left it moves: one whose description, day, month, year or date a user changed stays.
UPDATE repferiado
SET dia = 1
WHERE descricao = 'DIA DO TRABALHADOR'
  AND dia = 5
  AND mes = 5
  AND ano IS NULL
  AND data IS NULL;
