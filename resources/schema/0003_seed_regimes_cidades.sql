-- Tax regimes offered in the employer window (4 = MEI).
INSERT INTO regimetributario (codregime, nomeregime, aliquota)
SELECT v.codregime, v.nomeregime, 0
FROM (VALUES (1, 'Simples Nacional'),
             (2, 'Simples Nacional - Excesso de Sublimite'),
             (3, 'Regime Normal'),
             (4, 'MEI')) AS v (codregime, nomeregime)
WHERE NOT EXISTS (SELECT 1 FROM regimetributario r WHERE r.codregime = v.codregime);
SELECT setval('regimetributario_codregime_seq', (SELECT max(codregime) FROM regimetributario));

-- The state capitals, so that an employer can be registered on a new database.
INSERT INTO cidade (nomecidade, uf, codigomunicipio, exterior)
SELECT v.nomecidade, v.uf, v.codigomunicipio, false
FROM (VALUES ('PORTO VELHO', 'RO', 1100205), ('RIO BRANCO', 'AC', 1200401),
             ('MANAUS', 'AM', 1302603), ('BOA VISTA', 'RR', 1400100),
             ('BELÉM', 'PA', 1501402), ('MACAPÁ', 'AP', 1600303),
             ('PALMAS', 'TO', 1721000), ('SÃO LUÍS', 'MA', 2111300),
             ('TERESINA', 'PI', 2211001), ('FORTALEZA', 'CE', 2304400),
             ('NATAL', 'RN', 2408102), ('JOÃO PESSOA', 'PB', 2507507),
             ('RECIFE', 'PE', 2611606), ('MACEIÓ', 'AL', 2704302),
             ('ARACAJU', 'SE', 2800308), ('SALVADOR', 'BA', 2927408),
             ('BELO HORIZONTE', 'MG', 3106200), ('VITÓRIA', 'ES', 3205309),
             ('RIO DE JANEIRO', 'RJ', 3304557), ('SÃO PAULO', 'SP', 3550308),
             ('CURITIBA', 'PR', 4106902), ('FLORIANÓPOLIS', 'SC', 4205407),
             ('PORTO ALEGRE', 'RS', 4314902), ('CAMPO GRANDE', 'MS', 5002704),
             ('CUIABÁ', 'MT', 5103403), ('GOIÂNIA', 'GO', 5208707),
             ('BRASÍLIA', 'DF', 5300108)) AS v (nomecidade, uf, codigomunicipio)
WHERE NOT EXISTS (SELECT 1 FROM cidade c WHERE c.codigomunicipio = v.codigomunicipio);

-- Region from the first digit of the IBGE code.
UPDATE cidade SET regiao = CASE substr(codigomunicipio::text, 1, 1)
                               WHEN '1' THEN 'Norte'
                               WHEN '2' THEN 'Nordeste'
                               WHEN '3' THEN 'Sudeste'
                               WHEN '4' THEN 'Sul'
                               WHEN '5' THEN 'Centro-Oeste'
                           END
WHERE regiao IS NULL AND codigomunicipio IS NOT NULL;
