-- Work schedules: a general template plus four entry/exit pairs and the loads of each day kind.
CREATE TABLE IF NOT EXISTS rephorario (
    codrephorario serial PRIMARY KEY,
    identificacao varchar(60),
    p1entrada varchar(5), p1saida varchar(5), p2entrada varchar(5), p2saida varchar(5),
    p3entrada varchar(5), p3saida varchar(5),
    cargahorariadiariadiurna varchar(5), cargahorariadiarianoturna varchar(5),
    valorhoranoturna varchar(5) DEFAULT '52:30',
    iniciohoranoturna varchar(5) DEFAULT '22:00',
    fimhoranoturna varchar(5) DEFAULT '05:00',
    cabecalhoan varchar(5), cabecalhoch varchar(5), cabecalhochan varchar(5),
    horabaseaf boolean DEFAULT false, horabase varchar(5),
    domingo boolean DEFAULT false, domingopasai1 boolean DEFAULT false, domingopaent2 boolean DEFAULT false,
    domingoent1 varchar(5), domingosai1 varchar(5), domingoent2 varchar(5), domingosai2 varchar(5), domingoent3 varchar(5), domingosai3 varchar(5),
    domingochcan varchar(5), domingochn varchar(5), domingohorabasedia varchar(5),
    segunda boolean DEFAULT false, segundapasai1 boolean DEFAULT false, segundapaent2 boolean DEFAULT false,
    segundaent1 varchar(5), segundasai1 varchar(5), segundaent2 varchar(5), segundasai2 varchar(5), segundaent3 varchar(5), segundasai3 varchar(5),
    segundachcan varchar(5), segundachn varchar(5), segundahorabasedia varchar(5),
    terca boolean DEFAULT false, tercapasai1 boolean DEFAULT false, tercapaent2 boolean DEFAULT false,
    tercaent1 varchar(5), tercasai1 varchar(5), tercaent2 varchar(5), tercasai2 varchar(5), tercaent3 varchar(5), tercasai3 varchar(5),
    tercachcan varchar(5), tercachn varchar(5), tercahorabasedia varchar(5),
    quarta boolean DEFAULT false, quartapasai1 boolean DEFAULT false, quartapaent2 boolean DEFAULT false,
    quartaent1 varchar(5), quartasai1 varchar(5), quartaent2 varchar(5), quartasai2 varchar(5), quartaent3 varchar(5), quartasai3 varchar(5),
    quartachcan varchar(5), quartachn varchar(5), quartahorabasedia varchar(5),
    quinta boolean DEFAULT false, quintapasai1 boolean DEFAULT false, quintapaent2 boolean DEFAULT false,
    quintaent1 varchar(5), quintasai1 varchar(5), quintaent2 varchar(5), quintasai2 varchar(5), quintaent3 varchar(5), quintasai3 varchar(5),
    quintachcan varchar(5), quintachn varchar(5), quintahorabasedia varchar(5),
    sexta boolean DEFAULT false, sextapasai1 boolean DEFAULT false, sextapaent2 boolean DEFAULT false,
    sextaent1 varchar(5), sextasai1 varchar(5), sextaent2 varchar(5), sextasai2 varchar(5), sextaent3 varchar(5), sextasai3 varchar(5),
    sextachcan varchar(5), sextachn varchar(5), sextahorabasedia varchar(5),
    sabado boolean DEFAULT false, sabadopasai1 boolean DEFAULT false, sabadopaent2 boolean DEFAULT false,
    sabadoent1 varchar(5), sabadosai1 varchar(5), sabadoent2 varchar(5), sabadosai2 varchar(5), sabadoent3 varchar(5), sabadosai3 varchar(5),
    sabadochcan varchar(5), sabadochn varchar(5), sabadohorabasedia varchar(5),
    feriado boolean DEFAULT false, feriadopasai1 boolean DEFAULT false, feriadopaent2 boolean DEFAULT false,
    feriadoent1 varchar(5), feriadosai1 varchar(5), feriadoent2 varchar(5), feriadosai2 varchar(5), feriadoent3 varchar(5), feriadosai3 varchar(5),
    feriadochcan varchar(5), feriadochn varchar(5), feriadohorabasedia varchar(5),
    horista boolean DEFAULT false,
    domingoent4 varchar(5), domingosai4 varchar(5),
    segundaent4 varchar(5), segundasai4 varchar(5),
    tercaent4 varchar(5), tercasai4 varchar(5),
    quartaent4 varchar(5), quartasai4 varchar(5),
    quintaent4 varchar(5), quintasai4 varchar(5),
    sextaent4 varchar(5), sextasai4 varchar(5),
    sabadoent4 varchar(5), sabadosai4 varchar(5),
    feriadoent4 varchar(5), feriadosai4 varchar(5),
    p4entrada varchar(5), p4saida varchar(5)
);
CREATE INDEX IF NOT EXISTS idx_rephorario_codrephorario ON rephorario (codrephorario);
CREATE INDEX IF NOT EXISTS idx_rephorario_identificacao ON rephorario (identificacao);
CREATE INDEX IF NOT EXISTS idx_rephorario_p1entrada ON rephorario (p1entrada);
CREATE INDEX IF NOT EXISTS idx_rephorario_p1saida ON rephorario (p1saida);
CREATE INDEX IF NOT EXISTS idx_rephorario_p2entrada ON rephorario (p2entrada);
CREATE INDEX IF NOT EXISTS idx_rephorario_p2saida ON rephorario (p2saida);
CREATE INDEX IF NOT EXISTS idx_rephorario_p3entrada ON rephorario (p3entrada);
CREATE INDEX IF NOT EXISTS idx_rephorario_p3saida ON rephorario (p3saida);
