#include "shell/janelas/janelaspadrao.h"

#include "shell/framework/dbgridc.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/historicopadrao.h"
#include "shell/janelas/listapadrao.h"
#include "shell/janelas/pesquisapadrao.h"

void CompletarDescricao(DescricaoCadastro &d, LayoutCadastro layout, const QString &CampoNomeHistorico,
                        int TamanhoNomeHistorico)
{
    const QString campoNome = CampoNomeHistorico.isEmpty() ? d.CampoCodigo : CampoNomeHistorico;
    QString rotuloNome = campoNome;
    for (const FieldMeta &m : d.Campos)
        if (m.name.compare(campoNome, Qt::CaseInsensitive) == 0 && !m.label.isEmpty())
            rotuloNome = m.label;
    if (d.SqlHistorico.isEmpty())
        d.SqlHistorico = SqlHistoricoRegistro(d.Tabela, d.CampoCodigo, campoNome, TamanhoNomeHistorico);

    if (!d.CriarLista) {
        d.CriarLista = [titulo = d.TituloLista](TModuloCadastro &m) -> QDialog * {
            auto *j = new TFListaPadrao;
            if (!titulo.isEmpty())
                j->setWindowTitle(titulo);
            j->DGLista->setDataSource(m.DM()->DSLista);
            j->AoNovo = [&m](DataSource *ds) { m.Novo(ds); };
            j->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
            j->AoExcluir = [&m](DataSource *ds) { m.Excluir(ds); };
            j->AoPesquisa = [&m](DataSource *ds) { m.Pesquisa(ds); };
            j->AoHistorico = [&m](DataSource *ds) { m.ChamaHistorico(ds); };
            return j;
        };
    }
    if (!d.CriarCadastro) {
        d.CriarCadastro = [titulo = d.TituloCadastro, layout](TModuloCadastro &m) -> QDialog * {
            auto *j = new TFCadastroPadrao;
            if (!titulo.isEmpty())
                j->setWindowTitle(titulo);
            j->DSTabela->setDataSet(m.DM()->Tab);
            j->AoGravar = [&m](bool fechar) { m.Gravar(fechar); };
            j->AoCancelar = [&m] { m.Cancelar(); };
            if (layout)
                layout(*j, m);
            return j;
        };
    }
    if (!d.CriarPesquisa) {
        d.CriarPesquisa = [titulo = d.TituloPesquisa](TModuloCadastro &m) -> QDialog * {
            auto *j = new TFPesquisaPadrao;
            if (!titulo.isEmpty())
                j->setWindowTitle(titulo);
            j->DSPesquisa->setDataSet(m.DM()->QPesquisa);
            j->AoNovo = [&m](DataSource *ds) { m.Novo(ds); };
            j->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
            return j;
        };
    }
    if (!d.CriarHistorico) {
        d.CriarHistorico = [titulo = d.TituloHistorico, tabela = d.Tabela, chave = d.CampoCodigo, campoNome,
                            rotuloNome, TamanhoNomeHistorico](TModuloCadastro &m) -> QDialog * {
            m.CriarDM();
            DataSet *q = m.DM()->QHistoricoRegistro;
            ExigirHistorico(q->database(), tabela, chave, campoNome);
            q->setFieldMeta(CamposHistoricoRegistro(campoNome, rotuloNome, TamanhoNomeHistorico));
            q->setReadOnly(true);
            auto *j = new TFHistoricoPadrao;
            if (!titulo.isEmpty())
                j->setWindowTitle(titulo);
            j->dsHistoricoRegistro->setDataSet(q);
            return j;
        };
    }
}
