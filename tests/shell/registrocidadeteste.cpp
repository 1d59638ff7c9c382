#include "registrocidadeteste.h"

#include "shell/framework/bindings.h"
#include "shell/framework/controles.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/janelaspadrao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

DescricaoCadastro DescricaoCidadeTeste()
{
    DescricaoCadastro d;
    d.Modulo = QStringLiteral("Cidade");
    d.Tabela = QStringLiteral("cidade");
    d.CampoCodigo = QStringLiteral("codcidade");
    d.Entidade = QStringLiteral("Cidade");
    const QString colunas = QStringLiteral(
        "select cid.codcidade, cid.nomecidade, cid.uf, cid.codigomunicipio, cid.exterior, cid.regiao from cidade cid");
    d.SqlLista = colunas + QStringLiteral(" order by cid.codcidade");
    d.SqlRegistro = colunas + QStringLiteral(" where cid.codcidade = :codcidade");
    d.SqlPesquisa = colunas;
    d.SqlLookup = QStringLiteral("select cid.codcidade, cast(cid.nomecidade || ' - ' || cid.uf as varchar(43)) as nomecidade "
                                 "from cidade cid order by cid.nomecidade, cid.uf");
    d.CampoLookup = QStringLiteral("nomecidade");
    auto campo = [](const char *nome, const char *rotulo, int largura) {
        FieldMeta m;
        m.name = QString::fromLatin1(nome);
        m.label = QString::fromUtf8(rotulo);
        m.width = largura;
        return m;
    };
    d.Campos = {campo("codcidade", "Código", 6), campo("nomecidade", "Cidade", 30), campo("uf", "UF", 3),
                campo("codigomunicipio", "Código IBGE", 8), campo("exterior", "Exterior", 5),
                campo("regiao", "Região", 12)};
    d.TituloLista = QStringLiteral("Lista Cidade");
    d.TituloCadastro = QStringLiteral("Cadastro Cidade");
    d.TituloPesquisa = QStringLiteral("Pesquisa Cidade");
    d.TituloHistorico = QStringLiteral("Histórico Cidade");

    CompletarDescricao(
        d,
        [](TFCadastroPadrao &j, TModuloCadastro &) {
            auto *g = new QGridLayout(j.PainelSuperior);
            auto edit = [&](const char *nome, const char *rotulo, bool numeros, bool duplicado, int linha) {
                auto *l = new QLabel(QString::fromUtf8(rotulo), j.PainelSuperior);
                auto *e = new TDBEditC(j.PainelSuperior);
                e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(nome));
                e->setDataSource(j.DSTabela);
                e->setDataField(QString::fromLatin1(nome));
                e->set_02Titulo(l);
                e->set_01Obrigatorio(true);
                e->_03SomenteNumeros = numeros;
                e->_04VerificaDuplicado = duplicado;
                g->addWidget(l, linha, 0);
                g->addWidget(e, linha, 1);
            };
            edit("codcidade", "Código", true, true, 0);
            edit("nomecidade", "Cidade", false, true, 1);
            edit("uf", "UF", false, false, 2);
            edit("codigomunicipio", "Código IBGE", true, true, 3);
            auto *exterior = new QCheckBox(QStringLiteral("Exterior"), j.PainelSuperior);
            exterior->setObjectName(QStringLiteral("chkexterior"));
            new CheckBinding(exterior, j.DSTabela, QStringLiteral("exterior"));
            g->addWidget(exterior, 4, 1);
        },
        QStringLiteral("codcidade"), 8);
    return d;
}
