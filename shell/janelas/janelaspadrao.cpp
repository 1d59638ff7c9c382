/*
 * Turns a register description into factories for its windows. Each factory is set only when its
 * form name is filled in, and a description with CampoPai gets only the child list and the small
 * register window. The factories capture nothing: they read the description from the module when
 * called. The callbacks they install hold the module by reference, so the module must outlive each
 * window it opens.
 */
#include "shell/janelas/janelaspadrao.h"

#include "shell/framework/dbgridc.h"
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastrobasicopadrao.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/historicopadrao.h"
#include "shell/janelas/listabasicopadrao.h"
#include "shell/janelas/listapadrao.h"
#include "shell/janelas/pesquisapadrao.h"

namespace {

// A child register: its list inside the parent's register window, its record in the small
// confirm-or-cancel window captioned with the register's title.
void janelasFilho(const TDescricaoCadastro &d, TJanelasCadastro &j)
{
    // The child list is embedded in Painel rather than opened as a dialog. Its new, change and
    // delete callbacks pass pai on to the module along with the source.
    if (!d.Nomes.FLista.isEmpty()) {
        j.CriarListaFilho = [](TModuloCadastro &m, QWidget *Painel, int CodigoPai, DataSource *DSPai) -> QWidget * {
            const TDescricaoCadastro &d = m.Descricao();
            auto *l = new TFListaBasicoPadrao;
            l->setObjectName(d.Nomes.FLista);
            l->DGLista->setDataSource(m.DM()->DSLista);
            l->CampoPai = d.CampoPai;
            l->CodigoPai = CodigoPai;
            l->DSPai = DSPai;
            // m is captured by reference, so each callback reaches the same module for as long as
            // the list lives.
            l->AoNovo = [&m](DataSource *ds, int pai) { m.Novo(ds, pai); };
            l->AoAlterar = [&m](DataSource *ds, int pai) { m.Alterar(ds, pai); };
            l->AoExcluir = [&m](DataSource *ds, int pai) { m.Excluir(ds, pai); };
            l->Embutir(Painel);
            return l;
        };
    }
    if (!d.Nomes.FCadastro.isEmpty()) {
        j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
            const TDescricaoCadastro &d = m.Descricao();
            auto *j = new TFCadastroBasicoPadrao;
            j->setWindowTitle(d.Titulo);
            j->DSTabela->setDataSet(m.DM()->Tab);
            j->Tabela = d.Tabela;
            j->CampoCodigo = d.CampoCodigo;
            // The small window ignores its source argument and always saves with Gravar(true), so
            // a save also closes.
            j->AoGravar = [&m](DataSource *) { m.Gravar(true); };
            j->AoCancelar = [&m] { m.Cancelar(); };
            TFabricaCampos::Montar(d.Campos, j->DSTabela, j->PainelSuperior);
            TFabricaCampos::CarregarListas(j);
            j->resize(j->size().expandedTo(j->sizeHint()));
            return j;
        };
    }
}

} // namespace

void LigarListaPadrao(TFListaPadrao *j, TModuloCadastro &m)
{
    j->setWindowTitle(m.Descricao().TituloLista());
    j->DGLista->setDataSource(m.DM()->DSLista);
    j->AoNovo = [&m](DataSource *ds) { m.Novo(ds); };
    j->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
    j->AoExcluir = [&m](DataSource *ds) { m.Excluir(ds); };
    j->AoPesquisa = [&m](DataSource *ds) { m.Pesquisa(ds); };
    j->AoHistorico = [&m](DataSource *ds) { m.ChamaHistorico(ds); };
}

TJanelasCadastro JanelasPadrao(const TDescricaoCadastro &d)
{
    TJanelasCadastro j;
    // A child register gets no list, search or history window of its own, even when those names
    // are filled in.
    if (!d.CampoPai.isEmpty()) {
        janelasFilho(d, j);
        return j;
    }
    if (!d.Nomes.FLista.isEmpty()) {
        j.CriarLista = [](TModuloCadastro &m) -> QDialog * {
            auto *j = new TFListaPadrao;
            LigarListaPadrao(j, m);
            return j;
        };
    }
    if (!d.Nomes.FCadastro.isEmpty()) {
        j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
            const TDescricaoCadastro &d = m.Descricao();
            auto *j = new TFCadastroPadrao;
            j->setWindowTitle(d.TituloCadastro());
            j->DSTabela->setDataSet(m.DM()->Tab);
            // The flag from TFCadastroPadrao goes to Gravar unchanged.
            j->AoGravar = [&m](bool fechar) { m.Gravar(fechar); };
            j->AoCancelar = [&m] { m.Cancelar(); };
            // This is set before the window is shown, since the navigation buttons are shown or
            // hidden when it opens.
            j->MostrarNavegacao = d.BotoesNavegacao;
            TFabricaCampos::Montar(d.Campos, j->DSTabela, j->PainelSuperior);
            TFabricaCampos::CarregarListas(j);
            // A layout larger than the design size (tabs, groups) gets the room it needs.
            j->resize(j->size().expandedTo(j->sizeHint()));
            return j;
        };
    }
    if (!d.Nomes.FPesquisa.isEmpty()) {
        j.CriarPesquisa = [](TModuloCadastro &m) -> QDialog * {
            auto *j = new TFPesquisaPadrao;
            j->setWindowTitle(m.Descricao().TituloPesquisa());
            j->DSPesquisa->setDataSet(m.DM()->QPesquisa);
            j->AoNovo = [&m](DataSource *ds) { m.Novo(ds); };
            j->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
            return j;
        };
    }
    if (!d.Nomes.FHistorico.isEmpty()) {
        j.CriarHistorico = [](TModuloCadastro &m) -> QDialog * {
            const TDescricaoCadastro &d = m.Descricao();
            // CriarDM runs first because the history window may be opened before the module's data
            // exists; the other factories read DM() without it.
            m.CriarDM();
            DataSet *q = m.DM()->QHistoricoRegistro;
            // When CampoHistorico is empty, the history is keyed by the register's code field.
            const QString campo = d.CampoHistorico.isEmpty() ? d.CampoCodigo : d.CampoHistorico;
            ExigirHistorico(q->database(), d.Tabela, d.CampoCodigo, campo);
            q->setFieldMeta(CamposHistoricoRegistro(campo, d.Rotulo(campo), d.TamanhoHistorico));
            // The history rows can only be read; the window never writes them.
            q->setReadOnly(true);
            auto *j = new TFHistoricoPadrao;
            j->setWindowTitle(d.TituloHistorico());
            // The window's grid gets q. Its parameters are set by FiltrarHistoricoRegistro when
            // the window is shown.
            j->dsHistoricoRegistro->setDataSet(q);
            return j;
        };
    }
    return j;
}
